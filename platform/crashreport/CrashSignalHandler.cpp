/*
 * Catches fatal signals and writes a text report with the signal, time, pid and backtrace.
 * install() does the preparation that may allocate: it makes the folder, fills the static path
 * prefix and program name, and registers onFatalSignal(). At a crash that handler has
 * writeReport() build its text in stack buffers and write it with plain system calls, then raises
 * the signal again under its default action.
 */
#include "CrashSignalHandler.h"

#include "CrashReportLogging.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int kMaxFrames = 64;

// Filled at install; the handler only reads them.
char g_pathPrefix[PATH_MAX];
char g_program[256];
std::atomic<bool> g_installed{false};
// Never cleared, so a different fatal signal raised inside writeReport() also goes straight to the
// default action instead of starting a second report.
std::atomic_flag g_reporting = ATOMIC_FLAG_INIT;
// A stack of its own, so that a stack overflow can still be reported.
alignas(16) char g_alternateStack[64 * 1024];

const char* signalName(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGABRT:
        return "SIGABRT";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    default:
        return "unknown signal";
    }
}

// A fixed buffer filled with plain copies: no allocation, no locale, no stdio.
class ReportBuffer
{
public:
    // Text that does not fit is cut off silently; a crash report with a missing end is better than
    // a write past the buffer.
    void add(const char* text)
    {
        while (*text && m_size < sizeof(m_data))
            m_data[m_size++] = *text++;
    }
    // Digits come out lowest first and are then copied in reverse; zeros pad up to minDigits. For
    // 7 with minDigits 2, digits holds '7', '0' and the buffer receives "07". The 32 places
    // suffice for any 64-bit value in base 10 or 16.
    void addNumber(unsigned long long value, unsigned base = 10, int minDigits = 1)
    {
        char digits[32];
        int count = 0;
        do {
            digits[count++] = "0123456789abcdef"[value % base];
            value /= base;
        } while (value && count < 32);
        while (count < minDigits && count < 32)
            digits[count++] = '0';
        while (count > 0 && m_size < sizeof(m_data))
            m_data[m_size++] = digits[--count];
    }
    // Ends the text for calls that need a C string. The size stays the same, so more can be added
    // afterwards; in a full buffer the last character gives way to the terminator.
    const char* terminated()
    {
        m_data[m_size < sizeof(m_data) ? m_size : sizeof(m_data) - 1] = '\0';
        return m_data;
    }
    const char* data() const { return m_data; }
    size_t size() const { return m_size; }

private:
    char m_data[PATH_MAX + 1024];
    size_t m_size = 0;
};

// The UTC calendar date of a day count since 1970 (Howard Hinnant's civil_from_days).
void addUtcTime(ReportBuffer& buffer, long long seconds)
{
    // Rounds down for times before 1970 too: -1 second gives day -1 and second 86399 of it, that
    // is 23:59:59.
    const long long days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    const long long secondsOfDay = seconds - days * 86400;
    // Counts days from 1 March of year 0, so that a leap day is the last day of its year. An era
    // is 400 years, or 146097 days. For 2000-02-29, day 11016, z is 730484, era 4, dayOfEra
    // 146096, yearOfEra 399 and dayOfYear 365.
    const long long z = days + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long dayOfEra = z - era * 146097;
    const long long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March as 0. Continuing the example, mp is 11, day is 365 - 337 + 1 = 29
    // and month is 2; January and February belong to the next calendar year, so year is 399 + 1600
    // + 1 = 2000.
    const long long mp = (5 * dayOfYear + 2) / 153;
    const long long day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const long long month = mp < 10 ? mp + 3 : mp - 9;
    const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    buffer.addNumber(static_cast<unsigned long long>(year), 10, 4);
    buffer.add("-");
    buffer.addNumber(static_cast<unsigned long long>(month), 10, 2);
    buffer.add("-");
    buffer.addNumber(static_cast<unsigned long long>(day), 10, 2);
    buffer.add("T");
    buffer.addNumber(static_cast<unsigned long long>(secondsOfDay / 3600), 10, 2);
    buffer.add(":");
    buffer.addNumber(static_cast<unsigned long long>(secondsOfDay / 60 % 60), 10, 2);
    buffer.add(":");
    buffer.addNumber(static_cast<unsigned long long>(secondsOfDay % 60), 10, 2);
    buffer.add("Z");
}

// Continues after partial writes and interrupted calls; on any other error it gives up, leaving
// what was written so far.
void writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        data += written;
        size -= static_cast<size_t>(written);
    }
}

