#include "CrashReporter.h"

#include <QCoreApplication>

#include <cstdlib>
#include <cstring>
#include <sys/resource.h>

namespace {

// Out of line and through a volatile pointer, so the compiler keeps the fault.
[[gnu::noinline]] void writeThroughNull()
{
    volatile int* volatile pointer = nullptr;
    *pointer = 1;
}

} // namespace

// crash_helper <reports folder> segv|abort|none
int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ZeltoCrashHelper"));
    if (!CrashReporter::install(QString::fromLocal8Bit(argv[1])))
        return 3;
    // The tests crash on purpose: no core files in the build tree.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    if (std::strcmp(argv[2], "segv") == 0)
        writeThroughNull();
    else if (std::strcmp(argv[2], "abort") == 0)
        std::abort();
    return 0;
}
