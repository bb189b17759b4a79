#pragma once

#include "CalendarControllerDelegate.h"
#include "CalendarPane.h"
#include "ClientService.h"
#include "ClientServiceDelegate.h"
#include "ReceivedCommandApplier.h"
#include "ZeltoDocument.h"

#include <QStringList>

#include <memory>

class DocumentUploader;

// One member's client with its calendar: the logged-in service, its own copy of the document
// kept by the applier, and a calendar pane that shows every task of the copy and is built
// again after each received command. Its moves go out as the main controller sends them.
class CalendarPeer : public ClientServiceDelegate, public CalendarControllerDelegate
{
public:
    CalendarPeer(quint16 port, DocumentUploader& uploader, const QString& email,
                 const QString& password);
    ~CalendarPeer() override;

    bool waitLoggedIn();
    // The column of the day in the shown week, and a point of its first row.
    QPointF pointOfDay(QDate day, int row = 0) const;
    QDate dayOf(quint64 taskID) const;

    void serviceDidConnectToServer(ClientService& from, const QVariantMap& info) override;
    void serviceReceivedCommand(ClientService& from, const QVariantMap& command) override;

    void calendarControllerStartMovingTask(CalendarController&, ZeltoTask& task) override;
    void calendarControllerMoveTaskToDate(CalendarController&, ZeltoTask& task,
                                          const QDateTime& date) override;
    void calendarControllerCancelMovingTask(CalendarController&, ZeltoTask& task) override;
    const User* calendarAccount() const override;
    ZeltoDocument* calendarDocument() const override { return document.get(); }

    void send(const QString& name, const QVariant& object);
    void showAllTasks();

    ClientService service;
    std::unique_ptr<ZeltoDocument> document;
    std::unique_ptr<ReceivedCommandApplier> applier;
    ReceivedCommandContext context;
    CalendarPane pane;
    // The user commands this client sent and received, by name.
    QStringList sent;
    QStringList received;
};
