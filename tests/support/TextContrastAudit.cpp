/*
 * Measures how readable a window's text and control frames are from its drawn pixels, not from its
 * palette alone. For each visible widget, check grabs the picture, then measureRole makes one text
 * role after another transparent and grabs again: the pixels that change are that role's text, and
 * the second picture shows the ground beneath them. Frames are compared with the colour around the
 * control. Positions are in the window's coordinates, and images are offset by the top left of the
 * grabbed rectangle. The widgets' palettes, the focus and the cursor's flash time are changed
 * meanwhile and put back.
 */
#include "TextContrastAudit.h"

#include "ContrastRatio.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegion>
#include <QScopeGuard>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// A pixel counts as the text's when the text covers at least half of it.
constexpr double kCoverage = 0.5;
// Fewer changed pixels than this are a speck of a border, not text.
constexpr int kFewestTextPixels = 4;

QString roleName(QPalette::ColorRole role)
{
    switch (role) {
    case QPalette::WindowText:
        return QStringLiteral("WindowText");
    case QPalette::Text:
        return QStringLiteral("Text");
    case QPalette::ButtonText:
        return QStringLiteral("ButtonText");
    case QPalette::PlaceholderText:
        return QStringLiteral("PlaceholderText");
    case QPalette::HighlightedText:
        return QStringLiteral("HighlightedText");
    case QPalette::Link:
        return QStringLiteral("Link");
    case QPalette::BrightText:
        return QStringLiteral("BrightText");
    // Roles outside textRoles() have no name here and show as their number.
    default:
        return QString::number(int(role));
    }
}

// The widget's object name and those of its two nearest named parents.
QString pathOf(const QWidget& widget, const QWidget& window)
{
    // Unnamed widgets and names that begin with "qt_" are passed over, so a field "host" in an
    // unnamed box inside "settings" gives "settings/host (QLineEdit)". For the window itself the
    // loop does not run and just the class remains.
    QStringList names;
    for (const QWidget* at = &widget; at && at != &window && names.size() < 3;
         at = at->parentWidget()) {
        if (!at->objectName().isEmpty() && !at->objectName().startsWith(QLatin1String("qt_")))
            names.prepend(at->objectName());
    }
    return names.join(u'/') + QStringLiteral(" (") +
           QString::fromLatin1(widget.metaObject()->className()) + u')';
}

QPalette::ColorGroup groupOf(const QWidget& widget)
{
    // Disabled comes first because a disabled widget keeps its disabled colours even in the active
    // window. The group must match the one the widget is drawn with, or measureRole would compare
    // pixels with the wrong colour.
    if (!widget.isEnabled())
        return QPalette::Disabled;
    return widget.isActiveWindow() ? QPalette::Active : QPalette::Inactive;
}

const QAbstractScrollArea* scrollAreaOfViewport(const QWidget& widget)
{
    // Being a child of a scroll area is not enough, since scroll bars sit inside one too: the
    // widget must be the area's viewport.
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget.parentWidget());
    return area && area->viewport() == &widget ? area : nullptr;
}

QRegion visibleChildren(const QWidget& widget, const QWidget& window)
{
    QRegion covered;
    for (const QObject* object : widget.children()) {
        // Direct children are enough, as deeper ones are clipped to them. Child windows such as
        // dialogs are left out because they do not cover this window's drawing.
        const auto* child = qobject_cast<const QWidget*>(object);
        if (child && child->isVisible() && !child->isWindow())
            covered += QRect(child->mapTo(&window, QPoint(0, 0)), child->size());
    }
    return covered;
}

// The part of the window the widget itself draws, in the window's coordinates: its visible
// area less its visible children. A scroll area draws its viewport too (a text field's text,
// a list's rows), with its own palette.
QRegion ownArea(const QWidget& widget, const QWidget& window)
{
    QRegion area = widget.visibleRegion().translated(widget.mapTo(&window, QPoint(0, 0)));
    // The viewport is a child, so this takes it out along with the others; the scroll area's
    // branch below adds it back. The order matters: the viewport's own children are subtracted
    // last.
    area -= visibleChildren(widget, window);
    if (const auto* scroll = qobject_cast<const QAbstractScrollArea*>(&widget)) {
        const QWidget* viewport = scroll->viewport();
        if (viewport && viewport->isVisible()) {
            area += viewport->visibleRegion().translated(viewport->mapTo(&window, QPoint(0, 0)));
            area -= visibleChildren(*viewport, window);
        }
    }
    return area;
}

