#pragma once

#include "AuthenticationChallenge.h"
#include "HostKey.h"

#include <QList>

// What the user may answer when a server shows an SSH host key that the known-hosts file does
// not vouch for. An unknown key may be refused, trusted for this connection or trusted for
// good (it joins the file); a changed key may only be refused or trusted for this
// connection, since the file must never vouch for a key that may be an impostor's.
class HostKeyPolicy
{
public:
    enum class Choice
    {
        Refuse,
        TrustOnce,
        TrustForGood,
    };

    static QList<Choice> choicesFor(HostKey::Match match);
    static bool allows(HostKey::Match match, Choice choice);
    // Answers a host-key challenge; a choice the key does not allow is taken as a refusal.
    static void answer(AuthenticationChallenge& challenge, Choice choice);
};
