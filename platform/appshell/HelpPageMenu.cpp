/*
 * Reads each setting afresh through one parser, both when deciding which items show and when one
 * is clicked, so an item left visible since the last refresh() opens the current page or nothing.
 */
#include "HelpPageMenu.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

HelpPageMenu::HelpPageMenu(QMenu& menu, QList<Item> items,
                           std::function<QString(const QString&)> value,
                           std::function<void(const QUrl&)> openUrl, QObject* parent)
    : QObject(parent), m_menu(menu), m_items(std::move(items)), m_value(std::move(value)),
      m_openUrl(std::move(openUrl))
{
    // The key is copied into the handler; `this` as context ends the connection with this object.
    for (const Item& item : m_items)
        connect(item.action, &QAction::triggered, this, [this, key = item.key] { open(key); });
    refresh();
}

QUrl HelpPageMenu::pageOf(const QString& text)
{
    const QUrl url(text.trimmed());
    return url.isValid() && !url.isEmpty() ? url : QUrl();
}

void HelpPageMenu::refresh()
{
    for (const Item& item : m_items)
        item.action->setVisible(!pageOf(m_value(item.key)).isEmpty());
    // Runs after the loop because it counts the visibility just set, including actions outside
    // m_items; separators alone don't keep the menu.
    const QList<QAction*> actions = m_menu.actions();
    m_menu.menuAction()->setVisible(
        std::any_of(actions.cbegin(), actions.cend(),
                    [](QAction* action) { return action->isVisible() && !action->isSeparator(); }));
}

void HelpPageMenu::open(const QString& key) const
{
    const QUrl url = pageOf(m_value(key));
    // Calling an empty std::function would throw.
    if (!url.isEmpty() && m_openUrl)
        m_openUrl(url);
}
