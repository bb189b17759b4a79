/*
 * Answers logins from one shared coding per document version. A finished coding answers at once,
 * one under way that still matches the document takes further logins, and an outdated one makes
 * them wait. The worker thread only fills in a coding's result; a queued call brings it back to
 * this object's thread, where the callbacks run and the state changes, so no member needs a lock.
 */
#include "LoginAnswerCache.h"

struct LoginAnswerCache::Coding
{
    std::vector<Login> logins;
    std::shared_ptr<const LoginAnswerCoding> result;
};

LoginAnswerCache::LoginAnswerCache(Snapshot snapshot, qint64 compressAbove, QObject* parent)
    : QObject(parent), m_snapshot(std::move(snapshot)), m_compressAbove(compressAbove)
{
    m_worker.setMaxThreadCount(1);
    // The worker is idle most of the time: it need not be kept.
    m_worker.setExpiryTimeout(30000);
}

LoginAnswerCache::~LoginAnswerCache()
{
    // The worker's job uses this object, so it must end first; a codingDone call still queued is
    // dropped with the object.
    m_worker.waitForDone();
}

void LoginAnswerCache::request(QObject* context, Admitted admitted, Ready ready)
{
    Login login{context, std::move(admitted), std::move(ready)};
    if (m_current) {
        // A copy: answering may change the document, which lets go of m_current.
        const std::shared_ptr<const LoginAnswerCoding> current = m_current;
        admit(login);
        if (login.context)
            login.ready(current);
        return;
    }
    if (m_underWay && m_underWayIsCurrent) {
        admit(login);
        m_underWay->logins.push_back(std::move(login));
        return;
    }
    if (m_underWay) {
        m_waiting.push_back(std::move(login));
        return;
    }
    std::vector<Login> logins;
    logins.push_back(std::move(login));
    startCoding(std::move(logins));
}

void LoginAnswerCache::documentChanged()
{
    m_current.reset();
    // The coding under way carries on for the logins already admitted to it.
    m_underWayIsCurrent = false;
}

void LoginAnswerCache::admit(const Login& login)
{
    if (login.context)
        login.admitted();
}

void LoginAnswerCache::startCoding(std::vector<Login> logins)
{
    auto coding = std::make_shared<Coding>();
    coding->logins = std::move(logins);
    for (const Login& login : coding->logins)
        admit(login);
    m_underWay = coding;
    m_underWayIsCurrent = true;
    ++m_codingsMade;
    // Moved into the coding, which lets it go once written: the main thread's next coding
    // then changes the kept codings in place instead of copying them.
    m_worker.start(
        [this, coding, document = m_snapshot(), compressAbove = m_compressAbove]() mutable {
            coding->result = LoginAnswerCoding::make(std::move(document), compressAbove);
            QMetaObject::invokeMethod(
                this, [this, coding] { codingDone(coding); }, Qt::QueuedConnection);
        });
}

void LoginAnswerCache::codingDone(const std::shared_ptr<Coding>& coding)
{
    if (coding == m_underWay) {
        // An outdated result still answers its own logins below but is not kept for later ones.
        if (m_underWayIsCurrent)
            m_current = coding->result;
        m_underWay.reset();
    }
    for (const Login& login : coding->logins) {
        if (login.context)
            login.ready(coding->result);
    }
    if (m_waiting.empty())
        return;
    std::vector<Login> waiting = std::exchange(m_waiting, {});
    if (m_current) {
        const std::shared_ptr<const LoginAnswerCoding> current = m_current;
        for (const Login& login : waiting) {
            admit(login);
            if (login.context)
                login.ready(current);
        }
        return;
    }
    // Example: login A starts a coding, the document changes, then B and C arrive. A gets the old
    // version; B and C share one new coding, two codings in all.
    startCoding(std::move(waiting));
}
