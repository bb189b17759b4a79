#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <functional>

class QWidget;
class UserInfoViewController;
class ZeltoDocument;
class ZeltoUser;

// Shows a member's card once the pointer has rested on the member's row for 1.5 seconds:
// every report over a member row starts the wait again; any other row, or leaving the
// sidebar, cancels it and hides the card.
class SidebarHoverCard : public QObject
{
    Q_OBJECT
public:
    // `view` is where the card points; the card is observed, not owned.
    SidebarHoverCard(QWidget& view, UserInfoViewController& card, QObject* parent = nullptr);

    // Where members are found when the wait is over (they may have gone meanwhile). Set
    // after every change of the members: a card whose member has gone hides.
    void setDocument(const ZeltoDocument* document);
    void setDelay(int milliseconds) { m_pending.setInterval(milliseconds); }
    bool isPending() const { return m_pending.isActive(); }
    void setPointerPosition(std::function<QPoint()> position) { m_pointer = std::move(position); }

    void showUserInfoFor(const ZeltoUser& member);
    void hideUserInfoFor();

private:
    void _showUserInfoFor();

    QWidget& m_view;
    UserInfoViewController& m_card;
    const ZeltoDocument* m_document = nullptr;
    QTimer m_pending;
    quint64 m_pendingMember = 0;
    std::function<QPoint()> m_pointer;
};
