/*
 * Times downloads through FileDownloadOperation against the curl program, one URL scheme after
 * another. main() makes one random content and one temporary folder, and measure() handles a
 * scheme: it starts the matching test peer, puts the content where that peer serves it, sets up
 * login and host key, checks one download of each kind by SHA-256, then times both in turn.
 * curlCallFor() turns the same URL and peer into a command line for curlOnce(). A scheme that
 * cannot be measured comes back with its reason in Row::skipped, which main() prints before it
 * goes on.
 */
#include "BenchTiming.h"
#include "FileDownloadOperation.h"
#include "PeerProcess.h"
#include "SshPeer.h"
#include "StorageTransferDelegate.h"
#include "TestPeer.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <condition_variable>
#include <cstdio>
#include <mutex>

// A 10 MiB document downloaded over each scheme from the test peers on 127.0.0.1, beside the
// curl program fetching the same file from the same peer in the same run. Prints figures only.

namespace {

constexpr qsizetype kSize = 10 * 1024 * 1024;
constexpr int kRuns = 7;

// Filled in 32-bit words, so size must be a multiple of 4, or the last size % 4 bytes stay
// uninitialised. kSize gives 10485760 / 4 = 2621440 words.
QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    auto* words = reinterpret_cast<quint32*>(bytes.data());
    QRandomGenerator::global()->fillRange(words, size_t(size) / sizeof(quint32));
    return bytes;
}

// Empty when the file cannot be opened. That never equals a 32-byte digest, so a missing download
// counts as a differing one.
QByteArray sha256Of(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

// One download through the download operation; false when it failed.
bool downloadOnce(RemoteFileManager& manager, const QUrl& url, const QString& target)
{
    // The callback refers to these locals, so this function must not return before the callback
    // has run.
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::optional<TransferError> outcome;
    FileDownloadOperation::downloadContentsFromURL(manager, url, target, true, 0, {},
                                                   [&](std::optional<TransferError> error) {
                                                       // Held through notify_all(): the waiter cannot
                                                       // return and destroy the condition variable while it
                                                       // is still being notified.
                                                       std::lock_guard lock(mutex);
                                                       outcome = std::move(error);
                                                       finished = true;
                                                       done.notify_all();
                                                   });
    std::unique_lock lock(mutex);
    // The flag covers a callback that ran before this wait began, and wakeups without a
    // notification.
    done.wait(lock, [&] { return finished; });
    if (outcome)
        std::fprintf(stderr, "download failed: %s\n", qPrintable(outcome->description));
    return !outcome;
}

// The curl program's options for the same file; the login goes in its config on stdin.
struct CurlCall
{
    QStringList arguments;
    QByteArray config;
};

// Backslashes are doubled first; the other order would also double those just put before the
// quotes. The text a"b\c becomes "a\"b\\c".
QString quotedForCurl(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A null peer means the file scheme: no login, certificate or host key is added, and config stays
// empty.
CurlCall curlCallFor(const std::string& scheme, const TestPeer* peer, const QUrl& url,
                     const QString& target)
{
    CurlCall call;
    // The URL ends up among the process arguments, so the login is taken out of it and travels in
    // config instead.
    QUrl bare = url.adjusted(QUrl::RemoveUserInfo);
    // curl has no ftpes scheme: explicit TLS is a plain ftp URL with TLS required, so a refused
    // upgrade fails instead of going on unencrypted.
    if (scheme == "ftpes") {
        bare.setScheme(QStringLiteral("ftp"));
        call.arguments << QStringLiteral("--ssl-reqd");
    }
    // Holds for ftpes and ftps. The two options set the lowest and the highest version, so the
    // session is TLS 1.2 exactly.
    if (scheme.starts_with("ftp") && scheme != "ftp")
        call.arguments << QStringLiteral("--tlsv1.2") << QStringLiteral("--tls-max")
                       << QStringLiteral("1.2");
    if (peer) {
        const Credential login = peer->credential();
        call.config =
            (QStringLiteral("user = ") +
             quotedForCurl(login.user + QLatin1Char(':') + login.password) + QLatin1Char('\n'))
                .toUtf8();
        if (!peer->caPath().isEmpty())
            call.arguments << QStringLiteral("--cacert") << peer->caPath();
        // curl wants the bare Base64 hash, so the first seven characters, the length of "SHA256:",
        // are cut off.
        if (const auto* ssh = dynamic_cast<const SshPeer*>(peer))
            call.arguments << QStringLiteral("--hostpubsha256")
                           << SshPeer::fingerprintOf(ssh->publicKeyLine()).mid(7);
    }
    // A config of "-" is read from stdin. With -sS there is no progress meter, but errors still
    // reach stderr, where curlOnce() picks them up.
    call.arguments << QStringLiteral("-sS") << QStringLiteral("--config") << QStringLiteral("-")
                   << QStringLiteral("-o") << target << QString::fromUtf8(bare.toEncoded());
    return call;
}

bool curlOnce(const CurlCall& call)
{
    QProcess curl;
    curl.start(QStringLiteral("curl"), call.arguments);
    if (!curl.waitForStarted())
        return false;
    curl.write(call.config);
    // curl reads its config up to the end of stdin. Left open, it would keep curl waiting, and the
    // wait below has no time limit.
    curl.closeWriteChannel();
    curl.waitForFinished(-1);
    if (curl.exitCode() != 0)
        std::fprintf(stderr, "curl failed: %s\n", curl.readAllStandardError().constData());
    // A crashed process has no meaningful exit code, so the exit status is tested as well.
    return curl.exitStatus() == QProcess::NormalExit && curl.exitCode() == 0;
}

// Median times in milliseconds; they count only while skipped is empty.
struct Row
{
    std::string scheme;
    double ours = 0;
    double curl = 0;
    QString skipped;
};

Row measure(const std::string& scheme, const QByteArray& content, QTemporaryDir& work)
{
    Row row;
    row.scheme = scheme;
    std::unique_ptr<TestPeer> peer;
    QUrl url;
    RemoteFileOptions options;
    options.knownHostsPath = work.filePath(QStringLiteral("known_hosts"));
    // The folder is shared by all schemes, so host keys left by an earlier peer must go before
    // this one is set up.
    QFile::remove(options.knownHostsPath);
    if (scheme == "file") {
        const QString source = work.filePath(QStringLiteral("source.bin"));
        QFile file(source);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        url = QUrl::fromLocalFile(source);
    } else {
        peer = TestPeer::forScheme(scheme);
        if (const auto reason = peer->start()) {
            row.skipped = *reason;
            return row;
        }
        options.caBundlePath = peer->caPath();
        const QString relative = peer->scratchFolder() + QStringLiteral("/bench.bin");
        const QString disk = peer->diskPath(relative);
        QFile file(disk);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
            row.skipped = QStringLiteral("cannot write ") + disk;
            return row;
        }
        // Closing flushes the buffered bytes to the file before the peer is asked for it.
        file.close();
        // Read permission for group and others lets a server process under another account serve
        // the file.
        QFile::setPermissions(disk, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                        QFile::ReadOther);
        url = RemoteFileManager::urlWithPath(relative, peer->serverUrl());
        if (const auto* ssh = dynamic_cast<const SshPeer*>(peer.get())) {
            // The brackets and port are the known_hosts form for a host on a port of its own. The
            // file is closed at the end of this block, before the manager is made with its path.
            QFile knownHosts(options.knownHostsPath);
            knownHosts.open(QIODevice::WriteOnly);
            knownHosts.write(QStringLiteral("[127.0.0.1]:%1 %2\n")
                                 .arg(ssh->port())
                                 .arg(ssh->publicKeyLine())
                                 .toUtf8());
        }
    }

    const Credential login = peer ? peer->credential() : Credential();
    // Declared after the peer and before the manager, so the manager goes first, then the delegate
    // it points to, and the peer last.
    StorageTransferDelegate delegate(nullptr, [login] { return login; });
    RemoteFileManager manager(options);
    manager.setDelegate(&delegate);
    const QString ours = work.filePath(QStringLiteral("ours.bin"));
    const QString theirs = work.filePath(QStringLiteral("curl.bin"));
    const CurlCall call = curlCallFor(scheme, peer.get(), url, theirs);
    const QByteArray expected = QCryptographicHash::hash(content, QCryptographicHash::Sha256);

    // One of each first, checked, so that neither pays for a cold cache alone.
    if (!downloadOnce(manager, url, ours) || sha256Of(ours) != expected) {
        row.skipped = QStringLiteral("the download failed or differs");
        return row;
    }
    if (!curlOnce(call) || sha256Of(theirs) != expected) {
        row.skipped = QStringLiteral("curl failed or its file differs");
        return row;
    }
    std::vector<double> oursMillis;
    std::vector<double> curlMillis;
    // The two alternate within each run, so a change in the machine's load falls on both and not
    // on one series.
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer clock;
        clock.start();
        downloadOnce(manager, url, ours);
        oursMillis.push_back(BenchTiming::millisSince(clock));
        clock.restart();
        curlOnce(call);
        curlMillis.push_back(BenchTiming::millisSince(clock));
    }
    row.ours = BenchTiming::median(oursMillis);
    row.curl = BenchTiming::median(curlMillis);
    return row;
}

} // namespace

