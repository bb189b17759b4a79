#pragma once

#include "CalendarMoveSender.h"

#include <QList>
#include <QString>
#include <QVariant>

class ClientSession;

// Sends the calendar's moves over the session's connection, each only when the server's own
// rules accept it from this account, so that a refused update never leaves a lock behind.
class SessionCalendarMoveSender : public CalendarMoveSender
{
public:
    // Observed, not owned.
    explicit SessionCalendarMoveSender(ClientSession& session) : m_session(session) {}

    void startMovingTask(const ZeltoTask& task) override;
    void moveTaskToDate(ZeltoTask& task, const QDateTime& date) override;
    void cancelMovingTask(const ZeltoTask& task) override;

private:
    // Judged against the document as it is before the command changes it.
    bool accepted(const QString& command, const QVariant& object) const;
    void send(const QString& command, const QVariant& object);

    ClientSession& m_session;
    // The tasks whose drag this client has locked.
    QList<quint64> m_heldLocks;
};
