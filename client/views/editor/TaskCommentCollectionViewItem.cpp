/*
 * Fills one comment row completely in its constructor and keeps no reference to the comment or the
 * document, so later changes to either do not reach it. The constructor also measures the freshly
 * loaded form, and sizeForViewWithProposedSize() uses these measures to turn a text height into a
 * row height. The text getters read back what the widgets show.
 */
#include "TaskCommentCollectionViewItem.h"

#include "Base64StringToNSImage.h"
#include "ControlImages.h"
#include "ImageResize.h"
#include "MediumDateText.h"
#include "RelativeDateText.h"
#include "ui_TaskCommentCollectionViewItem.h"
#include "ZeltoDocument.h"

#include <QLocale>
#include <QTextDocument>

namespace {

// The widget that carries the row; the item owns it, and the ui parts live as long.
struct RowView : QWidget
{
    Ui::TaskCommentCollectionViewItem ui;
};

// The constructor casts the view back to RowView, so the row has to be one made here.
std::unique_ptr<QWidget> loadRow()
{
    auto row = std::make_unique<RowView>();
    row->ui.setupUi(row.get());
    // Date and time in the pane's dimmer text, so that they read on its ground whatever it is.
    row->ui.dateField->setForegroundRole(QPalette::PlaceholderText);
    row->ui.timeField->setForegroundRole(QPalette::PlaceholderText);
    return row;
}

} // namespace

// The base receives the row first, which is why view() can be used to set m_ui; m_ui points into
// the row and is not owned.
TaskCommentCollectionViewItem::TaskCommentCollectionViewItem(const ZeltoDocument& document,
                                                             const ZeltoTaskComment& comment,
                                                             const QDateTime& now)
    : VariableHeightListItem(loadRow(), comment.ID()), m_ui(&static_cast<RowView*>(view())->ui)
{
    QWidget* row = view();
    row->setObjectName(QStringLiteral("comment_%1").arg(comment.ID()));
    m_ui->commentField->setPlainText(comment.text());
    m_ui->commentField->setReadOnly(true);

    const QDateTime date = comment.date().toLocalTime();
    // Exactly 86400 seconds still counts as recent; a date ahead of `now` gives a negative span
    // and is shown as relative text too.
    if (date.secsTo(now) > kOneDay) {
        const QLocale locale = QLocale::system();
        m_ui->dateField->setText(MediumDateText::dateString(date.date(), locale));
        m_ui->timeField->setText(locale.toString(date.time(), QLocale::ShortFormat));
    } else {
        m_ui->dateField->setText(RelativeDateText::relativeDateString(date, now));
        m_ui->timeField->setText(QString());
    }

    const ZeltoUser* author = document.userForID(comment.userID());
    m_ui->userField->setText(author ? author->name() : QStringLiteral(""));
    const QImage avatar =
        author ? Base64StringToNSImage::transformedValue(author->iconBase64()) : QImage();
    // Covers both a missing author and an avatar that yields no image.
    m_teamImage = avatar.isNull();
    const QSize iconSize = m_ui->iconView->minimumSize();
    m_ui->iconView->setPixmap(
        QPixmap::fromImage(m_teamImage ? ControlImages::image(QStringLiteral("icon_team"), iconSize)
                                       : ImageResize::roundedImageWithSize(avatar, iconSize)));

    // Measured before any sizing, because sizing fixes the container's height and would falsify
    // these values. The layout is activated so that the container's geometry is valid when the
    // chrome's width is taken.
    m_loadedHeight = row->height();
    m_loadedContainerHeight = m_ui->commentContainer->maximumHeight();
    row->layout()->activate();
    m_horizontalChrome = row->width() - m_ui->commentContainer->geometry().width();
}

TaskCommentCollectionViewItem::~TaskCommentCollectionViewItem() = default;

QSize TaskCommentCollectionViewItem::sizeForViewWithProposedSize(const QSize& proposed) const
{
    QTextDocument text;
    text.setDefaultFont(m_ui->commentField->font());
    text.setDocumentMargin(m_ui->commentField->document()->documentMargin());
    text.setPlainText(m_ui->commentField->toPlainText());
    // At least 1, since a negative text width would turn wrapping off.
    text.setTextWidth(qMax(1, proposed.width() - m_horizontalChrome));
    const int textHeight = int(std::ceil(text.size().height()));
    // With a loaded row of 80 and a container of 30, a text of 100 gives a row of 150 and a
    // container of 100. A text of 600 would need 650, so the row stops at 500 and the container at
    // 450.
    const int height = qMin(kMaxHeight, textHeight - m_loadedContainerHeight + m_loadedHeight);
    m_ui->commentContainer->setFixedHeight(
        qMax(0, height - m_loadedHeight + m_loadedContainerHeight));
    return QSize(proposed.width(), height);
}

QString TaskCommentCollectionViewItem::userText() const
{
    return m_ui->userField->text();
}
QString TaskCommentCollectionViewItem::dateText() const
{
    return m_ui->dateField->text();
}
QString TaskCommentCollectionViewItem::timeText() const
{
    return m_ui->timeField->text();
}
QString TaskCommentCollectionViewItem::commentText() const
{
    return m_ui->commentField->toPlainText();
}
