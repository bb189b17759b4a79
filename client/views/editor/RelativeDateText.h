#pragma once

#include <QDateTime>
#include <QString>

// How long ago a date was, in words ("a minute ago", "%d days ago"...), by fixed bands of
// seconds; the number comes from the calendar difference between the date and now.
namespace RelativeDateText {

QString relativeDateString(const QDateTime& date, const QDateTime& now);
inline QString relativeDateString(const QDateTime& date)
{
    return relativeDateString(date, QDateTime::currentDateTime());
}

// The calendar difference from `from` to `to` (not before `from`), component by component.
struct Components
{
    int years = 0;
    int months = 0;
    int days = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};
Components difference(const QDateTime& from, const QDateTime& to);

} // namespace RelativeDateText
