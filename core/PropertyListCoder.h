#pragma once

#include "PropertyListFragment.h"

#include <QByteArray>
#include <QList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// Strict coder for XML property lists (format version 1.0).
//
// Kinds map onto QVariant as follows: boolean <-> bool; integer <-> qint64, or quint64 for
// values above INT64_MAX (any integral QVariant is written); real <-> double (float is
// written too); string <-> QString; date <-> QDateTime in UTC with whole seconds; data <->
// QByteArray; array <-> QVariantList (QStringList is written too); dict <-> QVariantMap
// (QVariantHash is written too).
//
// The decoder faces the network: it accepts nothing that is not a well-formed property list,
// bounds its input and nesting, and never throws. Both operations are reentrant.
class PropertyListCoder
{
public:
    struct Limits
    {
        qsizetype maxBytes = 256 * 1024 * 1024;
        int maxDepth = 256;
    };

    // The XML property list of a dictionary, or none when it holds a value the format cannot
    // carry (an unknown kind, an invalid date, text with characters XML cannot hold).
    static std::optional<QByteArray> serializeToXMLData(const QVariantMap& dictionary);
    // Any top-level value (an array of records, say), under the same refusals.
    static std::optional<QByteArray> serializeValueToXMLData(const QVariant& value);

    // The value coded for a place `nesting` containers deep, or none as above.
    static std::optional<PropertyListFragment> serializeFragment(const QVariant& value,
                                                                 int nesting);
    // The document of the value as pieces to write one after another, each fragment it holds
    // a piece of its own that points into the fragment's bytes (not copied); none as above.
    // The other bytes go into `buffer`, kept by the caller for the next time. The pieces stay
    // valid while the fragments' bytes live and until the buffer is used or changed again.
    static std::optional<QList<QByteArray>> serializeDocumentPieces(const QVariant& value,
                                                                    QByteArray& buffer);
    // The document of a fragment made for the top level, or none for any other.
    static std::optional<QByteArray> serializeFragmentDocument(const PropertyListFragment& value);

    // The dictionary that the bytes code, or none when they are not a well-formed property
    // list, its top level is not a dictionary, or it exceeds the limits.
    static std::optional<QVariantMap> dictionnaryFromXMLData(const QByteArray& data);
    static std::optional<QVariantMap> dictionnaryFromXMLData(const QByteArray& data,
                                                             const Limits& limits);

    // Any top-level value; used by readers of property lists that are not dictionaries.
    static std::optional<QVariant> valueFromXMLData(const QByteArray& data, const Limits& limits);
};
