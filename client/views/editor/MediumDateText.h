#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

// A date in the medium style, between the locale's short and long ones: the long format
// without the weekday and with the month's name abbreviated ("Jan 5, 2024" in the United
// States, "5 janv. 2024" in France). Qt's locales know no medium style of their own.
namespace MediumDateText {

// The locale's medium date format, in QLocale's format syntax.
QString format(const QLocale& locale);
QString dateString(const QDate& date, const QLocale& locale = QLocale::system());

} // namespace MediumDateText
