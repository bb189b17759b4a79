// The account store's costs: a login check, loading and saving users.xml, and logins checked
// on several threads at once, each beside the bare work underneath it measured in the same
// run (libsodium's verify on its own, the property-list coder on the same array, a plain
// unsynced write), so what the store adds shows as the difference.

#include "PasswordHasher.h"
#include "PropertyListCoder.h"
#include "UserManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

namespace {

// Median of `runs` timings of `work`, in milliseconds.
double medianMillis(int runs, const std::function<void()>& work)
{
    std::vector<double> millis;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        millis.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(millis.begin(), millis.end());
    // With 9 runs this is index 4, with 5 runs index 2; an even number takes the upper of the two
    // middle values. `runs` must be at least 1, or the vector is empty.
    return millis[millis.size() / 2];
}

// Takes the first line that begins with `key` and cuts off the key and the colon after it: "VmHWM:
// 5120 kB" gives "5120 kB". Where /proc cannot be read the answer is "?".
QString statusLine(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return QString::fromLatin1(line.mid(qstrlen(key) + 1).trimmed());
    return QStringLiteral("?");
}

// The accounts share one ready-made hash, since hashing a password for each of up to 1000 accounts
// would take far longer than the work to be measured.
QVariantList accountsWithHash(int count, const QString& hash)
{
    QVariantList list;
    for (int i = 0; i < count; ++i) {
        User user;
        user.setName(QStringLiteral("Member %1").arg(i));
        user.setEmail(QStringLiteral("member%1@example.org").arg(i));
        user.setPassword(hash);
        // The shift binds tighter than the |, and 1700000000 fits in the low 32 bits, so the
        // twenty keys stay distinct: task 1 gives 4294967296 + 1700000000 = 5994967296.
        for (int task = 0; task < 20; ++task)
            user.commentFlags().insert(quint64(task) << 32 | 1700000000u,
                                       QDateTime::fromSecsSinceEpoch(1700000000 + task, Qt::UTC));
        list.append(user.toDictionnaryWithPassword(true));
    }
    return list;
}

void benchLogin(const QString& folder, const QString& hash)
{
    const QString path = folder + QStringLiteral("/login-users.xml");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(*PropertyListCoder::serializeValueToXMLData(accountsWithHash(100, hash)));
    // Closing flushes the buffered bytes; the store opened on this path next could otherwise find
    // a short file.
    file.close();
    const UserManager store(path, folder + QStringLiteral("/none.storedata"));

    const QByteArray hashBytes = hash.toUtf8();
    const QByteArray typed = QByteArrayLiteral("correct horse");
    // The reference aborts on a mismatch, so a hash that does not fit the password cannot yield a
    // figure to compare with.
    const double bare = medianMillis(9, [&] {
        if (crypto_pwhash_str_verify(hashBytes.constData(), typed.constData(), typed.size()) != 0)
            std::abort();
    });
    const double login = medianMillis(9, [&] {
        store.acceptLogin(QStringLiteral("member42@example.org"), QStringLiteral("correct horse"));
    });
    const double unknown = medianMillis(
        9, [&] { store.acceptLogin(QStringLiteral("nobody@example.org"), QStringLiteral("x")); });
    std::printf("login check (Argon2id, interactive cost)\n");
    std::printf("  acceptLogin, right password     %8.2f ms\n", login);
    std::printf("  reference: crypto_pwhash_str_verify alone %8.2f ms\n", bare);
    std::printf("  acceptLogin, unknown e-mail     %8.3f ms\n\n", unknown);

    // Checks are bound by memory bandwidth (64 MiB each): how far they scale decides how many
    // the server runs at once.
    const unsigned most = std::max(2u, std::min(8u, std::thread::hardware_concurrency()));
    const int perThread = 4;
    // Steps by one up to 4 and doubles from there: 8 or more cores give 1, 2, 3, 4, 8, while 6
    // cores stop at 4. hardware_concurrency() may return 0, which the lower bound turns into 1 and
    // 2.
    for (unsigned threads = 1; threads <= most; threads = threads < 4 ? threads + 1 : threads * 2) {
        QElapsedTimer timer;
        timer.start();
        std::vector<std::thread> workers;
        // Each thread logs in as its own member, 7 at the highest, which is among the 100 accounts
        // written above. `t` is captured by value because the loop goes on changing it; `store` is
        // shared and outlives the threads, joined below.
        for (unsigned t = 0; t < threads; ++t)
            workers.emplace_back([&store, t] {
                for (int i = 0; i < perThread; ++i)
                    store.acceptLogin(QStringLiteral("member%1@example.org").arg(t),
                                      QStringLiteral("correct horse"));
            });
        for (std::thread& worker : workers)
            worker.join();
        // Starting and joining the threads counts in the time. 4 threads make 16 logins; in 0.4 s
        // that is 40 per second, and with a single login at 50 ms the factor is 40 * 50 / 1000 =
        // 2.00.
        const double perSecond = threads * perThread / (timer.nsecsElapsed() / 1e9);
        std::printf("logins on %u thread%s at once     %8.1f per second, x%.2f of one check at a "
                    "time, %u MiB of hashing memory\n",
                    threads, threads == 1 ? " " : "s", perSecond, perSecond * login / 1000.0,
                    threads * 64);
    }
    std::printf("  reference: one check after another %8.1f per second\n\n", 1000.0 / login);
}

void benchFile(const QString& folder, int count, const QString& hash)
{
    const QString path = folder + QStringLiteral("/users-%1.xml").arg(count);
    const QVariantList accounts = accountsWithHash(count, hash);
    const QByteArray bytes = *PropertyListCoder::serializeValueToXMLData(accounts);
    {
        // The inner block destroys the QFile, and so flushes and closes it, before a store reads
        // the path.
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }

    const double load = medianMillis(
        5, [&] { UserManager store(path, folder + QStringLiteral("/none.storedata")); });
    const double decode = medianMillis(
        5, [&] { PropertyListCoder::valueFromXMLData(bytes, PropertyListCoder::Limits{}); });

    UserManager store(path, folder + QStringLiteral("/none.storedata"));
    const double save = medianMillis(5, [&] { store.save(); });
    const QString plainPath = folder + QStringLiteral("/plain.xml");
    // Opening for writing truncates, so each run writes the whole file anew, and the QFile closes
    // inside the timed work.
    const double plain = medianMillis(5, [&] {
        const QByteArray out = *PropertyListCoder::serializeValueToXMLData(accounts);
        QFile file(plainPath);
        file.open(QIODevice::WriteOnly);
        file.write(out);
    });
    std::printf("%5d accounts, users.xml %7.1f KiB\n", count, bytes.size() / 1024.0);
    std::printf("  load   %8.2f ms   reference: decode alone          %8.2f ms\n", load, decode);
    std::printf("  save   %8.2f ms   reference: encode + unsynced write %6.2f ms\n", save, plain);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Returns 1 when the library is already set up, so only a negative value is a failure.
    if (sodium_init() < 0) {
        std::fprintf(stderr, "libsodium cannot start\n");
        return 1;
    }
    QTemporaryDir folder;
    // The password must be the one benchLogin() types, or its reference check aborts.
    const std::optional<QString> hash =
        PasswordHasher(PasswordHasher::Limits::interactive()).hash(QStringLiteral("correct horse"));
    if (!folder.isValid() || !hash) {
        std::fprintf(stderr, "no temporary folder or no hash\n");
        return 1;
    }
    std::printf(
        "zelto_bench_accounts (medians; the save syncs to disk, the reference does not)\n\n");
    benchLogin(folder.path(), *hash);
    for (int count : {10, 100, 1000})
        benchFile(folder.path(), count, *hash);
    // A high-water mark over the life of the process, hence read after the last benchmark.
    std::printf("\npeak RSS (VmHWM) of this process: %s\n", qPrintable(statusLine("VmHWM")));
    return 0;
}
