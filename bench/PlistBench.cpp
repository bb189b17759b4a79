// Throughput of PropertyListCoder on a realistic task document, next to libplist and
// Python's plistlib on the very same bytes. Prints figures only: nothing here asserts on time.

#include "DocumentGenerator.h"
#include "PropertyListCoder.h"
#include "ZeltoDocument.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <plist/plist.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Settings from the command line; a default holds where its flag is not given.
struct Options
{
    // Task counts to bench, in the order given; parseOptions puts in 1000 and 10000 when there are
    // none.
    std::vector<int> sizes;
    // Both this and minSeconds are floors that measure must reach, and the Python script receives
    // the same two.
    int minRuns = 5;
    double minSeconds = 0.5;
    bool python = true;
    // For profiling: run only this phase of our coder ("decode", "encode" or "model").
    QString only;
    QString script = QStringLiteral(ZELTO_PLISTLIB_SCRIPT);
    // When set, each document's XML is kept as PREFIX-N.plist for other tools.
    QString savePrefix;
};

// Median of the timed runs.
struct Timing
{
    // Stays 0 when nothing was measured, which the rate and ratio helpers check before dividing.
    double seconds = 0;
    // Timed runs behind the median, without the warm-up.
    int runs = 0;
};

// What the Python script reports in its JSON; a key absent there leaves 0 or an empty string here.
struct PlistlibFigures
{
    Timing decode;
    Timing encode;
    qint64 encodedBytes = 0;
    // Peak of the Python process itself, separate from the VmHWM figure of this one.
    qint64 peakRssKiB = 0;
    QString version;
};

// Results for one document size, which become one column of the final table. The timings stay 0
// when a single phase is profiled, and the table is then not printed.
struct Row
{
    int tasks = 0;
    // Every rate in the row divides this size, even for encoders whose own output is longer or
    // shorter, so that the rates compare times for the same document.
    qsizetype xmlBytes = 0;
    Timing oursDecode, oursEncode, oursModel;
    Timing libplistDecode, libplistEncode;
    qsizetype libplistEncodedBytes = 0;
    // Empty when Python was turned off or could not run; its cells then read n/a.
    std::optional<PlistlibFigures> plistlib;
};

// Ends with status 1, while bad arguments end with 2. As it never returns, callers may use the
// value they have just checked without another branch.
[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "error: %s\n", message.c_str());
    std::exit(1);
}

double secondsBetween(Clock::time_point start, Clock::time_point end)
{
    return std::chrono::duration<double>(end - start).count();
}

// Each run returns the seconds it timed itself, so that freeing its result (which
// every library does differently) stays out of the figure. One untimed warm-up run first,
// then runs until both the run count and the total time reach their minimum.
template <typename Run> Timing measure(const Options& options, Run run)
{
    run();
    std::vector<double> times;
    double total = 0;
    // With the defaults of 5 runs and 0.5 s, runs of 200 ms stop after 5, at 1 s in all, while
    // runs of 10 ms go on to about 50.
    while (int(times.size()) < options.minRuns || total < options.minSeconds) {
        const double elapsed = run();
        times.push_back(elapsed);
        total += elapsed;
    }
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    // An even count averages the middle pair: 1, 2, 3 and 10 give 2.5, so one slow run hardly
    // moves the figure. There is at least one time, because parseOptions refuses a minimum below 1
    // run.
    const double median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    return {median, int(n)};
}

double megabytesPerSecond(qsizetype bytes, const Timing& timing)
{
    // 3,000,000 bytes in 0.02 s give 150 MB/s. A time of 0 gives 0 instead of a division by zero.
    return timing.seconds > 0 ? double(bytes) / 1e6 / timing.seconds : 0;
}

void report(const char* what, qsizetype bytes, const Timing& timing)
{
    std::printf("  %-18s %5d runs, median %9.3f ms, %8.1f MB/s\n", what, timing.runs,
                timing.seconds * 1e3, megabytesPerSecond(bytes, timing));
    // Flushed so that progress shows during a long bench even when the output goes to a pipe.
    std::fflush(stdout);
}

