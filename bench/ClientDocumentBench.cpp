// The client's document work, beside the decoding under it, measured in the same run: applying
// received UpdateTask commands to a local copy through ReceivedCommandApplier, building the
// local copy from a login reply, and the window's main thread after commands another member
// sends (WindowCommandsBench).
//
//   zelto_bench_client_document [--tasks N]     N tasks (default 10000)

#include "BenchTiming.h"
#include "DocumentGenerator.h"
#include "PaintTimedApplication.h"
#include "PropertyListCoder.h"
#include "ProtocolConstants.h"
#include "ProtocolMessages.h"
#include "ReceivedCommandApplier.h"
#include "ServerLog.h"
#include "SilentLog.h"
#include "User.h"
#include "WindowCommandsBench.h"
#include "ZeltoDocument.h"

#include <QElapsedTimer>
#include <QLoggingCategory>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace BenchTiming;

namespace {

constexpr int kDefaultTaskCount = 10000;
constexpr int kRuns = 5;
constexpr double kCommandsPerSecondGoal = 20000;
constexpr double kBuildGoal = 2;
// Another member's client, so that each command also makes its activity line.
const QString kSenderID = QStringLiteral("sender@example.com_7");
const QString kOwnID = QStringLiteral("reader@example.com_8");

// The median over kRuns of the timed work, each run after an untimed setup.
double medianMillis(const std::function<void()>& setup, const std::function<bool()>& work,
                    bool* failed)
{
    // Each run is timed even when its work fails. The flag is only ever set, never cleared, so one
    // variable can gather the failures of several measurements.
    std::vector<double> millis;
    for (int i = 0; i < kRuns; ++i) {
        setup();
        QElapsedTimer clock;
        clock.start();
        if (!work())
            *failed = true;
        millis.push_back(millisSince(clock));
    }
    return median(millis);
}

// What the server sends on after an update: {"task", "userName", "userID"} with the merged
// task's form.
std::vector<QVariantMap> updateCommands(const ZeltoDocument& document, const QString& userName)
{
    // One command per task, in document order. The title gets a suffix that allRetitled() looks
    // for afterwards, so an update that was reported but not carried out still shows.
    std::vector<QVariantMap> commands;
    commands.reserve(document.tasks().size());
    for (const std::unique_ptr<ZeltoTask>& task : document.tasks()) {
        QVariantMap form = task->toDictionnary();
        form.insert(QStringLiteral("title"), task->title() + QStringLiteral(" (revised)"));
        const QVariantMap object{{QStringLiteral("task"), form},
                                 {QStringLiteral("userName"), userName},
                                 {QStringLiteral("userID"), kSenderID}};
        commands.push_back(makeUserCommand(kZDZeltoProtocol_UpdateTask, object));
    }
    return commands;
}

// Looks at the document itself rather than at what the applier reported. An empty document passes,
// which the lower limit of 100 tasks in main() keeps from mattering.
bool allRetitled(const ZeltoDocument& document)
{
    for (const std::unique_ptr<ZeltoTask>& task : document.tasks()) {
        if (!task->title().endsWith(QStringLiteral(" (revised)")))
            return false;
    }
    return true;
}

// Has the keys of a login answer, but the benchmark reads back only "document"; the rest is there
// to be decoded along with it.
QVariantMap loginReply(const ZeltoDocument& document)
{
    User account;
    account.setName(QStringLiteral("Reader"));
    account.setEmail(QStringLiteral("reader@example.com"));
    QVariantMap reply = makeErrorReply(kZDProtocolNoError);
    reply.insert(QStringLiteral("user"), account.toDictionnaryWithPassword(false));
    reply.insert(QStringLiteral("userID"), kOwnID);
    reply.insert(QStringLiteral("document"), document.toDictionnary());
    // A few hundred bytes beside the 16 MiB document: its keys do not matter here.
    reply.insert(QStringLiteral("ftpInfo"),
                 QVariantMap{{QStringLiteral("enableDocumentFiles"), false},
                             {QStringLiteral("useVUZOFtpServer"), true}});
    return reply;
}

// Only prints. A missed goal does not set `failed` in main(), which stands for work that went
// wrong and decides the exit code.
void printGoal(const char* what, bool met)
{
    std::printf("goal: %s: %s\n", what, met ? "met" : "NOT met");
}

} // namespace

