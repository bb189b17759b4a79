/*
 * Checks that pressing a button through Qt's accessibility interface has the same effect as
 * clicking it with the mouse. A table of set-up functions builds each kind of button twice, in two
 * separate fixtures; one copy gets a mouse click, the other the action its accessible interface
 * offers, and the counted signals and final checked states must agree. The mouse side is thus the
 * expected value, and no result is written out by hand. A second test covers the names and the
 * menu role that assistive tools read.
 */
#include "AccessibleClickButton.h"

#include <QAccessible>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// What the rest of a program hears of one button: its clicks, its action's triggers, and the
// state it ends in.
struct Heard
{
    int clicks = 0;
    int triggers = 0;
    bool checked = false;
    bool operator==(const Heard&) const = default;
};

// A button in a window of its own, with listeners that count what it tells.
struct Fixture
{
    // Owns the buttons made by the cases as child widgets, so nothing deletes them by hand.
    QWidget window;
    QAbstractButton* button = nullptr;
    QAction action;
    Heard heard;

    // Runs after a case has set the button, since the pointer is null until then. The lambdas hold
    // this fixture's address, which stays valid because its QObject members make it impossible to
    // copy or move.
    void listen()
    {
        QObject::connect(button, &QAbstractButton::clicked, [this] { ++heard.clicks; });
        QObject::connect(&action, &QAction::triggered, [this] { ++heard.triggers; });
    }
    Heard result() const
    {
        // The checked state is read here and not tracked by a signal, so call this after the click
        // or action has been delivered.
        Heard out = heard;
        out.checked = button->isChecked();
        return out;
    }
};

struct Case
{
    const char* name;
    // Fills a fresh fixture. It runs twice for one comparison, so it must build the same starting
    // state both times.
    std::function<void(Fixture&)> make;
};

const Case kCases[] = {
    {"a check box that acts on its clicks",
     [](Fixture& f) {
         f.button = new QCheckBox(QStringLiteral("Use documents"), &f.window);
     }},
    {"a checked check box",
     [](Fixture& f) {
         f.button = new QCheckBox(QStringLiteral("Send mail"), &f.window);
         // A click takes the tick away again: one click heard, no trigger, and unchecked at the
         // end.
         f.button->setChecked(true);
     }},
    {"a toolbar button whose checked action ends an edit",
     [](Fixture& f) {
         auto* tool = new QToolButton(&f.window);
         f.action.setText(QStringLiteral("Edit Task"));
         f.action.setCheckable(true);
         f.action.setChecked(true);
         // The button takes its text and checked state from the action, and a click triggers that
         // action. Here both counters reach 1 and the checked state goes from true to false.
         tool->setDefaultAction(&f.action);
         f.button = tool;
     }},
    {"a toolbar button whose action is not checkable",
     [](Fixture& f) {
         auto* tool = new QToolButton(&f.window);
         f.action.setText(QStringLiteral("Edit Task"));
         tool->setDefaultAction(&f.action);
         f.button = tool;
     }},
    {"the unchecked segment of a switch",
     [](Fixture& f) {
         // A button group is exclusive by default, so clicking the second segment checks it and
         // unchecks the first.
         auto* group = new QButtonGroup(&f.window);
         auto* list = new QToolButton(&f.window);
         list->setCheckable(true);
         list->setChecked(true);
         group->addButton(list);
         f.button = new QToolButton(&f.window);
         f.button->setCheckable(true);
         group->addButton(f.button);
     }},
    {"the checked segment of a switch",
     [](Fixture& f) {
         auto* group = new QButtonGroup(&f.window);
         f.button = new QToolButton(&f.window);
         f.button->setCheckable(true);
         // The checked button of an exclusive group cannot be unchecked by a click, yet it still
         // reports the click: one click, and still checked.
         f.button->setChecked(true);
         group->addButton(f.button);
         auto* calendar = new QToolButton(&f.window);
         calendar->setCheckable(true);
         group->addButton(calendar);
     }},
    {"a radio button",
     [](Fixture& f) {
         f.button = new QRadioButton(QStringLiteral("Own"), &f.window);
     }},
    {"a disabled check box",
     [](Fixture& f) {
         f.button = new QCheckBox(QStringLiteral("Off"), &f.window);
         // Neither side may change anything here: the mouse click is ignored and no action is
         // offered, so both counts stay 0.
         f.button->setEnabled(false);
     }},
};