// Widgets whose text the user reads as a label, button or field: they must draw it in a role.
bool showsText(const QWidget& widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        return !label->text().trimmed().isEmpty();
    // Must stand before the QAbstractButton case, which would also match a tool button. With
    // ToolButtonFollowStyle the style decides whether text appears, so none is demanded.
    if (const auto* tool = qobject_cast<const QToolButton*>(&widget))
        return tool->toolButtonStyle() != Qt::ToolButtonIconOnly && !tool->text().isEmpty() &&
               !(tool->toolButtonStyle() == Qt::ToolButtonFollowStyle);
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        return !button->text().trimmed().isEmpty();
    if (const auto* field = qobject_cast<const QLineEdit*>(&widget))
        return field->echoMode() != QLineEdit::NoEcho &&
               (!field->text().isEmpty() || !field->placeholderText().isEmpty());
    // An editable combo box shows its text in a line edit of its own, which is looked at as a
    // separate widget.
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget))
        return !combo->isEditable() && !combo->currentText().isEmpty();
    if (const auto* text = qobject_cast<const QTextEdit*>(&widget))
        return !text->document()->isEmpty();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&widget))
        return !plain->document()->isEmpty();
    // Rows of lists are drawn by their delegates: in the list's palette too. Rows that are
    // widgets of their own are looked at as such.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(&widget)) {
        const QAbstractItemModel* model = view->model();
        if (!model || model->rowCount(view->rootIndex()) == 0)
            return false;
        // The first row stands for the whole list.
        const QModelIndex first = model->index(0, 0, view->rootIndex());
        return !model->data(first, Qt::DisplayRole).toString().isEmpty() &&
               !view->indexWidget(first);
    }
    return false;
}

// Controls whose frame tells where they are.
bool hasOutline(const QWidget& widget)
{
    // Inside a spin box or combo box the frame belongs to that parent, which is checked itself.
    if (const auto* field = qobject_cast<const QLineEdit*>(&widget))
        return field->hasFrame() && !qobject_cast<const QAbstractSpinBox*>(widget.parentWidget()) &&
               !qobject_cast<const QComboBox*>(widget.parentWidget());
    if (const auto* box = qobject_cast<const QAbstractSpinBox*>(&widget))
        return box->hasFrame();
    if (qobject_cast<const QComboBox*>(&widget))
        return true;
    if (const auto* button = qobject_cast<const QPushButton*>(&widget))
        return !button->isFlat();
    // Other scroll areas, such as lists, are not held to an outline.
    if (const auto* edit = qobject_cast<const QAbstractScrollArea*>(&widget))
        return (qobject_cast<const QTextEdit*>(&widget) ||
                qobject_cast<const QPlainTextEdit*>(&widget)) &&
               edit->frameShape() != QFrame::NoFrame;
    return false;
}

