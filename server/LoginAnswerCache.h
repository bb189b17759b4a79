#pragma once

#include "LoginAnswerCoding.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The login answers' shared coding (LoginAnswerCoding), made once per version of the
// document on a worker thread and given to every login of that version. The main thread only
// takes the document's codings as they stand (DocumentCoder keeps each record's), a walk over
// the records; writing them out and deflating them, which costs hundreds of milliseconds for
// a large document, happens on the worker while the main thread serves everyone else.
//
// A login is admitted to a version: from that moment every change must reach its client after
// its answer, which then holds exactly that version. A login that comes while the coding of an
// older version is under way waits for it and is admitted with the logins that came with it
// to the next coding, so there is never more than one under way and one waiting. Main thread.
class LoginAnswerCache : public QObject
{
    Q_OBJECT
public:
    // The document as a value to write on another thread for a place one container deep
    // (DocumentCoder::codeLater); none when it cannot be coded.
    using Snapshot = std::function<std::optional<QVariant>()>;
    using Admitted = std::function<void()>;
    using Ready = std::function<void(const std::shared_ptr<const LoginAnswerCoding>& coding)>;

    // Answers larger than `compressAbove` bytes go compressed.
    LoginAnswerCache(Snapshot snapshot, qint64 compressAbove, QObject* parent = nullptr);
    // Waits for the coding under way; the logins still waiting hear nothing.
    ~LoginAnswerCache() override;

    // `admitted` runs when the login's version is fixed, then `ready` with its coding: at once
    // when that version is coded already, else from the event loop. Neither runs once
    // `context` is gone.
    void request(QObject* context, Admitted admitted, Ready ready);
    // Whatever changes the document calls this: the next login is admitted to a new coding.
    void documentChanged();

    // Codings made so far; for tests and benchmarks.
    int codingsMade() const { return m_codingsMade; }

private:
    struct Login
    {
        QPointer<QObject> context;
        Admitted admitted;
        Ready ready;
    };
    struct Coding;

    // Takes the document as it stands now and admits the logins to it.
    void startCoding(std::vector<Login> logins);
    void codingDone(const std::shared_ptr<Coding>& coding);
    static void admit(const Login& login);

    Snapshot m_snapshot;
    qint64 m_compressAbove;
    // The coding of the version the document is at, once made.
    std::shared_ptr<const LoginAnswerCoding> m_current;
    // The coding under way, and whether the document is still at its version.
    std::shared_ptr<Coding> m_underWay;
    bool m_underWayIsCurrent = false;
    // Logins that came while an older version was being coded.
    std::vector<Login> m_waiting;
    int m_codingsMade = 0;
    QThreadPool m_worker;
};
