#include "CalendarPeer.h"

#include "CalendarView.h"
#include "CalendarViewMode.h"
#include "EventLoopWait.h"
#include "ProtocolConstants.h"

#include <QStyle>

CalendarPeer::CalendarPeer(quint16 port, DocumentUploader& uploader, const QString& email,
                           const QString& password)
    : service(QStringLiteral("127.0.0.1"), port, uploader),
      pane(nullptr,
           CalendarEnvironment([] { return QDateTime::currentDateTime(); },
                               QTimeZone::systemTimeZone(), QLocale(QStringLiteral("en_US"))))
{
    pane.calendarController().setDelegate(this);
    const int scroller = pane.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    pane.resize(700 + scroller, 400);
    pane.setViewMode(CalendarViewMode::Week);
    pane.show();
    service.setDelegate(this);
    service.setEmail(email);
    service.setPassword(password);
    service.start();
}

CalendarPeer::~CalendarPeer()
{
    pane.calendarController().setDelegate(nullptr);
    pane.calendarController().setTasks({});
    service.stop();
}

bool CalendarPeer::waitLoggedIn()
{
    return waitUntil([this] { return document != nullptr; });
}

QPointF CalendarPeer::pointOfDay(QDate day, int row) const
{
    auto& view = const_cast<CalendarPane&>(pane).calendarView();
    const qint64 index = view.beginDate().daysTo(day);
    return QPointF((double(index) + 0.5) * view.pixelPerDay(), row * view.rowHeight() + 10);
}

QDate CalendarPeer::dayOf(quint64 taskID) const
{
    const ZeltoTask* task = document ? document->taskForID(taskID) : nullptr;
    return task ? task->date().toLocalTime().date() : QDate();
}

void CalendarPeer::serviceDidConnectToServer(ClientService& from, const QVariantMap& info)
{
    document = ZeltoDocument::initFromDictionnary(info.value(QStringLiteral("document")).toMap());
    applier = std::make_unique<ReceivedCommandApplier>(*document);
    context.userID = from.userID();
    showAllTasks();
}

void CalendarPeer::serviceReceivedCommand(ClientService& from, const QVariantMap& command)
{
    Q_UNUSED(from)
    received << command.value(QStringLiteral("command")).toString();
    // Before the login the name is still noted above, but there is no document to change.
    if (!applier)
        return;
    applier->apply(command, context);
    showAllTasks();
}

void CalendarPeer::showAllTasks()
{
    QList<ZeltoTask*> tasks;
    for (const auto& task : document->tasks())
        tasks.append(task.get());
    pane.calendarController().setTasks(tasks);
    pane.calendarView().layoutObjectsIfNeeded();
}

void CalendarPeer::send(const QString& name, const QVariant& object)
{
    sent << name;
    service.sendUserCommand(
        {{QStringLiteral("command"), name}, {QStringLiteral("object"), object}});
}

void CalendarPeer::calendarControllerStartMovingTask(CalendarController&, ZeltoTask& task)
{
    send(kZDZeltoProtocol_StartTaskEditing, task.ID());
}

void CalendarPeer::calendarControllerMoveTaskToDate(CalendarController&, ZeltoTask& task,
                                                    const QDateTime& date)
{
    task.setDate(date);
    send(kZDZeltoProtocol_UpdateTask, task.toDictionnary());
    send(kZDZeltoProtocol_EndTaskEditing, task.toDictionnary());
}

void CalendarPeer::calendarControllerCancelMovingTask(CalendarController&, ZeltoTask& task)
{
    send(kZDZeltoProtocol_EndTaskEditing, task.toDictionnary());
}

const User* CalendarPeer::calendarAccount() const
{
    return service.user() ? &*service.user() : nullptr;
}