int distance(QRgb a, QRgb b)
{
    // The largest difference in one channel, from 0 to 255.
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

QImage grabbed(QWidget& window, const QRect& rect)
{
    // RGB32 stores each pixel as one QRgb, which lets measureRole read the scan lines as QRgb
    // arrays.
    return window.grab(rect).toImage().convertToFormat(QImage::Format_RGB32);
}

// The widget's own palette with the role transparent in every group; children inherit it.
class BlankedRole
{
public:
    BlankedRole(QWidget& widget, QPalette::ColorRole role)
        : m_widget(widget), m_wasSet(widget.testAttribute(Qt::WA_SetPalette)),
          m_palette(widget.palette())
    {
        QPalette blank = m_palette;
        for (QPalette::ColorGroup group :
             {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            blank.setColor(group, role, Qt::transparent);
        widget.setPalette(blank);
    }
    // A widget without a palette of its own gets an empty one, so that it inherits again; setting
    // the saved palette would cut it off from later changes of its parent's. That is why m_wasSet
    // is read before the constructor calls setPalette, which sets the attribute.
    ~BlankedRole() { m_widget.setPalette(m_wasSet ? m_palette : QPalette()); }

private:
    QWidget& m_widget;
    bool m_wasSet;
    QPalette m_palette;
};

struct RoleResult
{
    int textPixels = 0;
    // 21 is the highest contrast ratio there is, so a measured pixel can only lower it. With no
    // text pixels, the position and colours stay unset.
    double worst = 21;
    QPoint where;
    QColor foreground;
    QColor ground;
};

RoleResult measureRole(QWidget& window, QWidget& widget, QPalette::ColorRole role,
                       const QImage& shown, const QRect& rect, const QRegion& area)
{
    // Read before the role is blanked, when the palette would give transparent instead.
    const QColor colour = widget.palette().color(groupOf(widget), role);
    QImage beneath;
    {
        // Lives just for the grab: the end of the block puts the palette back before the next role
        // or widget is drawn.
        BlankedRole blank(widget, role);
        beneath = grabbed(window, rect);
    }
    RoleResult result;
    // Pictures of different sizes cannot be compared pixel by pixel, so the role counts as having
    // no text here.
    if (beneath.size() != shown.size())
        return result;
    for (int y = 0; y < shown.height(); ++y) {
        const auto* on = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        const auto* under = reinterpret_cast<const QRgb*>(beneath.constScanLine(y));
        for (int x = 0; x < shown.width(); ++x) {
            // Children inherit the blanked palette, so their pixels may change too; those lie
            // outside the area and are measured on the child's own turn.
            if (on[x] == under[x] || !area.contains(rect.topLeft() + QPoint(x, y)))
                continue;
            const QColor background = QColor::fromRgb(under[x]);
            // A translucent role colour has no contrast by itself, so it is first laid over this
            // pixel's ground.
            const QColor text = ContrastRatio::composited(colour, background);
            // The step a fully covered pixel would make. For black text on white it is 255, so a
            // smoothed edge pixel of grey 100 (a step of 155) counts and one of grey 200 (a step
            // of 55) does not.
            const int full = distance(text.rgb(), under[x]);
            if (full == 0 || distance(on[x], under[x]) < kCoverage * full)
                continue;
            ++result.textPixels;
            // Rates the role's full colour, not the pixel as drawn, so that smoothed edges do not
            // lower the result.
            const double ratio = ContrastRatio::between(text, background);
            if (ratio < result.worst) {
                result.worst = ratio;
                result.where = rect.topLeft() + QPoint(x, y);
                result.foreground = text;
                result.ground = background;
            }
        }
    }
    return result;
}

// The strongest step from what surrounds the control to a pixel of its frame.
double outlineContrast(const QImage& shown, const QRect& control, const QRect& grabbedArea)
{
    // From window to image coordinates: a control at (100, 50) in a picture grabbed from (97, 47)
    // starts at (3, 3), and the ring around it at (1, 1).
    const QRect local = control.translated(-grabbedArea.topLeft());
    QList<int> around;
    const QRect ring = local.adjusted(-2, -2, 2, 2);
    for (int x = ring.left(); x <= ring.right(); ++x) {
        for (int y : {ring.top(), ring.bottom()}) {
            if (shown.rect().contains(x, y))
                around.append(int(shown.pixel(x, y) & 0xffffff));
        }
    }
    for (int y = ring.top(); y <= ring.bottom(); ++y) {
        for (int x : {ring.left(), ring.right()}) {
            if (shown.rect().contains(x, y))
                around.append(int(shown.pixel(x, y) & 0xffffff));
        }
    }
    // A control that fills the window has nothing around it to stand out from, so it gets the
    // highest ratio and no finding.
    if (around.isEmpty())
        return 21;
    // The most common colour around: a neighbour's edge does not count.
    std::sort(around.begin(), around.end());
    int best = around.first();
    int bestRun = 0;
    // Equal colours are neighbours after sorting, so the longest run is the most common colour; on
    // a tie the lower value stays.
    for (qsizetype i = 0; i < around.size();) {
        qsizetype j = i;
        while (j < around.size() && around[j] == around[i])
            ++j;
        if (j - i > bestRun) {
            bestRun = int(j - i);
            best = around[i];
        }
        i = j;
    }
    const QColor outside = QColor::fromRgb(QRgb(best));
    double strongest = 1;
    const QRect band = local.adjusted(0, 0, -1, -1);
    for (int y = band.top(); y <= band.bottom(); ++y) {
        for (int x = band.left(); x <= band.right(); ++x) {
            // The outer four pixels on each side. A control without a border line can still pass
            // by its fill, as long as that fill differs from the surroundings.
            const bool edge = x - band.left() < 4 || band.right() - x < 4 || y - band.top() < 4 ||
                              band.bottom() - y < 4;
            if (!edge || !shown.rect().contains(x, y))
                continue;
            strongest = std::max(
                strongest, ContrastRatio::between(QColor::fromRgb(shown.pixel(x, y)), outside));
        }
    }
    return strongest;
}

} // namespace

QString TextContrastAudit::Finding::toString() const
{
    QString text =
        QStringLiteral("%1: %2 %3:1, needs %4:1")
            .arg(widget, what, QString::number(ratio, 'f', 2), QString::number(needed, 'f', 1));
    // Findings about an outline or a missing own colour carry no colours or position, so they end
    // after the needed ratio.
    if (foreground.isValid())
        text += QStringLiteral(" (%1 on %2 at %3,%4)")
                    .arg(foreground.name(), ground.name())
                    .arg(where.x())
                    .arg(where.y());
    return text;
}

const QList<QPalette::ColorRole>& TextContrastAudit::textRoles()
{
    static const QList<QPalette::ColorRole> roles{
        QPalette::WindowText,      QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText,
        QPalette::HighlightedText, QPalette::Link, QPalette::BrightText};
    return roles;
}

QList<TextContrastAudit::Finding> TextContrastAudit::check(QWidget& window)
{
    // A blinking text cursor would come and go between two drawings.
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    // And a focused field's cursor would stand among its text: no field has the focus meanwhile.
    QPointer<QWidget> focused = window.focusWidget();
    if (focused)
        focused->clearFocus();
    // Runs when check returns. The QPointer is null if the focused widget has been destroyed by
    // then.
    const auto restore = qScopeGuard([flashTime, focused] {
        QApplication::setCursorFlashTime(flashTime);
        if (focused)
            focused->setFocus();
    });
    QList<Finding> findings;
    const QRect bounds = window.rect();
    const QList<QWidget*> widgets = window.findChildren<QWidget*>();
    // The window may draw text itself, so it is audited like its children.
    QList<QWidget*> all{&window};
    for (QWidget* widget : widgets) {
        // A viewport's drawing is its scroll area's.
        if (widget->window() == &window && widget->isVisible() && !scrollAreaOfViewport(*widget))
            all.append(widget);
    }
    for (QWidget* widget : all) {
        const QRegion area = ownArea(*widget, window);
        // Fully covered by its children, or scrolled out of sight.
        if (area.isEmpty())
            continue;
        const QRect rect = area.boundingRect().adjusted(-3, -3, 3, 3).intersected(bounds);
        const QImage shown = grabbed(window, rect);
        const double needed = ContrastRatio::neededFor(widget->font());
        int textPixels = 0;
        for (QPalette::ColorRole role : textRoles()) {
            const RoleResult result = measureRole(window, *widget, role, shown, rect, area);
            // Skipped before the sum below, so a speck does not pass for the widget's text there.
            if (result.textPixels < kFewestTextPixels)
                continue;
            textPixels += result.textPixels;
            if (result.worst < needed)
                findings.append({pathOf(*widget, window), QStringLiteral("text ") + roleName(role),
                                 result.worst, needed, result.where, result.foreground,
                                 result.ground});
        }
        // Text was expected, yet no role changed enough pixels: it is drawn in a colour from
        // elsewhere, or in exactly the colour of its ground. The ratio 0 stands for "not
        // measured".
        if (textPixels == 0 && showsText(*widget))
            findings.append({pathOf(*widget, window), QStringLiteral("own colour"), 0, needed});
        if (hasOutline(*widget)) {
            const QRect control(widget->mapTo(&window, QPoint(0, 0)), widget->size());
            // A grab of its own, because the first one may cover just the visible part of the
            // control. The margin of 3 leaves room for the ring that outlineContrast reads 2
            // pixels outside.
            const QRect around = control.adjusted(-3, -3, 3, 3).intersected(bounds);
            const double outline = outlineContrast(grabbed(window, around), control, around);
            if (outline < ContrastRatio::kOutline)
                findings.append({pathOf(*widget, window), QStringLiteral("outline"), outline,
                                 ContrastRatio::kOutline});
        }
    }
    return findings;
}
