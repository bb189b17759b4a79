/*
 * Stateless decisions on the field texts: which buttons are available, whether a login may start,
 * and which port number a text means. The first two test for emptiness alone, so a port text of
 * letters still counts as filled in.
 */
#include "ConnectRules.h"

namespace ConnectRules {

SheetState sheetState(const QString& address, const QString& port, const QString& email,
                      const QString& password)
{
    const bool server = !address.isEmpty() && !port.isEmpty();
    SheetState state;
    state.connectEnabled = server && !email.isEmpty() && !password.isEmpty();
    state.setupEnabled = server;
    state.serverListHidden = server;
    return state;
}

LoginStart loginStart(const QString& address, const QString& port, const QString& email,
                      const QString& password)
{
    if (address.isEmpty() || port.isEmpty())
        return LoginStart::Nothing;
    // Tested before the next case, which would otherwise raise the alert for two empty
    // credentials.
    if (email.isEmpty() && password.isEmpty())
        return LoginStart::Nothing;
    if (email.isEmpty() || password.isEmpty())
        return LoginStart::CredentialAlert;
    return LoginStart::Start;
}

quint16 portOf(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed[end] == u'-' || trimmed[end] == u'+'))
        ++end;
    while (end < trimmed.size() && trimmed[end].isDigit())
        ++end;
    // Wraps like the system's integer value: only the low 16 bits count.
    const qint64 value = trimmed.left(end).toLongLong();
    // "65537" gives 1 and "-1" gives 65535; a lone sign, or a number too large for 64 bits, fails
    // to convert and gives 0.
    return static_cast<quint16>(static_cast<quint64>(value) & 0xFFFF);
}

} // namespace ConnectRules
