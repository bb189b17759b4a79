/*
 * Draws list rows straight from the TaskListModel behind the index. The paint method picks the
 * header or the task variant by whether the row has a separator; both take their rectangles from
 * TaskRowLayout, which the view also uses for clicks. A task's look comes from the model's stateOf
 * at each paint, so nothing is cached here and a repaint is enough to show a change.
 */
#include "TaskRowDelegate.h"

#include "ControlImages.h"
#include "TaskListModel.h"
#include "TaskRowLayout.h"
#include "TaskSeparator.h"
#include "ZDBadgeButton.h"
#include "ZeltoTask.h"

#include <QApplication>
#include <QLocale>
#include <QPainter>

namespace {

// Null when the index belongs to another kind of model, such as a proxy. Then paint draws nothing
// and sizeHint answers with the task row height.
const TaskListModel* modelOf(const QModelIndex& index)
{
    return qobject_cast<const TaskListModel*>(index.model());
}

QImage image(const QString& name, int side)
{
    return ControlImages::image(name, QSize(side, side));
}

QString dueText(const ZeltoTask& task)
{
    // A task without a usable date gives an empty text, which leaves the title the full width.
    if (task.noDueDate() || !task.date().isValid())
        return {};
    const QLocale locale;
    // Converted before the day is taken, since the day itself may change: 23:30 UTC is 01:30 of
    // the next day at UTC+2. The date follows the locale, the time is 24-hour in every locale.
    const QDateTime local = task.date().toLocalTime();
    QString text = locale.toString(local.date(), QLocale::ShortFormat);
    if (!task.noDueTime())
        text += QLatin1Char(' ') + locale.toString(local.time(), QStringLiteral("HH:mm"));
    return text;
}

} // namespace

QSize TaskRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const TaskListModel* model = modelOf(index);
    const bool header = model && model->rowAt(index.row()).separator;
    // The width is the one the view offers, so a long title is elided and does not widen the row.
    return QSize(option.rect.width(),
                 header ? TaskRowLayout::kHeaderHeight : TaskRowLayout::kRowHeight);
}

void TaskRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    const TaskListModel* model = modelOf(index);
    if (!model)
        return;
    // Both variants change the pen and font and do not put them back; the saved state keeps that
    // out of the next row.
    painter->save();
    if (model->rowAt(index.row()).separator)
        paintHeader(*painter, option, index);
    else
        paintTask(*painter, option, index);
    painter->restore();
}

void TaskRowDelegate::paintHeader(QPainter& painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    // Relies on paint having checked the model and the separator.
    const TaskSeparator* separator = modelOf(index)->rowAt(index.row()).separator;
    const TaskRowLayout layout = TaskRowLayout::forHeader(option.rect);
    painter.fillRect(option.rect, QColor(236, 239, 244));
    painter.setPen(QColor(214, 219, 227));
    painter.drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter.drawImage(layout.disclosure,
                      image(separator->expand() ? QStringLiteral("disclosure_open")
                                                : QStringLiteral("disclosure_closed"),
                            layout.disclosure.width()));
    QFont font = option.font;
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(option.palette.color(QPalette::PlaceholderText));
    painter.drawText(layout.title, Qt::AlignVCenter | Qt::AlignLeft, separator->title());
}

void TaskRowDelegate::paintTask(QPainter& painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    const TaskListModel* model = modelOf(index);
    // Rows without a separator come here and must hold a task.
    const ZeltoTask* task = model->rowAt(index.row()).task;
    const TaskRowState state = model->stateOf(*task);
    const TaskRowLayout layout = TaskRowLayout::forTask(option.rect);
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    // The background covers the whole row and so has to be drawn first.
    painter.fillRect(option.rect,
                     selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Base));
    painter.setPen(QColor(232, 235, 240));
    painter.drawLine(option.rect.bottomLeft(), option.rect.bottomRight());

    if (state.doneBoxVisible) {
        QStyleOptionButton box;
        box.rect = layout.doneBox;
        box.palette = palette;
        box.state = QStyle::State_Enabled | (state.done ? QStyle::State_On : QStyle::State_Off);
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter);
    }

    // Selection wins over done: a selected finished task uses the highlight's text colour, not the
    // dimmed one.
    const QColor text = selected ? palette.color(QPalette::HighlightedText)
                                 : (state.done ? palette.color(QPalette::PlaceholderText)
                                               : palette.color(QPalette::Text));
    const QString due = dueText(*task);
    QRect titleRect = layout.title;
    painter.setFont(option.font);
    // The due date is drawn first because its width decides how much room the title keeps. With
    // the title's right edge at 136 and a date 60 wide, the title ends at 136 - 60 - 10 = 66.
    if (!due.isEmpty()) {
        QFont small = option.font;
        small.setPointSizeF(small.pointSizeF() * 0.85);
        // Set before measuring, as the painter's metrics follow its current font.
        painter.setFont(small);
        const int width = painter.fontMetrics().horizontalAdvance(due);
        painter.setPen(selected ? text : palette.color(QPalette::PlaceholderText));
        painter.drawText(titleRect, Qt::AlignVCenter | Qt::AlignRight, due);
        titleRect.setRight(titleRect.right() - width - 10);
        // The title is measured and elided with the painter's font, so the normal size must be
        // back by then.
        painter.setFont(option.font);
    }
    painter.setPen(text);
    painter.drawText(
        titleRect, Qt::AlignVCenter | Qt::AlignLeft,
        painter.fontMetrics().elidedText(state.title, Qt::ElideRight, titleRect.width()));
    // The icon's place stays reserved when there is none, so titles do not shift between rows.
    if (state.attachmentIconShown)
        painter.drawImage(layout.attachmentIcon, image(QStringLiteral("icon_attachment"), 16));
    // The badge button's own drawing; a widget per row would cost too much in a long list.
    ZDBadgeButton::drawBadge(painter, layout.commentBadge,
                             image(state.commentImage, TaskRowLayout::kBadgeImageSide),
                             state.commentCount, option.font);
}
