#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QAction;
class QMenu;

// The help menu's page items. Each opens in the browser the page that its setting names, and
// is shown only while that setting holds an address: no help pages ship, a deployment
// configures them. The menu itself is hidden while it shows no item. Main thread.
class HelpPageMenu : public QObject
{
    Q_OBJECT
public:
    struct Item
    {
        QAction* action = nullptr;
        // The setting that holds the page's address.
        QString key;
    };

    HelpPageMenu(QMenu& menu, QList<Item> items, std::function<QString(const QString&)> value,
                 std::function<void(const QUrl&)> openUrl, QObject* parent = nullptr);

    // Shows the items whose settings hold an address, hides the others (and the menu when
    // none is left); for settings changed since.
    void refresh();

    // The page a setting's text names, or an empty URL when it names none.
    static QUrl pageOf(const QString& text);

private:
    void open(const QString& key) const;

    QMenu& m_menu;
    QList<Item> m_items;
    std::function<QString(const QString&)> m_value;
    std::function<void(const QUrl&)> m_openUrl;
};
