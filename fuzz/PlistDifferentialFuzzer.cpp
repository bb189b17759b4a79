// Differential check of PropertyListCoder's two readers and of its writer. On every input the
// fast reader and the strict reader run separately: the fast one may step aside on anything,
// but a document it accepts must be one the strict reader accepts, with the same value down
// to kinds, null strings, NaN and the sign of zero. Every value decoded is then written and
// read back by both readers: our own output must stay on the fast path and keep its value.

#include "PropertyListCoder.h"
#include "PropertyListFastReader.h"
#include "PropertyListStrictReader.h"

#include <QByteArray>
#include <QDateTime>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include "StrictVariant.h"
#include <cmath>
#include <cstddef>
#include <cstdint>

#include <cstdio>
#include <cstdlib>
#include <optional>

using StrictVariant::same;

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "plist_differential_fuzzer: %s\n", what);
    std::abort();
}

std::optional<QVariant> fast(const QByteArray& bytes, const PropertyListCoder::Limits& limits)
{
    return PropertyListFastReader(bytes, limits).readDocument();
}

std::optional<QVariant> strict(const QByteArray& bytes, const PropertyListCoder::Limits& limits)
{
    return PropertyListStrictReader(bytes, limits).readDocument();
}

void compareReaders(const QByteArray& bytes, const PropertyListCoder::Limits& limits)
{
    const std::optional<QVariant> quick = fast(bytes, limits);
    if (!quick)
        return;
    const std::optional<QVariant> sure = strict(bytes, limits);
    if (!sure)
        fail("the fast reader accepted a document that the strict reader refuses");
    if (!same(*quick, *sure))
        fail("the fast reader gave another value than the strict reader");
}

// A decoded value holds only what the writer can carry (XML text, dates of years 1-9999 in
// whole seconds), so the writer must take it; what it writes must be the fast reader's own
// form and read back the same in both readers.
void checkWriter(const QVariant& value)
{
    const QVariantMap dictionary = value.typeId() == QMetaType::QVariantMap
                                       ? value.toMap()
                                       : QVariantMap{{QStringLiteral("value"), value}};
    const std::optional<QByteArray> written = PropertyListCoder::serializeToXMLData(dictionary);
    if (!written)
        fail("the writer refused a decoded value");
    const PropertyListCoder::Limits limits;
    const std::optional<QVariant> sure = strict(*written, limits);
    if (!sure)
        fail("the strict reader refused what the writer wrote");
    if (!same(*sure, QVariant(dictionary)))
        fail("what the writer wrote reads back as another value");
    const std::optional<QVariant> quick = fast(*written, limits);
    if (!quick)
        fail("the fast reader stepped aside on what the writer wrote");
    if (!same(*quick, *sure))
        fail("the fast reader read the writer's output as another value");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // No copy, so that a read past the end of the input is caught.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const PropertyListCoder::Limits limits;
    const std::optional<QVariant> quick = fast(bytes, limits);
    const std::optional<QVariant> sure = strict(bytes, limits);
    if (quick && !sure)
        fail("the fast reader accepted a document that the strict reader refuses");
    if (quick && !same(*quick, *sure))
        fail("the fast reader gave another value than the strict reader");
    if (!sure)
        return 0;
    // The depth limit must bite at the same level in both readers.
    PropertyListCoder::Limits shallow;
    shallow.maxDepth = 3;
    compareReaders(bytes, shallow);
    checkWriter(*sure);
    return 0;
}