// The accessible action a screen reader offers for the button: Toggle for what can be
// checked, Press for the rest; none while disabled.
QString offeredAction(QAccessibleInterface& accessible)
{
    // The list may hold other actions too, so the two that stand for a click are looked up by
    // name.
    const QStringList names = accessible.actionInterface()->actionNames();
    for (const QString& name :
         {QAccessibleActionInterface::toggleAction(), QAccessibleActionInterface::pressAction()})
        if (names.contains(name))
            return name;
    return {};
}

TEST(AccessibleClickButtonTest, TheAccessibleActionDoesWhatAClickDoes)
{
    // Comes before the first query, because Qt keeps the interface it has made for an object.
    AccessibleClickButton::install();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Fixture clicked;
        c.make(clicked);
        clicked.listen();
        clicked.window.show();
        QTest::mouseClick(clicked.button, Qt::LeftButton, {}, clicked.button->rect().center());

        Fixture acted;
        c.make(acted);
        acted.listen();
        acted.window.show();
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(acted.button);
        // A failed ASSERT leaves the whole test, so the later cases do not run; the EXPECT checks
        // below let them go on.
        ASSERT_NE(accessible, nullptr);
        ASSERT_NE(accessible->actionInterface(), nullptr);
        const QString action = offeredAction(*accessible);
        EXPECT_EQ(action.isEmpty(), !acted.button->isEnabled());
        if (!action.isEmpty())
            accessible->actionInterface()->doAction(action);
        // The role says what kind of control it is, and the state what a click changed.
        EXPECT_EQ(accessible->state().checked, acted.button->isChecked());
        EXPECT_EQ(accessible->role() == QAccessible::PushButton, !acted.button->isCheckable());

        const Heard byMouse = clicked.result();
        const Heard byTool = acted.result();
        EXPECT_EQ(byTool.clicks, byMouse.clicks);
        EXPECT_EQ(byTool.triggers, byMouse.triggers);
        EXPECT_EQ(byTool.checked, byMouse.checked);
    }
}

TEST(AccessibleClickButtonTest, TheNameIsWhatTheButtonShowsAndAMenuStaysAMenu)
{
    AccessibleClickButton::install();
    QWidget window;
    QCheckBox box(QStringLiteral("No &due time"), &window);
    QToolButton tool(&window);
    QAction action(QStringLiteral("Edit Task"));
    tool.setDefaultAction(&action);
    QToolButton named(&window);
    // This button has no text, so the name can come only from here.
    named.setAccessibleName(QStringLiteral("Calendar"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&box)->text(QAccessible::Name),
              QStringLiteral("No due time"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&tool)->text(QAccessible::Name),
              QStringLiteral("Edit Task"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&named)->text(QAccessible::Name),
              QStringLiteral("Calendar"));

    // A pull-down keeps its menu for assistive tools.
    QMenu menu;
    named.setMenu(&menu);
    named.setPopupMode(QToolButton::InstantPopup);
    QAccessibleInterface* pullDown = QAccessible::queryAccessibleInterface(&named);
    EXPECT_EQ(pullDown->role(), QAccessible::ButtonMenu);
    // Asks for the menu action in first place; value(0) gives an empty string, not an invalid
    // access, if the list is empty.
    EXPECT_EQ(pullDown->actionInterface()->actionNames().value(0),
              QAccessibleActionInterface::showMenuAction());
}

} // namespace
