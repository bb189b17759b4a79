// The one rule bounding what the server takes in, at its limits and one past them.

#include "StoredValueBounds.h"
#include "ConnectionBudget.h"
#include "PropertyListCoder.h"

#include <gtest/gtest.h>

namespace {

// A body whose deepest value lies `depth` levels down, the top-level dictionary being 1.
QByteArray bodyOfDepth(int depth)
{
    QVariant value = QStringLiteral("leaf");
    for (int level = 2; level < depth; ++level)
        value = QVariantList{value};
    return PropertyListCoder::serializeToXMLData({{QStringLiteral("x"), value}}).value();
}

TEST(StoredValueBounds, BodiesNestAtMostToTheBound)
{
    const struct
    {
        int depth;
        bool refused;
    } cases[] = {
        {2, false},
        {StoredValueBounds::kMaxBodyDepth - 1, false},
        {StoredValueBounds::kMaxBodyDepth, false},
        {StoredValueBounds::kMaxBodyDepth + 1, true},
        {PropertyListCoder::Limits().maxDepth, true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.depth);
        const StoredValueBounds::Body body = StoredValueBounds::decode(bodyOfDepth(entry.depth));
        EXPECT_EQ(body.tooDeep, entry.refused);
        EXPECT_EQ(body.dictionary.has_value(), !entry.refused);
    }
    // Not a property list at all is not "too deep": it reads as no dictionary.
    const StoredValueBounds::Body garbage = StoredValueBounds::decode("<plist><dict>");
    EXPECT_FALSE(garbage.tooDeep);
    EXPECT_FALSE(garbage.dictionary);
    EXPECT_FALSE(StoredValueBounds::decode({}).tooDeep);
}

TEST(StoredValueBounds, WhatIsStoredStaysWithinWhatTheReadersTake)
{
    const PropertyListCoder::Limits readers;
    // The deepest answer embeds a stored value a few containers deeper than it came.
    EXPECT_LE(StoredValueBounds::kMaxBodyDepth + 8, readers.maxDepth);
    // Answers embed the stored data with deeper indentation and their own keys.
    EXPECT_LE(2 * StoredValueBounds::kMaxStoredBytes, qint64(readers.maxBytes));
}

TEST(StoredValueBounds, GrowthIsAdmittedUpToTheBound)
{
    const qint64 bound = 1000;
    const struct
    {
        qint64 stored;
        qint64 growth;
        bool admitted;
    } cases[] = {
        {0, 0, true},           {0, bound, true},        {0, bound + 1, false},
        {bound - 10, 10, true}, {bound - 10, 11, false}, {bound, 0, true},
        {bound + 1, 0, false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(testing::Message() << entry.stored << " + " << entry.growth);
        EXPECT_EQ(StoredValueBounds::admits(entry.stored, entry.growth, bound), entry.admitted);
    }
}

TEST(StoredValueBounds, GrowthCountsWhatABodyCanBecome)
{
    // Twice the bytes, a record per dictionary (the body's own included), a little per value.
    EXPECT_EQ(StoredValueBounds::growthBound(100, QVariantMap()), 200 + 2 * 1024);
    const QVariantMap tasks{
        {QStringLiteral("object"), QVariantList{QVariantMap(), QVariantMap(), QVariantMap()}}};
    EXPECT_EQ(StoredValueBounds::growthBound(100, tasks), 200 + 5 * 1024 + 256);
    const QVariantMap tags{{QStringLiteral("tags"), QVariantList(10, QStringLiteral("t"))}};
    EXPECT_EQ(StoredValueBounds::growthBound(0, tags), 2 * 1024 + 11 * 256);
}

TEST(ConnectionBudget, TheCapLeavesTheServerItsOwnDescriptors)
{
    const qint64 reserve = ConnectionBudget::kReservedDescriptors;
    const struct
    {
        int setting;
        qint64 descriptors;
        int cap;
    } cases[] = {
        {512, 1024, 512},
        {512, 512 + reserve, 512},
        {512, 512 + reserve - 1, 511},
        {512, 256, int(256 - reserve)},
        {512, reserve, 1},
        {512, -1, 512},
        {0, 1024, 1},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(testing::Message() << entry.setting << " of " << entry.descriptors);
        EXPECT_EQ(ConnectionBudget::connectionCap(entry.setting, entry.descriptors), entry.cap);
    }
}

} // namespace
