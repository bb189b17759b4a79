#include "AssistantStepView.h"

#include <QPainter>
#include <QTabWidget>

namespace {

QColor dotColor(AssistantStepView::StepState state)
{
    switch (state) {
    case AssistantStepView::StepState::Done:
        return QColor(0x2f, 0x6f, 0xd6);
    case AssistantStepView::StepState::Current:
        return QColor(0x70, 0x70, 0x70);
    case AssistantStepView::StepState::Later:
        return QColor(0xc8, 0xc8, 0xc8);
    }
    // Reached only by a value outside the enum; the result is an invalid colour.
    return {};
}

} // namespace

// With current 2, steps 0 and 1 are Done, 2 is Current and 3 onwards are Later.
AssistantStepView::StepState AssistantStepView::stateOf(int step, int current)
{
    if (step < current)
        return StepState::Done;
    return step == current ? StepState::Current : StepState::Later;
}

AssistantStepView::AssistantStepView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("stepView"));
    setAccessibleName(tr("Steps"));
}

void AssistantStepView::setTabView(QTabWidget* tabView)
{
    m_tabView = tabView;
    // The overload without arguments is picked, so the signal's index is dropped; paintEvent()
    // asks for it again.
    if (m_tabView)
        connect(m_tabView, &QTabWidget::currentChanged, this, qOverload<>(&QWidget::update));
    // The size hint depends on the number of tabs, and layouts are told of it only here, so the
    // tabs should exist before this call.
    updateGeometry();
    update();
}

QSize AssistantStepView::sizeHint() const
{
    const int steps = m_tabView ? m_tabView->count() : 0;
    return {170, steps * kLineHeight};
}

void AssistantStepView::paintEvent(QPaintEvent*)
{
    if (!m_tabView)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont bold = font();
    bold.setPointSize(13);
    bold.setBold(true);
    QFont plain = bold;
    plain.setBold(false);
    const int current = m_tabView->currentIndex();
    for (int step = 0; step < m_tabView->count(); ++step) {
        const StepState state = stateOf(step, current);
        const QRect line(0, step * kLineHeight, width(), kLineHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(dotColor(state));
        painter.drawEllipse(QRectF(line.left() + 3, line.top() + 5, 10, 10));

        const QRect label = line.adjusted(20, 0, 0, 0);
        const QString text = m_tabView->tabText(step);
        painter.setFont(state == StepState::Later ? plain : bold);
        // The shadow one pixel below each label, dark on the dark look.
        painter.setPen(Qt::black);
        painter.drawText(label.translated(0, 1), Qt::AlignLeft | Qt::AlignVCenter, text);
        // Done and current steps in the page's text, later ones in its text for what is off.
        painter.setPen(
            palette().color(state == StepState::Later ? QPalette::Disabled : QPalette::Active,
                            QPalette::WindowText));
        painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, text);
    }
}
