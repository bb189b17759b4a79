/*
 * Shows one document as a row built from its stored name and turns clicks into signals that carry
 * the row itself. Setting the represented object parses the name once and fills label, tooltip,
 * icon and preview button from the result. The row starts no transfer: its owner switches the
 * indicator with setUploading() and then feeds it through setProgress().
 */
#include "DocumentViewItem.h"

#include "ControlImages.h"
#include "Localization.h"
#include "ui_DocumentViewItem.h"

#include <QMimeDatabase>
#include <QMouseEvent>

namespace {

QIcon iconForType(const StoredDocumentName& name)
{
    // A zip without an inner extension is a plain folder; one like "Plan.pages.zip" has the type
    // "pages" and takes the lookup below.
    if (name.zipped && name.type.isEmpty())
        return QIcon::fromTheme(QStringLiteral("folder"), ControlImages::icon("icon_folder"));
    // Only the name is matched and no file is opened. The "x." gives the type a base name, so
    // "pdf" is looked up as "x.pdf".
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + name.type,
                                                           QMimeDatabase::MatchExtension);
    const QString fallback = mime.name().startsWith(QLatin1String("image/"))
                                 ? QStringLiteral("icon_image")
                                 : QStringLiteral("icon_document");
    return QIcon::fromTheme(mime.iconName(), ControlImages::icon(fallback));
}

} // namespace

DocumentViewItem::DocumentViewItem(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::DocumentViewItem>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("documentViewItem"));
    // Needed by setSelected(), which shows the selection through the palette's Window colour.
    setAutoFillBackground(true);
    m_ui->uploadIndicator->setMinValue(0);
    m_ui->uploadIndicator->setMaxValue(1);
    m_ui->uploadIndicator->setVisible(false);
    m_ui->previewButton->setVisible(false);
    connect(m_ui->downloadButton, &QToolButton::clicked, this,
            [this] { emit downLoadFileForItem(this); });
    connect(m_ui->previewButton, &QToolButton::clicked, this,
            [this] { emit showPreviewForItem(this); });
}

DocumentViewItem::~DocumentViewItem() = default;

void DocumentViewItem::setRepresentedObject(const QString& storedName)
{
    m_storedName = storedName;
    m_name = StoredDocumentName::fromStoredName(storedName);
    m_ui->filename->setText(m_name.shownName);
    m_ui->filename->setToolTip(m_name.displayName);
    m_ui->icon->setPixmap(iconForType(m_name).pixmap(24, 24));
    m_ui->previewButton->setVisible(m_name.showPreviewButton);
    setAccessibleName(m_name.displayName);
}

void DocumentViewItem::setUploading(bool uploading)
{
    m_uploading = uploading;
    // Until a share is known the bar shows its empty ground only.
    m_ui->uploadIndicator->setDoubleValue(0);
    // Clears the last percentage, so that a new transfer does not begin with the old one's.
    m_ui->uploadIndicator->setAccessibleDescription(QString());
    m_ui->uploadIndicator->setVisible(uploading);
}

void DocumentViewItem::setProgress(double fraction)
{
    const double share = qBound(0.0, fraction, 1.0);
    m_ui->uploadIndicator->setDoubleValue(share);
    // The percentage is cut, not rounded: a share of 0.999 reads as 99%.
    m_ui->uploadIndicator->setAccessibleDescription(
        Localization::localizedFormat(QStringLiteral("%d%%"), {int(share * 100)}));
}

double DocumentViewItem::progress() const
{
    return m_ui->uploadIndicator->doubleValue();
}

QWidget* DocumentViewItem::previewButton() const
{
    return m_ui->previewButton;
}

void DocumentViewItem::setSelected(bool selected)
{
    m_selected = selected;
    QPalette colours = palette();
    colours.setColor(QPalette::Window,
                     selected ? colours.color(QPalette::Highlight) : QColor(Qt::transparent));
    setPalette(colours);
}

void DocumentViewItem::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit downLoadFileForItem(this);
    QWidget::mouseDoubleClickEvent(event);
}
