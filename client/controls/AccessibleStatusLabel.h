#pragma once

#include <QAccessibleWidget>

class StatusLabel;

// The accessible side of a StatusLabel: static text named by its accessible name (what it
// reports), whose text interface and value give the label's text (the state itself).
class AccessibleStatusLabel : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit AccessibleStatusLabel(StatusLabel* label);

    // Puts this interface on every StatusLabel of the program; the first one made does.
    static void install();

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text kind) const override;
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match = QAccessible::AllRelations) const override;

    // The text interface, read only: the label's plain text.
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    QString plainText() const;
};
