#pragma once

#include "AlertPresenter.h"
#include "ClientComposition.h"
#include "ClientSettings.h"
#include "DocumentUploader.h"
#include "PasswordKeychain.h"
#include "UserInspectorViewController.h"
#include "UserSheetAccountEditor.h"
#include "ZeltoClientAppDelegate.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class CalendarView;
class TaskCommandsArea;
class ZeltoDocument;
class ZeltoSidebarArea;
class ZeltoTaskListArea;
namespace Ui {
class ClientMainWindow;
}

// One member's ZeltoClient window composed as the program composes it, with task views and an
// account sheet of its own so that several windows share one process. Its settings live in a folder of its own; it logs in at launch with the
// password its keychain holds; alerts are answered with `answer` and recorded.
class MemberWindow
{
public:
    MemberWindow(quint16 port, const QString& email, const QString& password);
    ~MemberWindow();

    // True once the login has brought the document.
    bool waitForLogin();

    ZeltoClientAppDelegate& delegate() { return *m_delegate; }
    Ui::ClientMainWindow& ui();
    TaskCommandsArea& commands();
    ZeltoSidebarArea& sidebar();
    ZeltoTaskListArea& taskList();
    CalendarView& calendarGrid();
    UserInspectorViewController& accountSheet() { return m_accountSheetView; }
    ClientSettings& settings() { return m_settings; }
    ZeltoDocument& document();
    // The activity line as it reads now.
    QString activityLine();

    // Selects the sidebar row with this title, as a click would.
    void selectSidebarRow(const QString& title);
    // Clicks the task's row in the task list; false when the list does not show it.
    bool clickTask(quint64 taskID);
    // The identifiers of the tasks whose rows the list shows selected.
    QList<quint64> highlightedTasks();

    struct Alerts : AlertPresenter
    {
        bool confirm(const QString& title, const QString& text, const QString&,
                     const QString&) override
        {
            shown.append(title + QStringLiteral(": ") + text);
            return answer;
        }
        void inform(const QString& title, const QString& text, const QString&) override
        {
            shown.append(title + QStringLiteral(": ") + text);
        }
        bool answer = true;
        QStringList shown;
    } alerts;

private:
    class FixedKeychain : public PasswordKeychain
    {
    public:
        explicit FixedKeychain(const QString& password) : m_password(password) {}
        void readPassword(const QString& name) override;
        void writePassword(const QString& name, const QString& password) override;

    private:
        QString m_password;
    };

    QTemporaryDir m_dir;
    ClientSettings m_settings;
    FixedKeychain m_keychain;
    DocumentUploader m_uploader;
    UserInspectorViewController m_accountSheetView;
    UserSheetAccountEditor m_accountSheet;
    ClientComposition m_composition;
    std::unique_ptr<ZeltoClientAppDelegate> m_delegate;
};