// A dictionary may hold QStringList or QVariantHash values, which the coder writes but reads
// back as QVariantList and QVariantMap; QVariant's == does not equate those kinds, so the
// expected value is first put into the kinds the decoder yields. Numbers need nothing: ==
// compares them by value.
QVariant canonical(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QStringList: {
        QVariantList list;
        for (const QString& text : value.toStringList())
            list.append(text);
        return list;
    }
    // Entries are converted too, since a string list or hash may sit at any depth.
    case QMetaType::QVariantList: {
        QVariantList list;
        for (const QVariant& entry : value.toList())
            list.append(canonical(entry));
        return list;
    }
    case QMetaType::QVariantHash:
    case QMetaType::QVariantMap: {
        QVariantMap map;
        // This conversion takes a hash as well as a map, so both kinds share the branch.
        const QVariantMap source = value.toMap();
        for (auto it = source.cbegin(); it != source.cend(); ++it)
            map.insert(it.key(), canonical(it.value()));
        return map;
    }
    default:
        return value;
    }
}

// Where two values first differ, to make a failed check actionable.
std::optional<QString> firstDifference(const QVariant& got, const QVariant& want,
                                       const QString& path)
{
    // Past this point the values are known to differ, which the fallback messages below rely on.
    if (got == want)
        return std::nullopt;
    const auto gotType = got.typeId(), wantType = want.typeId();
    if (gotType == QMetaType::QVariantMap && wantType == QMetaType::QVariantMap) {
        const QVariantMap a = got.toMap(), b = want.toMap();
        // Walks the expected keys, so a missing or differing one is named first. If all of them
        // match, the maps can differ only by keys the expected one lacks.
        for (auto it = b.cbegin(); it != b.cend(); ++it) {
            if (!a.contains(it.key()))
                return path + QLatin1Char('.') + it.key() + QStringLiteral(" missing");
            if (auto d = firstDifference(a.value(it.key()), it.value(),
                                         path + QLatin1Char('.') + it.key()))
                return d;
        }
        return path + QStringLiteral(" has extra keys");
    }
    if (gotType == QMetaType::QVariantList && wantType == QMetaType::QVariantList) {
        const QVariantList a = got.toList(), b = want.toList();
        // Sizes must agree before the loop indexes both lists with the same number.
        if (a.size() != b.size())
            return path + QStringLiteral(": %1 entries instead of %2").arg(a.size()).arg(b.size());
        for (qsizetype i = 0; i < a.size(); ++i) {
            // The path grows with each level, so a difference in the fourth task is reported under
            // document.tasks[3].
            if (auto d = firstDifference(a[i], b[i], path + QStringLiteral("[%1]").arg(i)))
                return d;
        }
    }
    // Reached for plain values and for values of different kinds. The type names are printed
    // because the texts can look alike, as with the number 1 and the string 1.
    return path + QStringLiteral(": got %1 (%2), expected %3 (%4)")
                      .arg(got.toString(), QString::fromLatin1(got.typeName()), want.toString(),
                           QString::fromLatin1(want.typeName()));
}

// Finds one field of this process's status and returns its trimmed value, so a line holding VmHWM,
// a colon and 12345 kB gives "12345 kB". Where there is no such file or field it returns
// "unknown", and the bench goes on.
QString statusLine(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    // Files under /proc report a size of 0, so read them whole rather than by atEnd().
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return QString::fromLatin1(line.mid(prefix.size()).trimmed());
    }
    return QStringLiteral("unknown");
}

// Times plistlib in a separate Python process on the same bytes. Each failure sets the reason and
// returns nothing, so the caller can skip this comparison and keep the other figures.
std::optional<PlistlibFigures> runPlistlib(const Options& options, const QByteArray& xml,
                                           QString* why)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) {
        *why = QStringLiteral("python3 not found on PATH");
        return std::nullopt;
    }
    if (!QFile::exists(options.script)) {
        *why = QStringLiteral("script %1 not found (see --plistlib-script)").arg(options.script);
        return std::nullopt;
    }
    // The file is removed when this object goes, so it must outlive the process that reads it. The
    // flush puts buffered bytes in the file before Python opens it, and a short write counts as
    // failure.
    QTemporaryFile file;
    if (!file.open() || file.write(xml) != xml.size() || !file.flush()) {
        *why = QStringLiteral("cannot write a temporary file");
        return std::nullopt;
    }
    QProcess process;
    // Python's error messages go straight to our stderr, which leaves its stdout to the JSON
    // parsed below.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(python, {options.script, file.fileName(), QString::number(options.minRuns),
                           QString::number(options.minSeconds)});
    // The -1 removes the default limit of 30 seconds, which a large document could exceed.
    if (!process.waitForStarted() || !process.waitForFinished(-1) ||
        process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *why = QStringLiteral("python3 failed (exit code %1)").arg(process.exitCode());
        return std::nullopt;
    }
    // Output that is not a JSON object gives an empty object here, which the check for
    // decode_seconds then catches.
    const QJsonObject figures = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    if (!figures.contains(QStringLiteral("decode_seconds"))) {
        *why = QStringLiteral("unreadable output from the plistlib script");
        return std::nullopt;
    }
    PlistlibFigures result;
    result.decode = {figures.value(QStringLiteral("decode_seconds")).toDouble(),
                     figures.value(QStringLiteral("decode_runs")).toInt()};
    result.encode = {figures.value(QStringLiteral("encode_seconds")).toDouble(),
                     figures.value(QStringLiteral("encode_runs")).toInt()};
    result.encodedBytes = figures.value(QStringLiteral("encoded_bytes")).toInteger();
    result.peakRssKiB = figures.value(QStringLiteral("peak_rss_kib")).toInteger();
    result.version = figures.value(QStringLiteral("python")).toString();
    return result;
}

