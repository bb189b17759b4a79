#pragma once

#include "CalendarEnvironment.h"
#include "SuperviewFollower.h"

#include <QImage>
#include <QWidget>

// The header above the calendar grid: the months, the weeks with their numbers and the days,
// in three bands 19 points high, each cell on a stretchable background. It shows the same days
// as the grid below it; in month mode it is as wide as the grid and scrolls with it.
class TimelineView : public QWidget
{
    Q_OBJECT
public:
    explicit TimelineView(QWidget* parent = nullptr);

    void setEnvironment(const CalendarEnvironment& environment);
    void setBeginDate(QDate beginDate);
    void setDayCount(int dayCount);
    void setViewMode(int viewMode);
    QDate beginDate() const { return m_beginDate; }
    int dayCount() const { return m_dayCount; }
    int viewMode() const { return m_viewMode; }
    int pixelPerDay() const { return m_pixelPerDay; }
    void setPixelPerDay(int pixelPerDay) { m_pixelPerDay = pixelPerDay; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateLayout();
    void drawDayForRect(QPainter& painter, const QRectF& dirty);
    void drawDay(QPainter& painter, int index, double width);
    void drawWeek(QPainter& painter, QDate day, const QRectF& rect);
    void drawMonth(QPainter& painter, QDate day, const QRectF& rect);

    CalendarEnvironment m_environment;
    QString m_dayFormat;
    QFont m_dayFont;
    QFont m_bandFont;
    QImage m_dayOffImage;
    QImage m_dayOnImage;
    QImage m_weekOffImage;
    QImage m_monthOffImage;
    int m_pixelPerDay = 120;
    int m_dayCount = 1;
    int m_viewMode = 0;
    QDate m_beginDate;
    SuperviewFollower* m_follower;
};
