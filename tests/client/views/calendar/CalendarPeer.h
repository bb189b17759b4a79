#pragma once

#include "CalendarPane.h"
#include "CalendarTestHost.h"
#include "CalendarView.h"
#include "ClientService.h"
#include "ClientServiceDelegate.h"
#include "ReceivedCommandApplier.h"
#include "TaskCalendarArea.h"
#include "ZeltoDocument.h"

#include <QStringList>

#include <memory>

class DocumentUploader;

// One member's client with its calendar: a session with the logged-in service and its own copy
// of the document, kept by the applier, and the calendar area of the main window, which shows
// every task of the copy, is given them again after each received command and sends its moves
// over the session.
class CalendarPeer : public ClientServiceDelegate
{
public:
    CalendarPeer(quint16 port, DocumentUploader& uploader, const QString& email,
                 const QString& password);
    ~CalendarPeer() override;

    bool waitLoggedIn();
    ClientService& service() { return *host.session().clientService(); }
    ZeltoDocument* document() { return host.session().document(); }
    CalendarView& view() { return area->pane().calendarView(); }
    // A point of the row in the column of a day of the shown week.
    QPointF pointOfDay(QDate day, int row = 0);
    QDate dayOf(quint64 taskID);
    void send(const QString& name, const QVariant& object);

    void serviceDidConnectToServer(ClientService& from, const QVariantMap& info) override;
    void serviceReceivedCommand(ClientService& from, const QVariantMap& command) override;

    CalendarTestHost host;
    std::unique_ptr<TaskCalendarArea> area;
    std::unique_ptr<ReceivedCommandApplier> applier;
    ReceivedCommandContext context;
    // The user commands received, by name.
    QStringList received;

private:
    void showAllTasks();
};
