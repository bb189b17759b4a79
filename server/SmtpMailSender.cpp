/*
 * Sends mail in the background: send() copies the relay settings and the message into a thread
 * pool job, and deliver() carries out each job as one blocking curl transfer. Since send() returns
 * nothing, a failed delivery shows only in the failure log. The stop flag and the queue count are
 * shared with the jobs through shared pointers, so a job does not touch the sender itself.
 */
#include "SmtpMailSender.h"

#include "CurlSession.h"
#include "ServerLog.h"
#include "SystemLog.h"

#include <QBuffer>
#include <QDateTime>

#include <mutex>
#include <utility>

namespace {

// Not thread-safe in every curl build, so once, on the thread that makes the first sender.
void initialiseCurl()
{
    static std::once_flag ready;
    std::call_once(ready, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The address goes in unescaped, which is why deliver() checks it with isSafeAddress() first.
QByteArray envelopeAddress(const QString& address)
{
    return "<" + address.toUtf8() + ">";
}

} // namespace

SmtpMailSender::SmtpMailSender(FailureLog failureLog)
    : SmtpMailSender(std::move(failureLog), Limits())
{}

// An empty FailureLog is replaced by SystemLog::write, so the jobs can call theirs without a
// check.
SmtpMailSender::SmtpMailSender(FailureLog failureLog, Limits limits)
    : m_failureLog(failureLog ? std::move(failureLog) : FailureLog(&SystemLog::write)),
      m_limits(limits), m_stopping(std::make_shared<std::atomic<bool>>(false)),
      m_queued(std::make_shared<std::atomic<int>>(0))
{
    initialiseCurl();
    m_pool.setMaxThreadCount(std::max(1, m_limits.workers));
}

SmtpMailSender::~SmtpMailSender()
{
    // The order matters. The flag comes first, so that running transfers see it in their cancel
    // check and their errors stay out of the log; then waiting jobs are discarded, and running
    // ones are waited for. Mail still queued is lost unless waitForDone() was called before.
    m_stopping->store(true);
    m_pool.clear();
    m_pool.waitForDone();
}

void SmtpMailSender::send(const SmtpSettings& relay, const SmtpMessage& message)
{
    // The count takes in waiting and running mails alike: with maxQueued at 3, a fourth mail is
    // dropped until one of the three has ended. Only the first drop of a spell is logged here, and
    // the total follows with the next mail accepted, so 500 drops in a row make two lines. The
    // spell counter is not atomic, so send() belongs on one thread.
    if (m_queued->load() >= m_limits.maxQueued) {
        ++m_dropped;
        if (m_droppedInSpell++ == 0)
            ServerLog::printLog(
                QStringLiteral("The mail queue is full (%1 mails); dropping mail until it drains\n")
                    .arg(m_limits.maxQueued));
        return;
    }
    if (m_droppedInSpell > 0) {
        ServerLog::printLog(QStringLiteral("Dropped %1 mails while the mail queue was full\n")
                                .arg(std::exchange(m_droppedInSpell, 0)));
    }
    // Counted before start(), as a quick job could otherwise subtract itself before it was added.
    m_queued->fetch_add(1);
    m_pool.start([relay, message, limits = m_limits, stopping = m_stopping, queued = m_queued,
                  log = m_failureLog] {
        const std::optional<QString> error = deliver(relay, message, limits, *stopping);
        if (error && !stopping->load())
            log(QStringLiteral("Couldn't not send mail: %1").arg(ServerLog::plain(*error)));
        queued->fetch_sub(1);
    });
}

bool SmtpMailSender::waitForDone(int timeoutMs)
{
    // False when the time runs out; the remaining mails go on being sent.
    return m_pool.waitForDone(timeoutMs);
}

std::optional<QString> SmtpMailSender::deliver(const SmtpSettings& relay,
                                               const SmtpMessage& message, const Limits& limits,
                                               const std::atomic<bool>& stopping)
{
    // An address with a line break would end the SMTP command and start another.
    if (!SmtpMessage::isSafeAddress(message.from) || !SmtpMessage::isSafeAddress(message.to))
        return QStringLiteral("The sender or recipient address holds a character that is not "
                              "allowed.");
    if (relay.host.isEmpty())
        return QStringLiteral("No SMTP server is set.");

    CurlSession session;
    if (!session.isValid())
        return QStringLiteral("Could not start the mail transfer.");
    session.setCancelCheck([&stopping] { return stopping.load(); });
    CURL* curl = session.handle();
    const QByteArray url = relay.url().toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    // A relay URL with any other scheme makes the transfer fail.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    const QByteArray from = envelopeAddress(message.from);
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    const QByteArray to = envelopeAddress(message.to);
    // curl copies string options but not this list, so it has to live until perform() has
    // returned.
    const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> recipients(
        curl_slist_append(nullptr, to.constData()), &curl_slist_free_all);
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients.get());
    // CURLUSESSL_ALL makes TLS a condition: the transfer fails if the server does not offer it.
    if (relay.useTLS)
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    const QByteArray caBundle = limits.caBundlePath.toLocal8Bit();
    if (!caBundle.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caBundle.constData());
    const QByteArray username = relay.username.toUtf8();
    const QByteArray password = relay.password.toUtf8();
    if (relay.useAuth) {
        session.masker().setPassword(relay.password);
        curl_easy_setopt(curl, CURLOPT_USERNAME, username.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    // CURLOPT_TIMEOUT caps the whole transfer, connecting included, so the connect limit matters
    // only when it is the smaller one.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(limits.connectTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(limits.totalTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(limits.totalTimeoutSeconds));

    // Composed with the time at which delivery begins, not that of send(). The buffer reads
    // straight from `bytes`, which must stay unchanged until the transfer ends.
    QByteArray bytes = message.compose(QDateTime::currentDateTimeUtc());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    session.setUploadSource(&buffer, bytes.size());

    const CurlSession::Result result = session.perform();
    if (result.code == CURLE_OK)
        return std::nullopt;
    return result.errorText;
}
