#pragma once

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <vector>

// The task counts a benchmark runs, from its arguments: each a positive number ("1000 10000
// 50000", or "--tasks 50000" as the client benches take it), or the defaults when none is
// given. Anything else prints the usage and exits.
namespace TaskCounts {

inline std::vector<int> fromArguments(const std::vector<int>& defaults)
{
    const QStringList arguments = QCoreApplication::arguments();
    std::vector<int> counts;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == u"--tasks" && i + 1 < arguments.size())
            ++i;
        bool ok = false;
        const int count = arguments[i].toInt(&ok);
        if (!ok || count < 1) {
            std::fprintf(stderr, "usage: %s [[--tasks] TASKS ...]   (default:",
                         qPrintable(arguments.front().section(QLatin1Char('/'), -1)));
            for (int fallback : defaults)
                std::fprintf(stderr, " %d", fallback);
            std::fprintf(stderr, ")\n");
            std::exit(arguments[i] == u"--help" || arguments[i] == u"-h" ? 0 : 2);
        }
        counts.push_back(count);
    }
    return counts.empty() ? defaults : counts;
}

} // namespace TaskCounts
