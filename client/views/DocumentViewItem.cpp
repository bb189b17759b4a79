/*
 * Shows one stored document as a row with its name, a transfer bar and buttons for preview and
 * download. The row transfers nothing itself: the buttons emit signals carrying the item, and the
 * owner reports back through setUploading and setProgress. The stored name stays the document's
 * identity, while the texts shown are derived from it.
 */
#include "DocumentViewItem.h"

#include "DocumentAttachmentRules.h"
#include "PeerFileName.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QToolButton>

DocumentViewItem::DocumentViewItem(const QString& storedName, QWidget* parent)
    : QWidget(parent), m_storedName(storedName), m_filename(new QLabel(this)),
      m_indicator(new QProgressBar(this)), m_download(new QToolButton(this)),
      m_preview(new QToolButton(this))
{
    setObjectName(QStringLiteral("documentViewItem"));
    // For "12_Plan.pdf.zip" the display name is "Plan.pdf.zip", shown becomes "Plan.pdf" and the
    // label reads "Plan". The tooltip keeps "Plan.pdf.zip".
    QString shown = PeerFileName::displayName(storedName);
    if (shown.endsWith(QStringLiteral(".zip")))
        shown.chop(4);
    m_filename->setObjectName(QStringLiteral("filename"));
    // A name such as ".profile" has an empty base name, so it is shown whole instead of leaving
    // the label blank.
    m_filename->setText(QFileInfo(shown).completeBaseName().isEmpty()
                            ? shown
                            : QFileInfo(shown).completeBaseName());
    m_filename->setToolTip(PeerFileName::displayName(storedName));
    m_filename->setAccessibleName(shown);
    m_indicator->setObjectName(QStringLiteral("uploadIndicator"));
    m_indicator->setAccessibleName(tr("Transfer progress"));
    m_indicator->setTextVisible(false);
    m_indicator->setMaximumHeight(8);
    // Equal limits of 0 make the bar a busy indicator, for as long as no fraction is known.
    m_indicator->setRange(0, 0);
    m_indicator->hide();
    m_download->setObjectName(QStringLiteral("downloadButton"));
    m_download->setAccessibleName(tr("Download"));
    m_download->setToolTip(tr("Download"));
    m_download->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    m_download->setAutoRaise(true);
    m_preview->setObjectName(QStringLiteral("previewButton"));
    m_preview->setAccessibleName(tr("Preview"));
    m_preview->setToolTip(tr("Preview"));
    m_preview->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_preview->setAutoRaise(true);
    // The test looks at the name inside the archive, so "Plan.pdf.zip" is judged as "Plan.pdf".
    m_preview->setVisible(DocumentAttachmentRules::isPreviewable(
        PeerFileName::displayName(storedName)
            .chopped(storedName.endsWith(QStringLiteral(".zip")) ? 4 : 0)));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(m_filename);
    texts->addWidget(m_indicator);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->addLayout(texts, 1);
    row->addWidget(m_preview);
    row->addWidget(m_download);
    connect(m_download, &QToolButton::clicked, this, [this] { emit downloadRequested(this); });
    connect(m_preview, &QToolButton::clicked, this, [this] { emit previewRequested(this); });
}

void DocumentViewItem::setUploading(bool uploading)
{
    m_uploading = uploading;
    // Back to the busy look, since an earlier transfer may have left the range at 0 to 1000.
    if (uploading)
        m_indicator->setRange(0, 0);
    m_indicator->setVisible(uploading);
}

// Takes a fraction from 0 to 1, so 0.5 sets 500 of 1000. It does not show the bar; setUploading
// alone decides that.
void DocumentViewItem::setProgress(double fraction)
{
    m_indicator->setRange(0, 1000);
    m_indicator->setValue(int(fraction * 1000));
}
