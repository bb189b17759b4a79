#pragma once

#include "TransportLimits.h"

// What the client's connections take in: no more than a real server can send, so that a
// hostile or broken one costs the client no more memory than a real one could.
class ServerAnswerLimits
{
public:
    // What a server keeps its stored data (document, accounts, settings) within, as the XML
    // of their dictionary forms.
    static constexpr qint64 kMaxStoredBytes = 128ll * 1024 * 1024;
    // The largest answer: the stored data with a quarter more for the answer's own fields and
    // its deeper indentation (one tab more on lines of eight bytes or more: an eighth at most).
    static constexpr qint64 kMaxAnswerBytes = kMaxStoredBytes + kMaxStoredBytes / 4;

    // A server sends no frame over its own frame limit, the transport's default; no body of
    // it inflates past the largest answer.
    static TransportLimits transportLimits();
};
