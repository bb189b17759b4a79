/*
 * Acts as the process-wide Qt message handler and keeps the messages of one category. A Qt handler
 * is a plain function without an object, so handle() finds the living capture through an atomic
 * pointer; the destructor undoes the constructor's three steps in reverse order.
 */
#include "AccountsLogCapture.h"

#include <QLoggingCategory>
#include <QMutexLocker>

#include <atomic>
#include <cstring>

namespace {
std::atomic<AccountsLogCapture*> active = nullptr;
} // namespace

AccountsLogCapture::AccountsLogCapture()
{
    QLoggingCategory::setFilterRules(QStringLiteral("zelto.accounts.debug=true"));
    m_previous = qInstallMessageHandler(&handle);
    active = this;
}

AccountsLogCapture::~AccountsLogCapture()
{
    active = nullptr;
    qInstallMessageHandler(m_previous);
    QLoggingCategory::setFilterRules(QString());
}

QStringList AccountsLogCapture::lines() const
{
    QMutexLocker lock(&m_mutex);
    return m_lines;
}

int AccountsLogCapture::count(const QString& text) const
{
    QMutexLocker lock(&m_mutex);
    return int(m_lines.filter(text).size());
}

int AccountsLogCapture::count(QtMsgType type) const
{
    QMutexLocker lock(&m_mutex);
    return int(m_types.count(type));
}

void AccountsLogCapture::handle(QtMsgType type, const QMessageLogContext& context,
                                const QString& message)
{
    AccountsLogCapture* capture = active;
    // The category is compared by its text and may be null; such messages go on to the previous
    // handler.
    if (capture && context.category && std::strcmp(context.category, "zelto.accounts") == 0) {
        QMutexLocker lock(&capture->m_mutex);
        capture->m_lines.append(message);
        capture->m_types.append(type);
        // Captured messages end here and do not reach the previous handler.
        return;
    }
    if (capture && capture->m_previous)
        capture->m_previous(type, context, message);
}
