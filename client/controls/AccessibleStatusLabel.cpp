#include "AccessibleStatusLabel.h"

#include "StatusLabel.h"

#include <QTextDocumentFragment>

namespace {

QAccessibleInterface* factory(const QString& className, QObject* object)
{
    if (className == QLatin1String(StatusLabel::staticMetaObject.className()))
        if (auto* label = qobject_cast<StatusLabel*>(object))
            return new AccessibleStatusLabel(label);
    return nullptr;
}

} // namespace

AccessibleStatusLabel::AccessibleStatusLabel(StatusLabel* label)
    : QAccessibleWidget(label, QAccessible::StaticText)
{}

void AccessibleStatusLabel::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

void* AccessibleStatusLabel::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString AccessibleStatusLabel::plainText() const
{
    const auto* label = static_cast<const QLabel*>(widget());
    if (label->textFormat() == Qt::PlainText)
        return label->text();
    return QTextDocumentFragment::fromHtml(label->text()).toPlainText();
}

QString AccessibleStatusLabel::text(QAccessible::Text kind) const
{
    switch (kind) {
    case QAccessible::Name:
        return widget()->accessibleName().isEmpty() ? plainText() : widget()->accessibleName();
    case QAccessible::Value:
        return plainText();
    default:
        return QAccessibleWidget::text(kind);
    }
}

QList<std::pair<QAccessibleInterface*, QAccessible::Relation>>
AccessibleStatusLabel::relations(QAccessible::Relation match) const
{
    auto found = QAccessibleWidget::relations(match);
    const auto* label = static_cast<const QLabel*>(widget());
    if ((match & QAccessible::Labelled) && label->buddy())
        found.append(
            {QAccessible::queryAccessibleInterface(label->buddy()), QAccessible::Labelled});
    return found;
}

QString AccessibleStatusLabel::text(int startOffset, int endOffset) const
{
    return plainText().mid(startOffset, endOffset - startOffset);
}

int AccessibleStatusLabel::characterCount() const
{
    return int(plainText().size());
}

void AccessibleStatusLabel::selection(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

QRect AccessibleStatusLabel::characterRect(int) const
{
    return {};
}

int AccessibleStatusLabel::offsetAtPoint(const QPoint&) const
{
    return -1;
}

QString AccessibleStatusLabel::attributes(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}