// Our three phases as runs for measure(), shared by the full bench and --only.
auto oursDecode(const QByteArray& xml)
{
    // The bytes are held by reference and must outlive the run; the callers pass it straight to
    // measure.
    return [&xml] {
        const auto start = Clock::now();
        auto result = PropertyListCoder::dictionnaryFromXMLData(xml);
        // The clock is read before the check, and the result is freed on return, so neither is in
        // the figure.
        const double elapsed = secondsBetween(start, Clock::now());
        if (!result)
            fail("our decoder rejected our own bytes");
        return elapsed;
    };
}

auto oursEncode(const QVariantMap& dictionary)
{
    // Built like the decode run: the dictionary is borrowed, and the check and the freeing of the
    // bytes fall outside the time.
    return [&dictionary] {
        const auto start = Clock::now();
        auto result = PropertyListCoder::serializeToXMLData(dictionary);
        const double elapsed = secondsBetween(start, Clock::now());
        if (!result)
            fail("our encoder refused the document");
        return elapsed;
    };
}

// Times the step after decoding, from dictionary to document objects. The expected task count
// guards against a fast figure from a model that dropped tasks.
auto oursModel(const QVariantMap& decoded, qsizetype tasks)
{
    return [&decoded, tasks] {
        const auto start = Clock::now();
        auto model = ZeltoDocument::initFromDictionnary(decoded);
        const double elapsed = secondsBetween(start, Clock::now());
        if (qsizetype(model->tasks().size()) != tasks)
            fail("the model read back lost tasks");
        return elapsed;
    };
}

// Repeats one phase by itself, so that a profile is not mixed with the other libraries' work.
void runOnly(const Options& options, const QVariantMap& dictionary, const QByteArray& xml,
             const QVariantMap& decoded)
{
    Timing timing;
    if (options.only == u"decode") {
        timing = measure(options, oursDecode(xml));
    } else if (options.only == u"encode") {
        // The last branch is the model phase, since parseOptions accepts no other name.
        timing = measure(options, oursEncode(dictionary));
    } else {
        timing = measure(options, oursModel(decoded, decoded.value("tasks").toList().size()));
    }
    // The XML size is the base for the encode and model rates too, as in the full bench.
    report(qPrintable(QStringLiteral("ours ") + options.only), xml.size(), timing);
}

