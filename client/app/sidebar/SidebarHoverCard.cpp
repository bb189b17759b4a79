#include "SidebarHoverCard.h"

#include "AttachedPopupWindow.h"
#include "UserInfoViewController.h"
#include "ZeltoDocument.h"

#include <QCursor>
#include <QWidget>

SidebarHoverCard::SidebarHoverCard(QWidget& view, UserInfoViewController& card, QObject* parent)
    : QObject(parent), m_view(view), m_card(card), m_pointer([] { return QCursor::pos(); })
{
    m_pending.setSingleShot(true);
    m_pending.setInterval(1500);
    connect(&m_pending, &QTimer::timeout, this, &SidebarHoverCard::_showUserInfoFor);
}

void SidebarHoverCard::setDocument(const ZeltoDocument* document)
{
    m_document = document;
    const quint64 shown = m_card.representedUserID();
    if (shown != 0 && (!document || !document->userForID(shown))) {
        m_card.setRepresentedUser(nullptr);
        m_card.setCanHide(true);
        m_card.hide();
    }
}

void SidebarHoverCard::showUserInfoFor(const ZeltoUser& member)
{
    if (m_card.isVisible() && m_card.representedUserID() == member.ID())
        m_card.setCanHide(false);
    m_pendingMember = member.ID();
    m_pending.start();
}

void SidebarHoverCard::_showUserInfoFor()
{
    ZeltoUser* member = m_document ? m_document->userForID(m_pendingMember) : nullptr;
    if (!member || (m_card.isVisible() && m_card.representedUserID() == member->ID()))
        return;
    m_card.setRepresentedUser(member);
    m_card.showAtPoint(m_view.mapFromGlobal(m_pointer()), &m_view);
}

void SidebarHoverCard::hideUserInfoFor()
{
    m_pending.stop();
    // A pointer that went over onto the card keeps it: the card hides itself once the pointer
    // leaves it, so that its e-mail menu can be reached.
    const AttachedPopupWindow* window = m_card.containerWindow();
    if (m_card.isVisible() && window && window->frameGeometry().contains(m_pointer())) {
        m_card.setCanHide(true);
        return;
    }
    m_card.setRepresentedUser(nullptr);
    m_card.setCanHide(true);
    m_card.hide();
}
