/*
 * Sends log text to the installed receiver or, when there is none, to the lcServer category. The
 * receiver is looked up again for each message, so a change takes effect with the next one.
 */
#include "ServerLog.h"

#include "LogReceiver.h"
#include "ServerLogging.h"

#include <atomic>

namespace {

class CategoryLogReceiver : public LogReceiver
{
public:
    void printLog(const QString& message) override { qCInfo(lcServer).noquote() << message; }
    void printDebugLog(const QString& message) override { qCDebug(lcServer).noquote() << message; }
};

CategoryLogReceiver& defaultReceiver()
{
    // Built on first use, so a log call made during another file's static initialisation finds it
    // ready.
    static CategoryLogReceiver receiver;
    return receiver;
}

// The atomic covers the pointer alone: a receiver must outlive any print call that has already
// loaded it.
std::atomic<LogReceiver*> installedReceiver{nullptr};

} // namespace

namespace ServerLog {

void setReceiver(LogReceiver* receiver)
{
    installedReceiver.store(receiver);
}

LogReceiver* receiver()
{
    LogReceiver* receiver = installedReceiver.load();
    return receiver ? receiver : &defaultReceiver();
}

void printLog(const QString& message)
{
    receiver()->printLog(message);
}

void printDebugLog(const QString& message)
{
    receiver()->printDebugLog(message);
}

QString plain(const QString& value)
{
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        const char16_t code = c.unicode();
        switch (code) {
        case u'\\':
            escaped += QStringLiteral("\\\\");
            break;
        case u'\n':
            escaped += QStringLiteral("\\n");
            break;
        case u'\r':
            escaped += QStringLiteral("\\r");
            break;
        case u'\t':
            escaped += QStringLiteral("\\t");
            break;
        // An escape character (0x1b) becomes \x1b, padded to two digits, and U+2028 becomes
        // \x2028, as codes above 0xff take four.
        default:
            // C0, DEL, C1 and the Unicode line and paragraph separators.
            if (code < 0x20 || (code >= 0x7f && code <= 0x9f) || code == 0x2028 || code == 0x2029)
                escaped += QStringLiteral("\\x%1").arg(uint(code), code > 0xff ? 4 : 2, 16,
                                                       QLatin1Char('0'));
            else
                escaped += c;
        }
    }
    return escaped;
}

} // namespace ServerLog