// Takes one document size from generation to figures: it encodes the document, checks the bytes
// with our decoder and with libplist, then times each library. A failed check ends the program, so
// later sizes are not run either.
Row benchSize(const Options& options, int tasks)
{
    Row row;
    row.tasks = tasks;

    DocumentGenerator generator;
    const std::unique_ptr<ZeltoDocument> document = generator.generate(tasks);
    const QVariantMap dictionary = document->toDictionnary();
    const std::optional<QByteArray> encoded = PropertyListCoder::serializeToXMLData(dictionary);
    if (!encoded)
        fail("our encoder refused the generated document");
    const QByteArray& xml = *encoded;
    row.xmlBytes = xml.size();
    std::printf("N = %d tasks: %zu categories, %zu members, %zu tags, %zu comments; "
                "XML %lld bytes\n",
                tasks, document->categories().size(), document->users().size(),
                document->tags().size(), document->commentsArray().size(),
                static_cast<long long>(xml.size()));
    std::fflush(stdout);
    // Saved before the checks, so the file is still there to look at when one of them fails.
    if (!options.savePrefix.isEmpty()) {
        QFile file(options.savePrefix + QStringLiteral("-%1.plist").arg(tasks));
        if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size())
            fail("cannot write " + file.fileName().toStdString());
    }

    // The checks come first so that no figure is printed for bytes that do not round-trip.
    const std::optional<QVariantMap> decoded = PropertyListCoder::dictionnaryFromXMLData(xml);
    if (!decoded)
        fail("our decoder rejected our own bytes");
    const QVariantMap expected = canonical(dictionary).toMap();
    // The comparison itself is cheap to state but says nothing about where; the walk for the first
    // difference runs only on failure.
    if (*decoded != expected) {
        const auto where = firstDifference(*decoded, expected, QStringLiteral("document"));
        fail("decoded dictionary differs from the encoded one at " +
             where.value_or(QStringLiteral("?")).toStdString());
    }
    // libplist takes the length as 32 bits, so above 4,294,967,295 bytes the casts below would
    // wrap and it would see a shorter document.
    if (xml.size() > qsizetype(std::numeric_limits<uint32_t>::max()))
        fail("document too large for libplist");
    // This tree serves twice: it proves that libplist reads our bytes, and it is the input of the
    // libplist encode runs, so it is freed after them.
    plist_t tree = nullptr;
    plist_from_xml(xml.constData(), uint32_t(xml.size()), &tree);
    // Compares the kind of the root and its number of keys, not the values beneath.
    if (!tree || plist_get_node_type(tree) != PLIST_DICT ||
        plist_dict_get_size(tree) != uint32_t(decoded->size()))
        fail("libplist could not decode our bytes into the same top-level dictionary");

    // Profiling leaves here, after the checks but before the other phases, and frees the tree on
    // its own path.
    if (!options.only.isEmpty()) {
        runOnly(options, dictionary, xml, *decoded);
        plist_free(tree);
        return row;
    }

    row.oursDecode = measure(options, oursDecode(xml));
    report("ours decode", xml.size(), row.oursDecode);

    row.oursEncode = measure(options, oursEncode(dictionary));
    report("ours encode", xml.size(), row.oursEncode);

    row.oursModel = measure(options, oursModel(*decoded, qsizetype(document->tasks().size())));
    report("ours model", xml.size(), row.oursModel);

    row.libplistDecode = measure(options, [&] {
        // A fresh root for each run, freed after the clock is read so that libplist's clean-up is
        // not charged to its decoding.
        plist_t root = nullptr;
        const auto start = Clock::now();
        plist_from_xml(xml.constData(), uint32_t(xml.size()), &root);
        const double elapsed = secondsBetween(start, Clock::now());
        if (!root)
            fail("libplist could not decode our bytes");
        plist_free(root);
        return elapsed;
    });
    report("libplist decode", xml.size(), row.libplistDecode);

    row.libplistEncode = measure(options, [&] {
        // The buffer that plist_to_xml allocates is ours to free, which also happens after the
        // clock is read.
        char* out = nullptr;
        uint32_t length = 0;
        const auto start = Clock::now();
        plist_to_xml(tree, &out, &length);
        const double elapsed = secondsBetween(start, Clock::now());
        if (!out)
            fail("libplist could not encode its own tree");
        // Each run encodes the same tree, so overwriting the length loses nothing.
        row.libplistEncodedBytes = length;
        free(out);
        return elapsed;
    });
    report("libplist encode", xml.size(), row.libplistEncode);
    plist_free(tree);

    // Runs last and is optional: without Python the row keeps its other figures and the reason is
    // printed.
    if (options.python) {
        QString why;
        row.plistlib = runPlistlib(options, xml, &why);
        if (row.plistlib) {
            report("plistlib decode", xml.size(), row.plistlib->decode);
            report("plistlib encode", xml.size(), row.plistlib->encode);
        } else {
            std::printf("  plistlib: skipped, %s\n", qPrintable(why));
        }
    }
    // This is a high-water mark that does not fall, so the figure for a later size includes the
    // peaks of the sizes before it.
    std::printf("  peak RSS (VmHWM) so far: %s\n\n", qPrintable(statusLine("VmHWM")));
    return row;
}

