#include "CalendarPeer.h"

#include "CalendarPane.h"
#include "CalendarView.h"
#include "CalendarViewMode.h"
#include "EventLoopWait.h"
#include "ZeltoDocument.h"

#include <QStyle>

CalendarPeer::CalendarPeer(quint16 port, DocumentUploader& uploader, const QString& email,
                           const QString& password)
{
    area = std::make_unique<TaskCalendarArea>(
        host, CalendarEnvironment([] { return QDateTime::currentDateTime(); },
                                  QTimeZone::systemTimeZone(), QLocale(QStringLiteral("en_US"))));
    host.area = area.get();
    const int scroller = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    area->resize(700 + scroller, 400);
    area->setViewMode(CalendarViewMode::Week);
    area->show();
    host.session().setClientService(
        std::make_unique<ClientService>(QStringLiteral("127.0.0.1"), port, uploader));
    service().setDelegate(this);
    service().setEmail(email);
    service().setPassword(password);
    service().start();
}

CalendarPeer::~CalendarPeer()
{
    area->setTasks({});
    host.editing.sender.reset();
    service().stop();
}

bool CalendarPeer::waitLoggedIn()
{
    return waitUntil([this] { return document() != nullptr; });
}

QPointF CalendarPeer::pointOfDay(QDate day, int row)
{
    const qint64 index = view().beginDate().daysTo(day);
    return QPointF((double(index) + 0.5) * view().pixelPerDay(), row * view().rowHeight() + 10);
}

QDate CalendarPeer::dayOf(quint64 taskID)
{
    const ZeltoTask* task = document() ? document()->taskForID(taskID) : nullptr;
    return task ? task->date().toLocalTime().date() : QDate();
}

void CalendarPeer::serviceDidConnectToServer(ClientService& from, const QVariantMap& info)
{
    host.session().setDocument(
        ZeltoDocument::initFromDictionnary(info.value(QStringLiteral("document")).toMap()));
    applier = std::make_unique<ReceivedCommandApplier>(*document());
    host.editing.sender = std::make_unique<TaskCommandSender>(
        *document(), *service().user(),
        [this](const QVariantMap& command) { service().sendUserCommand(command); });
    context.userID = from.userID();
    showAllTasks();
}

void CalendarPeer::serviceReceivedCommand(ClientService& from, const QVariantMap& command)
{
    Q_UNUSED(from)
    received << command.value(QStringLiteral("command")).toString();
    if (!applier)
        return;
    applier->apply(command, context);
    showAllTasks();
}

void CalendarPeer::showAllTasks()
{
    QList<ZeltoTask*> tasks;
    for (const auto& task : document()->tasks())
        tasks.append(task.get());
    area->setTasks(tasks);
    view().layoutObjectsIfNeeded();
}

void CalendarPeer::send(const QString& name, const QVariant& object)
{
    service().sendUserCommand(
        {{QStringLiteral("command"), name}, {QStringLiteral("object"), object}});
}
