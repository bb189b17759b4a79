#pragma once

#include <QString>
#include <QStringList>

// The Exec key of a desktop entry: arguments quoted for the Exec line, then the value escaped
// as a string value, in the order that the Desktop Entry format gives.
namespace DesktopExec {

// The value to write after "Exec=" that runs exactly these arguments.
QString encode(const QStringList& arguments);

// The arguments of an Exec value as written in the file; field codes (%f, %U...) are dropped
// and "%%" reads as "%". A value with an unclosed quote gives no arguments.
QStringList decode(const QString& value);

} // namespace DesktopExec