std::string formatted(const char* format, double value)
{
    // Room for 31 characters; snprintf cuts a longer number instead of writing past the end.
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string rateCell(qsizetype bytes, const std::optional<Timing>& timing)
{
    return timing ? formatted("%.1f", megabytesPerSecond(bytes, *timing)) : "n/a";
}

// How many times faster ours is: their time over ours.
std::optional<double> speedup(const Timing& ours, const std::optional<Timing>& theirs)
{
    // No ratio without their figure, nor when our time is 0, which would divide by zero.
    if (!theirs || ours.seconds <= 0)
        return std::nullopt;
    // Ours at 0.010 s against theirs at 0.025 s gives 2.5, printed as 2.50x.
    return theirs->seconds / ours.seconds;
}

std::string ratioCell(const Timing& ours, const std::optional<Timing>& theirs)
{
    const auto ratio = speedup(ours, theirs);
    return ratio ? formatted("%.2fx", *ratio) : "n/a";
}

std::string goalCell(const Timing& ours, const Timing& theirs)
{
    // Exactly 2 counts as met. A ratio that cannot be formed counts as 0, and so as not met.
    return speedup(ours, theirs).value_or(0) >= 2 ? "met" : "NOT met";
}

void printTable(const std::vector<Row>& rows)
{
    // Prints one table line: a label padded to 34 characters, then a 14-character cell for each
    // size. The cell function turns a row into text, so each line below states just its own
    // formula.
    const auto line = [&](const char* label, const auto& cell) {
        std::printf("%-34s", label);
        for (const Row& row : rows)
            std::printf("%14s", cell(row).c_str());
        std::printf("\n");
    };
    // Carries a missing plistlib result on as a missing timing, which rateCell and ratioCell turn
    // into n/a.
    const auto plistlibDecode = [](const Row& r) -> std::optional<Timing> {
        return r.plistlib ? std::optional(r.plistlib->decode) : std::nullopt;
    };
    const auto plistlibEncode = [](const Row& r) -> std::optional<Timing> {
        return r.plistlib ? std::optional(r.plistlib->encode) : std::nullopt;
    };

    std::printf("Throughput in MB/s, MB = 10^6 bytes of our XML; ratios are ours/theirs "
                "(above 1 = ours faster)\n");
    line("", [](const Row& r) { return "N=" + std::to_string(r.tasks); });
    line("XML size (MB)", [](const Row& r) { return formatted("%.3f", double(r.xmlBytes) / 1e6); });
    line("ours decode    bytes -> dict",
         [](const Row& r) { return rateCell(r.xmlBytes, r.oursDecode); });
    line("ours encode    dict -> bytes",
         [](const Row& r) { return rateCell(r.xmlBytes, r.oursEncode); });
    line("ours model     dict -> objects",
         [](const Row& r) { return rateCell(r.xmlBytes, r.oursModel); });
    line("libplist decode", [](const Row& r) { return rateCell(r.xmlBytes, r.libplistDecode); });
    line("libplist encode", [](const Row& r) { return rateCell(r.xmlBytes, r.libplistEncode); });
    line("plistlib decode", [&](const Row& r) { return rateCell(r.xmlBytes, plistlibDecode(r)); });
    line("plistlib encode", [&](const Row& r) { return rateCell(r.xmlBytes, plistlibEncode(r)); });
    line("decode ours/libplist",
         [](const Row& r) { return ratioCell(r.oursDecode, r.libplistDecode); });
    line("encode ours/libplist",
         [](const Row& r) { return ratioCell(r.oursEncode, r.libplistEncode); });
    line("decode ours/plistlib",
         [&](const Row& r) { return ratioCell(r.oursDecode, plistlibDecode(r)); });
    line("encode ours/plistlib",
         [&](const Row& r) { return ratioCell(r.oursEncode, plistlibEncode(r)); });
    line("goal: decode >= 2x libplist",
         [](const Row& r) { return goalCell(r.oursDecode, r.libplistDecode); });
    line("goal: encode >= 2x libplist",
         [](const Row& r) { return goalCell(r.oursEncode, r.libplistEncode); });
    // The libraries may lay out the same document differently; these last two lines show how far
    // their output size is from ours.
    line("libplist output (MB)",
         [](const Row& r) { return formatted("%.3f", double(r.libplistEncodedBytes) / 1e6); });
    line("plistlib output (MB)", [](const Row& r) {
        return r.plistlib ? formatted("%.3f", double(r.plistlib->encodedBytes) / 1e6) : "n/a";
    });
}

// Goes to stderr, apart from the figures on stdout. The caller picks the exit status: 0 when help
// was asked for, 2 after a bad argument.
void usage()
{
    std::fprintf(stderr,
                 "usage: zelto_bench_plist [options] [N ...]   (default N: 1000 10000)\n"
                 "  --min-runs R         at least R timed runs per figure (default 5)\n"
                 "  --min-seconds S      at least S seconds of timed work (default 0.5)\n"
                 "  --no-python          skip plistlib\n"
                 "  --plistlib-script P  path of plistlib_bench.py\n"
                 "  --save-xml PREFIX    also write each document to PREFIX-N.plist\n"
                 "  --only PHASE         time only our decode, encode or model (profiling)\n");
}

Options parseOptions(const QStringList& arguments)
{
    Options options;
    // Starts at 1 to pass over the program name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Takes the next argument as the flag's value and moves the index on, so the loop does not
        // read it again as a task count. A flag at the very end has no value and ends the program.
        const auto value = [&]() -> QString {
            if (i + 1 >= arguments.size()) {
                usage();
                std::exit(2);
            }
            return arguments[++i];
        };
        // Stays true for flags that need no parsing; the number conversions clear it on bad text.
        bool ok = true;
        if (argument == u"--min-runs")
            options.minRuns = value().toInt(&ok);
        else if (argument == u"--min-seconds")
            options.minSeconds = value().toDouble(&ok);
        else if (argument == u"--no-python")
            options.python = false;
        else if (argument == u"--plistlib-script")
            options.script = value();
        else if (argument == u"--save-xml")
            options.savePrefix = value();
        else if (argument == u"--only") {
            options.only = value();
            // An unknown phase must be refused here, as runOnly would take it for the model phase.
            ok = options.only == u"decode" || options.only == u"encode" || options.only == u"model";
        } else if (argument == u"--help" || argument == u"-h") {
            usage();
            std::exit(0);
        } else {
            // Anything else has to be a task count: 5000 is accepted, while 0, -3, abc and a
            // misspelt flag all end as bad arguments below.
            const int tasks = argument.toInt(&ok);
            ok = ok && tasks > 0;
            options.sizes.push_back(tasks);
        }
        // Checked after each argument, so the message names the flag at fault. At least one run is
        // required because the median needs a time to work on.
        if (!ok || options.minRuns < 1 || options.minSeconds < 0) {
            std::fprintf(stderr, "bad argument: %s\n", qPrintable(argument));
            usage();
            std::exit(2);
        }
    }
    // Applied after the loop, so that sizes given by the user replace the defaults instead of
    // adding to them.
    if (options.sizes.empty())
        options.sizes = {1000, 10000};
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    // The model reads category titles through Qt's translation, which wants an application.
    QCoreApplication application(argc, argv);
    const Options options = parseOptions(QCoreApplication::arguments());

    std::printf("zelto_bench_plist: Qt %s, libplist %s, build %s\n", qVersion(),
                ZELTO_LIBPLIST_VERSION, ZELTO_BENCH_BUILD_TYPE);
    // Warns and goes on, since a slower build still serves to try the bench out.
    if (std::strcmp(ZELTO_BENCH_BUILD_TYPE, "Release") != 0)
        std::printf("warning: not a Release build, figures are not representative\n");
    std::printf("each figure: median of >= %d runs and >= %.2f s of timed work, after one "
                "warm-up run\n\n",
                options.minRuns, options.minSeconds);
    // Puts the heading out before the first document is generated, which can take a while.
    std::fflush(stdout);

    std::vector<Row> rows;
    // Sizes run one after another in this process, and a size given twice is measured twice.
    for (int tasks : options.sizes)
        rows.push_back(benchSize(options, tasks));
    // With a single phase the rows hold no timings, and the table would be full of zeros.
    if (options.only.isEmpty())
        printTable(rows);

    // Covers the whole run, including the memory used by libplist and by our own checks, not just
    // our coder.
    std::printf("\npeak RSS (VmHWM) of this process: %s\n", qPrintable(statusLine("VmHWM")));
    for (const Row& row : rows) {
        // Rows without plistlib figures are passed over, so nothing is printed here after
        // --no-python.
        if (row.plistlib)
            std::printf("peak RSS of the plistlib process (Python %s) at N=%d: %lld kB\n",
                        qPrintable(row.plistlib->version), row.tasks,
                        static_cast<long long>(row.plistlib->peakRssKiB));
    }
    return 0;
}
