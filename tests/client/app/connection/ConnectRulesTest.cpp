// The connect sheet's rules apart from its widgets: its buttons, the login guards and the
// port.

#include "ConnectRules.h"

#include <gtest/gtest.h>

namespace {

using ConnectRules::LoginStart;

// Setup needs the address and the port, and connecting needs the email and password as well. The
// server list is hidden in exactly the rows where setup is enabled, so an address without a port
// still leaves the list on offer.
TEST(ConnectRulesTest, SheetButtonsFollowTheFields)
{
    const struct
    {
        const char *address, *port, *email, *password;
        bool connect, setup, listHidden;
    } cases[] = {
        {"", "", "", "", false, false, false},
        {"10.0.0.2", "", "", "", false, false, false},
        {"10.0.0.2", "6000", "", "", false, true, true},
        {"10.0.0.2", "6000", "ann@example.com", "", false, true, true},
        {"10.0.0.2", "6000", "", "pw", false, true, true},
        {"10.0.0.2", "6000", "ann@example.com", "pw", true, true, true},
        {"", "6000", "ann@example.com", "pw", false, false, false},
        {"10.0.0.2", "", "ann@example.com", "pw", false, false, false},
    };
    for (const auto& c : cases) {
        const ConnectRules::SheetState state =
            ConnectRules::sheetState(QString::fromUtf8(c.address), QString::fromUtf8(c.port),
                                     QString::fromUtf8(c.email), QString::fromUtf8(c.password));
        // The four fields joined by bars identify the row in a failure message, as the rows have
        // no names.
        SCOPED_TRACE(std::string(c.address) + "|" + c.port + "|" + c.email + "|" + c.password);
        EXPECT_EQ(state.connectEnabled, c.connect);
        EXPECT_EQ(state.setupEnabled, c.setup);
        EXPECT_EQ(state.serverListHidden, c.listHidden);
    }
}

// With a server given, two empty credentials do nothing, while exactly one missing brings the
// alert. A form that was not begun is thus told apart from one left half filled.
TEST(ConnectRulesTest, LoginGuardsInTheirOrder)
{
    const struct
    {
        const char *address, *port, *email, *password;
        LoginStart expected;
    } cases[] = {
        {"", "6000", "ann@example.com", "pw", LoginStart::Nothing},
        {"host", "", "ann@example.com", "pw", LoginStart::Nothing},
        // The server comes first: no alert while it is missing, whatever the credentials.
        {"", "", "ann@example.com", "", LoginStart::Nothing},
        {"host", "6000", "", "", LoginStart::Nothing},
        {"host", "6000", "ann@example.com", "", LoginStart::CredentialAlert},
        {"host", "6000", "", "pw", LoginStart::CredentialAlert},
        {"host", "6000", "ann@example.com", "pw", LoginStart::Start},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConnectRules::loginStart(QString::fromUtf8(c.address), QString::fromUtf8(c.port),
                                           QString::fromUtf8(c.email),
                                           QString::fromUtf8(c.password)),
                  c.expected)
            << c.address << "|" << c.port << "|" << c.email << "|" << c.password;
}

// The number is reduced to 16 bits instead of being rejected: 71536 - 65536 = 6000, 65536 becomes
// 0 and -1 wraps round to 65535. Spaces around the number and text after it are ignored, and text
// without a leading number gives 0.
TEST(ConnectRulesTest, PortIsTheTextsNumberModulo65536)
{
    const struct
    {
        const char* text;
        quint16 port;
    } cases[] = {{"6000", 6000},  {" 6000 ", 6000},  {"65536", 0},
                 {"71536", 6000}, {"6000abc", 6000}, {"abc", 0},
                 {"", 0},         {"-1", 65535},     {"65535", 65535}};
    // The text is streamed into the message because several rows share a result, such as the four
    // that give 6000.
    for (const auto& c : cases)
        EXPECT_EQ(ConnectRules::portOf(QString::fromUtf8(c.text)), c.port) << c.text;
}

} // namespace
