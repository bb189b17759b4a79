/*
 * Paints the timeline above the calendar grid and keeps the widget as wide as its mode needs. The
 * setters for the begin date, the day count and the mode store their value and pass through
 * updateLayout, which resizes and asks for a repaint. Painting takes the geometry from
 * TimelineLayout, and dates, locale and week numbers from the environment. Month mode draws just
 * the days and weeks near the dirty area, the other modes their whole content.
 */
#include "TimelineView.h"

#include "CalendarViewMode.h"
#include "LightPanePalette.h"
#include "NinePartImage.h"
#include "TimelineLayout.h"

#include <QEvent>
#include <QPainter>
#include <QPaintEvent>

// The images live in a static library: its resources are registered by hand.
static void initCalendarResources()
{
    // The macro declares a function of its own and must not be used inside a namespace, which is
    // why this wrapper stands outside the unnamed one below.
    Q_INIT_RESOURCE(calendar);
}

namespace {

const NinePartImage::Caps kDayCaps{4, 3, 4, 3};
const NinePartImage::Caps kWeekCaps{4, 4, 4, 4};
const NinePartImage::Caps kMonthCaps{4, 3, 4, 3};

QFont boldFont(int pixelSize)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

} // namespace

TimelineView::TimelineView(QWidget* parent)
    : QWidget(parent), m_dayFont(boldFont(8)), m_bandFont(boldFont(10))
{
    // Has to precede the loads: until the resources are registered, the ":/calendar" paths are not
    // found and the images would stay null.
    initCalendarResources();
    m_dayOffImage.load(QStringLiteral(":/calendar/fond-jour.png"));
    m_dayOnImage.load(QStringLiteral(":/calendar/fond-jour-on.png"));
    m_weekOffImage.load(QStringLiteral(":/calendar/fond-semaine.png"));
    m_monthOffImage.load(QStringLiteral(":/calendar/fond-mois.png"));
    setObjectName(QStringLiteral("timelineView"));
    setAccessibleName(tr("Timeline"));
    // Each band's text in a role of its own, each reading on its band's image.
    QPalette colours = palette();
    // Sets the colour for all groups, so the texts look the same in an active, inactive or
    // disabled window.
    const auto set = [&](QPalette::ColorRole role, const QColor& colour) {
        colours.setColor(QPalette::All, role, colour);
    };
    set(QPalette::BrightText, Qt::white);
    set(QPalette::ButtonText, QColor(220, 220, 220));
    set(QPalette::HighlightedText, Qt::black);
    set(QPalette::WindowText, LightPanePalette::secondaryText());
    setPalette(colours);
    m_beginDate = m_environment.today();
    resize(0, int(TimelineLayout::kHeight));
    // Must exist before the first updateLayout, which reads the follower's superview in every mode
    // but month and would otherwise go through an unset pointer.
    m_follower = new SuperviewFollower(*this, [this] { updateLayout(); });
    updateLayout();
}

QSize TimelineView::sizeHint() const
{
    return QSize(width(), int(TimelineLayout::kHeight));
}

void TimelineView::setEnvironment(const CalendarEnvironment& environment)
{
    m_environment = environment;
    // A repaint is enough, as the width does not depend on the environment. The begin date stays
    // as it was.
    update();
}

void TimelineView::setBeginDate(QDate beginDate)
{
    m_beginDate = beginDate;
    updateLayout();
}

void TimelineView::setDayCount(int dayCount)
{
    m_dayCount = dayCount;
    updateLayout();
}

void TimelineView::setViewMode(int viewMode)
{
    m_viewMode = viewMode;
    updateLayout();
}

// Month mode is as wide as its days, 31 of them at 120 making 3720; other modes fill the
// superview, or keep the present width without one. setPixelPerDay only stores its value, which
// the width takes up at the next call of this.
void TimelineView::updateLayout()
{
    // The timeline's scroll area keeps room for the grid's vertical scroller, so its viewport
    // is as wide as the grid's.
    const int width = m_viewMode == CalendarViewMode::Month ? m_pixelPerDay * m_dayCount
                      : m_follower->superview()             ? m_follower->superview()->width()
                                                            : this->width();
    resize(width, int(TimelineLayout::kHeight));
    // Needed besides the resize, which causes no repaint when the size stays the same, as when
    // only the begin date moves within a week view.
    update();
}

void TimelineView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    drawDayForRect(painter, QRectF(event->rect()));
}

