/*
 * Replaces Qt's process-wide message handler while a capture lives and puts the previous one back
 * afterwards. The static handler reaches the object through one global pointer, keeps the lines of
 * its category and passes on the rest.
 */
#include "LogCapture.h"

#include <QLoggingCategory>
#include <QMutexLocker>

#include <atomic>

namespace {
std::atomic<LogCapture*> active = nullptr;
} // namespace

LogCapture::LogCapture(const char* category) : m_category(category)
{
    QLoggingCategory::setFilterRules(QString::fromLatin1(m_category) +
                                     QStringLiteral(".debug=true"));
    m_previous = qInstallMessageHandler(&handle);
    active = this;
}

LogCapture::~LogCapture()
{
    active = nullptr;
    qInstallMessageHandler(m_previous);
    // Empty rules take back the debug rule, along with any others set through this call before.
    QLoggingCategory::setFilterRules(QString());
}

QStringList LogCapture::lines() const
{
    QMutexLocker lock(&m_mutex);
    return m_lines;
}

int LogCapture::count(const QString& text) const
{
    QMutexLocker lock(&m_mutex);
    return int(m_lines.filter(text).size());
}

int LogCapture::count(QtMsgType type) const
{
    QMutexLocker lock(&m_mutex);
    return int(m_types.count(type));
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    LogCapture* capture = active;
    if (capture && context.category && capture->m_category == context.category) {
        // Text and severity are added under one lock, so both lists stay in step.
        QMutexLocker lock(&capture->m_mutex);
        capture->m_lines.append(message);
        capture->m_types.append(type);
        return;
    }
    if (capture && capture->m_previous)
        capture->m_previous(type, context, message);
}