void writeReport(int signal, const siginfo_t* info)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const auto pid = static_cast<unsigned long long>(getpid());

    ReportBuffer path;
    path.add(g_pathPrefix);
    path.addNumber(static_cast<unsigned long long>(now.tv_sec));
    path.add("-");
    path.addNumber(pid);
    path.add(".crash");
    // O_EXCL never overwrites an existing report. When the open fails, fd is negative and only the
    // notice on stderr is written.
    const int fd = ::open(path.terminated(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);

    ReportBuffer header;
    header.add("Zelto crash report\nprogram: ");
    header.add(g_program);
    header.add("\nsignal: ");
    header.add(signalName(signal));
    header.add(" (");
    header.addNumber(static_cast<unsigned long long>(signal));
    header.add(")\n");
    // For these two signals si_addr is the memory address whose access failed.
    if (info && (signal == SIGSEGV || signal == SIGBUS)) {
        header.add("address: 0x");
        header.addNumber(reinterpret_cast<unsigned long long>(info->si_addr), 16);
        header.add("\n");
    }
    header.add("time: ");
    addUtcTime(header, now.tv_sec);
    header.add("\npid: ");
    header.addNumber(pid);
    header.add("\nbacktrace:\n");

    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    if (fd >= 0) {
        writeAll(fd, header.data(), header.size());
        // Writes the symbols straight to the descriptor, without the heap memory
        // backtrace_symbols() would need.
        backtrace_symbols_fd(frames, count, fd);
        fsync(fd);
        ::close(fd);
    }

    // A terminal or a service log sees the crash too.
    ReportBuffer notice;
    notice.add(g_program);
    notice.add(": fatal signal ");
    notice.add(signalName(signal));
    if (fd >= 0) {
        notice.add(", report written to ");
        notice.add(path.terminated());
    }
    notice.add("\n");
    writeAll(STDERR_FILENO, notice.data(), notice.size());
}

void onFatalSignal(int signal, siginfo_t* info, void*)
{
    const int savedErrno = errno;
    // A second thread crashing meanwhile dies without a report of its own.
    if (!g_reporting.test_and_set())
        writeReport(signal, info);
    // SA_RESETHAND put the default action back; the signal stays blocked until we return, then
    // kills the process with its own status.
    struct sigaction defaultAction
    {
    };
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    sigaction(signal, &defaultAction, nullptr);
    // Returning would repeat a faulting instruction, but not a signal sent by abort() or another
    // process, so it is raised explicitly.
    raise(signal);
    errno = savedErrno;
}

void copyString(char* target, size_t capacity, const QByteArray& source)
{
    const size_t length = std::min(capacity - 1, static_cast<size_t>(source.size()));
    std::memcpy(target, source.constData(), length);
    target[length] = '\0';
}

// Only characters that are safe in a file name.
QByteArray safeFileName(const QString& programName)
{
    QByteArray name = programName.toUtf8();
    // Works on UTF-8 bytes, so one accented letter can become two underscores: "é" gives "__".
    for (char& c : name) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!safe)
            c = '_';
    }
    return name.isEmpty() ? QByteArrayLiteral("zelto") : name.left(100);
}

} // namespace

bool CrashSignalHandler::install(const QString& reportsFolder, const QString& programName)
{
    // The flag is set only at the end, so an install that failed may be tried again.
    if (g_installed.load())
        return false;
    // An absolute path keeps reports in this folder even if the working directory changes later.
    const QString folder = QDir(reportsFolder).absolutePath();
    if (!QDir().mkpath(folder)) {
        qCWarning(lcCrashReport).noquote()
            << QStringLiteral("Could not make the crash report folder %1.").arg(folder);
        return false;
    }
    const QByteArray prefix = QFile::encodeName(folder) + '/' + safeFileName(programName) + '-';
    // Room for the time, the pid and the suffix.
    if (prefix.size() + 48 >= PATH_MAX)
        return false;
    // Both strings must be in place before the handlers are registered, as a signal may arrive
    // right after that.
    copyString(g_pathPrefix, sizeof(g_pathPrefix), prefix);
    copyString(g_program, sizeof(g_program), programName.toUtf8());

    // The first backtrace() loads libgcc's unwinder, which allocates: do it now, not in a crash.
    void* warmUp[1];
    backtrace(warmUp, 1);

    stack_t stack{};
    stack.ss_sp = g_alternateStack;
    stack.ss_size = sizeof(g_alternateStack);
    sigaltstack(&stack, nullptr);

    struct sigaction action
    {
    };
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int signal : kFatalSignals)
        sigaction(signal, &action, nullptr);
    g_installed.store(true);
    return true;
}

QString CrashSignalHandler::reportSuffix()
{
    // Must match the suffix written in writeReport(), or CrashReporter would not find the reports.
    return QStringLiteral(".crash");
}
