#pragma once

#include <QWidget>

class QTabWidget;

// The setup assistant's list of steps: one line per page, a dot and the page's label. Steps
// done are blue with bold labels, the current one gray and bold, later ones faded.
class AssistantStepView : public QWidget
{
    Q_OBJECT
public:
    enum class StepState
    {
        Done,
        Current,
        Later
    };
    static StepState stateOf(int step, int current);
    static constexpr int kLineHeight = 20;

    explicit AssistantStepView(QWidget* parent = nullptr);

    // The pages whose labels it lists (not owned).
    void setTabView(QTabWidget* tabView);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTabWidget* m_tabView = nullptr;
};