int main(int argc, char** argv)
{
    // Needed before QProcess and the other Qt classes that rely on an application object.
    QCoreApplication app(argc, argv);
    if (QStandardPaths::findExecutable(QStringLiteral("curl")).isEmpty()) {
        std::fprintf(stderr, "the curl program is missing (Debian: curl)\n");
        return 1;
    }
    QLoggingCategory::setFilterRules(QStringLiteral("zelto.*.debug=false"));
    const QByteArray content = randomBytes(kSize);
    QTemporaryDir work;
    std::printf("10 MiB download, median of %d runs after one checked run of each; curl is the "
                "curl program (its start included) fetching the same file from the same peer\n\n",
                kRuns);
    std::printf("%-8s %10s %10s %10s %10s %7s  %s\n", "scheme", "ours ms", "ours MB/s", "curl ms",
                "curl MB/s", "ratio", "within 1.2x");
    for (const char* scheme :
         {"ftp", "ftpes", "ftps", "sftp", "scp", "webdav", "webdavs", "file"}) {
        const Row row = measure(scheme, content, work);
        if (!row.skipped.isEmpty()) {
            std::printf("%-8s skipped: %s\n", scheme, qPrintable(row.skipped));
            continue;
        }
        // Decimal megabytes, 10.49 for kSize: a median of 100 ms prints as 104.9 MB/s.
        const double megabytes = double(kSize) / 1e6;
        // Below 1 means faster than curl. 110 ms against 100 ms gives 1.10 and "yes"; 130 ms gives
        // 1.30 and "no".
        const double ratio = row.ours / row.curl;
        std::printf("%-8s %10.1f %10.1f %10.1f %10.1f %7.2f  %s\n", scheme, row.ours,
                    megabytes / (row.ours / 1000), row.curl, megabytes / (row.curl / 1000), ratio,
                    ratio <= 1.2 ? "yes" : "no");
    }
    return 0;
}
