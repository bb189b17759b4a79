#include "ChangeStamp.h"

#include <atomic>

quint64 ChangeStamp::next()
{
    // Records live on several threads (the benchmarks' clients and server); only uniqueness
    // matters, not order.
    static std::atomic<quint64> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}
