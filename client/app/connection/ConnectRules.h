#pragma once

#include <QString>

// The connect sheet's rules, apart from its widgets.
namespace ConnectRules {

// What the sheet's buttons do with the four fields as they stand.
struct SheetState
{
    bool connectEnabled = false;
    bool setupEnabled = false;
    bool serverListHidden = false;
};
SheetState sheetState(const QString& address, const QString& port, const QString& email,
                      const QString& password);

// What a login start does with the stored address and port and the typed e-mail and password.
enum class LoginStart
{
    Nothing,         // no address or port, or neither e-mail nor password
    CredentialAlert, // exactly one of e-mail and password
    Start,
};
LoginStart loginStart(const QString& address, const QString& port, const QString& email,
                      const QString& password);

// The port text's integer value modulo 65536 (as the system reads a number: leading blanks and
// digits, anything else ends it; none reads 0).
quint16 portOf(const QString& text);

} // namespace ConnectRules
