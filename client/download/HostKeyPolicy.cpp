/*
 * Keeps one table of permitted answers, which both the offering of choices and the answering of a
 * challenge draw on.
 */
#include "HostKeyPolicy.h"

QList<HostKeyPolicy::Choice> HostKeyPolicy::choicesFor(HostKey::Match match)
{
    if (match == HostKey::Match::Mismatch)
        return {Choice::Refuse, Choice::TrustOnce};
    return {Choice::Refuse, Choice::TrustOnce, Choice::TrustForGood};
}

bool HostKeyPolicy::allows(HostKey::Match match, Choice choice)
{
    return choicesFor(match).contains(choice);
}

void HostKeyPolicy::answer(AuthenticationChallenge& challenge, Choice choice)
{
    // The type is tested first, since hostKey() is read only for a host-key challenge.
    // TrustForGood for a Mismatch key is missing from choicesFor() and so ends in cancel(),
    // whatever the caller offered.
    if (challenge.type() != AuthenticationChallenge::Type::HostKey ||
        !allows(challenge.hostKey().match, choice)) {
        challenge.cancel();
        return;
    }
    switch (choice) {
    case Choice::TrustOnce:
        challenge.trustHostKey(AuthenticationChallenge::HostKeyTrust::ForThisConnection);
        return;
    case Choice::TrustForGood:
        challenge.trustHostKey(AuthenticationChallenge::HostKeyTrust::Permanently);
        return;
    case Choice::Refuse:
        break;
    }
    challenge.cancel();
}