int main(int argc, char** argv)
{
    // The sidebar and the list are drawn offscreen unless a display is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Must come after the platform variable is set, because Qt picks its platform plugin while the
    // application object is built.
    PaintTimedApplication app(argc, argv);
    // Line buffering brings out each result as it is ready, even when the output goes to a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Debug and info messages are switched off so that the cost of logging them does not enter the
    // timings.
    QLoggingCategory::setFilterRules(QStringLiteral("zelto.*.debug=false\nzelto.*.info=false"));
    SilentLog silent;
    ServerLog::setReceiver(&silent);
    int taskCount = kDefaultTaskCount;
    const QStringList arguments = app.arguments();
    // Without a value after --tasks the default stays. A value that is no number becomes 0 in
    // toInt() and is turned away by the check below, as 99 would be.
    const qsizetype at = arguments.indexOf(QStringLiteral("--tasks"));
    if (at >= 0 && at + 1 < arguments.size())
        taskCount = arguments[at + 1].toInt();
    if (taskCount < 100) {
        std::fprintf(stderr, "usage: zelto_bench_client_document [--tasks N], N at least 100\n");
        return 2;
    }
    std::printf("zelto_bench_client_document: %d tasks (light shape), median of %d runs\n\n",
                taskCount, kRuns);

    // The source is never changed by the runs here: they work on copies made from its dictionary
    // form, and the window benchmark at the end gets it as generated.
    const std::unique_ptr<ZeltoDocument> source =
        DocumentGenerator().generate(taskCount, DocumentGenerator::TaskShape::light());
    const QVariantMap sourceForm = source->toDictionnary();
    const QString userName = source->users().front()->name();
    bool failed = false;

    // ---- Received commands --------------------------------------------------------------
    const std::vector<QVariantMap> commands = updateCommands(*source, userName);
    // Encoded ahead of the measurements, so that only decoding is timed. A command that cannot be
    // encoded leaves an empty body, which then fails to decode and sets `failed`.
    std::vector<QByteArray> bodies;
    bodies.reserve(commands.size());
    qsizetype bodyBytes = 0;
    for (const QVariantMap& command : commands) {
        bodies.push_back(PropertyListCoder::serializeToXMLData(command).value_or(QByteArray()));
        bodyBytes += bodies.back().size();
    }
    const ReceivedCommandContext context{.userID = kOwnID};
    std::unique_ptr<ZeltoDocument> local;
    // Runs as the untimed setup. Every run needs a new copy, since the one before has already
    // taken on the revised titles; freeing the old copy also falls outside the time.
    const auto freshCopy = [&] {
        local = ZeltoDocument::initFromDictionnary(sourceForm);
    };

    const double applyMs = medianMillis(
        freshCopy,
        [&] {
            ReceivedCommandApplier applier(*local);
            int changed = 0;
            // A run succeeds only if every command reports an updated task: with 10000 commands,
            // 9999 updates make it a failure.
            for (const QVariantMap& command : commands)
                changed += applier.apply(command, context).taskDidUpdate ? 1 : 0;
            return changed == int(commands.size());
        },
        &failed);
    // `local` is still the copy of the last run, so the titles are checked on that one. This has
    // to happen before the next measurement replaces it.
    failed = failed || !allRetitled(*local);
    const double decodeApplyMs = medianMillis(
        freshCopy,
        [&] {
            ReceivedCommandApplier applier(*local);
            int changed = 0;
            // Decodes and applies one body at a time, as they would come in, instead of decoding
            // them all first. A body that does not decode is not counted and so fails the run.
            for (const QByteArray& body : bodies) {
                const std::optional<QVariantMap> command =
                    PropertyListCoder::dictionnaryFromXMLData(body);
                if (command && applier.apply(*command, context).taskDidUpdate)
                    ++changed;
            }
            return changed == int(bodies.size());
        },
        &failed);
    failed = failed || !allRetitled(*local);
    // The same bodies without applying them; setting this beside the figure above shows what
    // applying adds.
    const double decodeCommandsMs =
        medianMillis([] {},
                     [&] {
                         int decoded = 0;
                         for (const QByteArray& body : bodies)
                             decoded += PropertyListCoder::dictionnaryFromXMLData(body) ? 1 : 0;
                         return decoded == int(bodies.size());
                     },
                     &failed);
    const double taskFormsMs = medianMillis(
        [] {},
        [&] {
            // The least an update needs: building a task from the form it carries. The lookups of
            // "object" and "task" are timed too, and the built task is dropped at once.
            for (const QVariantMap& command : commands) {
                const QVariantMap object = command.value(QStringLiteral("object")).toMap();
                if (!ZeltoTask::initFromDictionnary(object.value(QStringLiteral("task")).toMap()))
                    return false;
            }
            return true;
        },
        &failed);

    // Kept as a double so that the divisions below do not cut off. 10000 commands in 250 ms are
    // 40000 per second or 25 us each; the goal of 20000 per second allows them 500 ms.
    const double count = double(commands.size());
    const double perSecond = count / (applyMs / 1000);
    const double decodedPerSecond = count / (decodeApplyMs / 1000);
    std::printf("UpdateTask received, %d commands, bodies %.2f MiB (%.0f bytes each)\n",
                int(commands.size()), mebibytes(bodyBytes), double(bodyBytes) / count);
    std::printf(
        "  apply (dictionaries ready)            %8.1f ms  %9.0f commands/s  %6.2f us each\n",
        applyMs, perSecond, applyMs * 1000 / count);
    std::printf(
        "  decode body + apply                   %8.1f ms  %9.0f commands/s  %6.2f us each\n",
        decodeApplyMs, decodedPerSecond, decodeApplyMs * 1000 / count);
    std::printf("  reference: decode the bodies alone    %8.1f ms  %9.0f commands/s\n",
                decodeCommandsMs, count / (decodeCommandsMs / 1000));
    std::printf("  reference: ZeltoTask from each form   %8.1f ms  %9.0f commands/s\n", taskFormsMs,
                count / (taskFormsMs / 1000));
    std::printf("  apply / ZeltoTask from each form      x%.2f\n", applyMs / taskFormsMs);
    std::printf("  decode + apply / decode alone         x%.2f\n\n",
                decodeApplyMs / decodeCommandsMs);

    // ---- Login reply --------------------------------------------------------------------
    const QByteArray replyBytes =
        PropertyListCoder::serializeToXMLData(loginReply(*source)).value_or(QByteArray());
    std::unique_ptr<ZeltoDocument> built;
    // The setup frees the document of the run before, so that its destruction is not timed. The
    // decoded dictionary, however, is released inside the work and counts.
    const double buildMs =
        medianMillis([&] { built.reset(); },
                     [&] {
                         const std::optional<QVariantMap> reply =
                             PropertyListCoder::dictionnaryFromXMLData(replyBytes);
                         if (!reply)
                             return false;
                         built = ZeltoDocument::initFromDictionnary(
                             reply->value(QStringLiteral("document")).toMap());
                         // The number of tasks is compared as well, so a document that was built
                         // but came out short fails the run.
                         return built && int(built->tasks().size()) == taskCount;
                     },
                     &failed);
    // Frees the last document, so that the reference does not run with a whole built copy still
    // held in memory.
    built.reset();
    const double decodeReplyMs = medianMillis(
        [] {}, [&] { return PropertyListCoder::dictionnaryFromXMLData(replyBytes).has_value(); },
        &failed);
    const double ratio = buildMs / decodeReplyMs;
    std::printf("Login reply, %.2f MiB\n", mebibytes(replyBytes.size()));
    std::printf("  decode + initFromDictionnary          %8.1f ms\n", buildMs);
    std::printf("  reference: decode the bytes alone     %8.1f ms\n", decodeReplyMs);
    // The time of initFromDictionnary is the difference of two medians, not a measurement of its
    // own: 300 ms to build and 180 ms to decode give x1.67 and 120 ms.
    std::printf("  build / decode alone                  x%.2f (initFromDictionnary %.1f ms)\n\n",
                ratio, buildMs - decodeReplyMs);

    // The string made here lives until the whole call is over, so the pointer from qPrintable()
    // stays valid inside printGoal().
    printGoal(qPrintable(QStringLiteral("building the document within %1x of decoding alone: x%2")
                             .arg(kBuildGoal)
                             .arg(ratio, 0, 'f', 2)),
              ratio <= kBuildGoal);
    // The goal is judged on applying alone; the rate with decoding is only shown beside it.
    printGoal(
        qPrintable(QStringLiteral("at least %1 commands/s applied: %2 (decoding included: %3)")
                       .arg(kCommandsPerSecondGoal)
                       .arg(perSecond, 0, 'f', 0)
                       .arg(decodedPerSecond, 0, 'f', 0)),
        perSecond >= kCommandsPerSecondGoal);
    std::printf("\n");
    // The call stands left of the || on purpose: the other way round, an earlier failure would
    // skip the window benchmark.
    failed = !runWindowCommandsBench(*source) || failed;
    if (failed) {
        std::printf("FAILED: a command was not applied or a reply did not decode\n");
        return 1;
    }
    return 0;
}