void TimelineView::drawDayForRect(QPainter& painter, const QRectF& dirty)
{
    // Set before any day is drawn, because drawDay reads the pattern from the member. It is
    // derived at each paint, so it follows the mode.
    m_dayFormat = TimelineLayout::localePattern(TimelineLayout::dayPattern(m_viewMode));
    const QRectF bounds = rect();
    const QRectF weekBand(bounds.x(), TimelineLayout::kWeekBandY, bounds.width(),
                          TimelineLayout::kBandHeight);
    const QRectF monthBand(0, TimelineLayout::kMonthBandY, bounds.width(),
                           TimelineLayout::kBandHeight);
    switch (m_viewMode) {
    case CalendarViewMode::Day:
        drawDay(painter, 0, width());
        drawWeek(painter, m_beginDate, weekBand);
        drawMonth(painter, m_beginDate, monthBand);
        break;
    case CalendarViewMode::Week:
        // Divided as a floating-point number: at a width of 500 whole-number cells of 71 would
        // leave 3 points bare at the right edge.
        for (int i = 0; i < 7; ++i)
            drawDay(painter, i, width() / 7.0);
        drawWeek(painter, m_beginDate, weekBand);
        for (const TimelineLayout::Band& band :
             TimelineLayout::monthBandsForWeek(m_beginDate, bounds.width(), m_environment))
            drawMonth(painter, band.date, band.rect);
        break;
    case CalendarViewMode::Month: {
        const std::optional<TimelineLayout::DayRange> range =
            TimelineLayout::monthDayRange(dirty.x(), dirty.width(), m_pixelPerDay, m_dayCount);
        // The dirty area lies wholly past the last day, so the week and month bands are left out
        // as well.
        if (!range)
            break;
        for (int i = range->first; i < range->first + range->count; ++i)
            drawDay(painter, i, m_pixelPerDay);
        // Week bands reach beyond the dirty days to their full extent, so that each label is
        // centred in its whole week and not in the part being repainted.
        for (const TimelineLayout::Band& band : TimelineLayout::weekBandsForMonth(
                 m_beginDate, *range, m_dayCount, m_pixelPerDay, m_environment))
            drawWeek(painter, band.date, band.rect);
        // One band over the full width, so its label sits at the middle of the month and may be
        // scrolled out of sight.
        drawMonth(painter, m_beginDate, monthBand);
        break;
    }
    default:
        break;
    }
}

void TimelineView::drawDay(QPainter& painter, int index, double width)
{
    // Taken from the index and not added up cell by cell, so fractional widths gather no error
    // along the row.
    const double x = index * width;
    const QDate day = m_beginDate.addDays(index);
    const bool today = day == m_environment.today();
    const QRectF cell(x, TimelineLayout::kDayBandY, width, TimelineLayout::kBandHeight);
    // The background goes on the rounded rectangle, while the text below is centred in the exact
    // cell.
    drawNinePartImage(painter, today ? m_dayOnImage : m_dayOffImage,
                      TimelineLayout::backgroundRect(cell), kDayCaps);
    painter.setFont(m_dayFont);
    // Days on the dark band; today on its red one.
    painter.setPen(palette().color(today ? QPalette::HighlightedText : QPalette::ButtonText));
    painter.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine,
                     m_environment.locale().toString(day, m_dayFormat));
}

void TimelineView::drawWeek(QPainter& painter, QDate day, const QRectF& rect)
{
    drawNinePartImage(painter, m_weekOffImage, TimelineLayout::backgroundRect(rect), kWeekCaps);
    painter.setFont(m_bandFont);
    // Weeks on the light band.
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine,
                     TimelineLayout::weekLabel(m_environment.weekOfYear(day)));
}

void TimelineView::drawMonth(QPainter& painter, QDate day, const QRectF& rect)
{
    drawNinePartImage(painter, m_monthOffImage, TimelineLayout::backgroundRect(rect), kMonthCaps);
    painter.setFont(m_bandFont);
    // Months on the dark band, in a faint dark halo: the band's top is light enough that white
    // alone would not quite read on it.
    const QString month = m_environment.locale().toString(
        day, TimelineLayout::localePattern(TimelineLayout::monthPattern()));
    // The halo is the same text in translucent black, shifted one point to each of four sides. It
    // has to be drawn before the white text, which would otherwise be dulled by it.
    painter.setPen(QColor(0, 0, 0, 90));
    for (const QPointF& offset : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)})
        painter.drawText(rect.translated(offset), Qt::AlignCenter | Qt::TextSingleLine, month);
    painter.setPen(palette().color(QPalette::BrightText));
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, month);
}
