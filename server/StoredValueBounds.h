#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <QVariant>

#include <optional>

// The one rule that keeps what the server stores readable by the server and every client:
// an incoming body nests at most kMaxBodyDepth deep, and the server's stored data (document,
// accounts, settings) may grow by what a body can add only while it stays within
// kMaxStoredBytes. Everything the server writes or sends embeds a stored value at most a few
// containers deeper than it came, and its size stays within the readers' byte limit, so no
// saved file and no answer can pass what the readers take. A body that breaks the rule is
// refused like a request its sender may not send.
namespace StoredValueBounds {

// Far above what any request needs (about 6), far below the readers' 256.
constexpr int kMaxBodyDepth = 64;
// Half the readers' byte limit: room for the deeper indentation and the envelopes of the
// answers that embed the stored data (DocumentServerSetup::maxStoredBytes takes it).
constexpr qint64 kMaxStoredBytes = 128ll * 1024 * 1024;

// What a decoded body can add to the stored data at most: its own bytes twice (the value and
// the other side of each relation) and, for each container and leaf, a record made from
// almost nothing (a new task from an empty dictionary, a tag from a name).
qint64 growthBound(qint64 bodyBytes, const QVariant& body);

// Whether a body of that growth may be taken while the stored data measures `storedBytes`.
bool admits(qint64 storedBytes, qint64 growth, qint64 maxStoredBytes = kMaxStoredBytes);

struct Body
{
    // None for an empty body or one that is no property-list dictionary (every key then
    // reads as missing).
    std::optional<QVariantMap> dictionary;
    // Set when the body is a property list nested deeper than the rule takes.
    bool tooDeep = false;
};
// Decodes a request body under the depth rule.
Body decode(const QByteArray& bytes);

} // namespace StoredValueBounds
