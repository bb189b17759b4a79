#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

// Tells a view when it must lay itself out again: its superview (the viewport of its scroll
// area) changed size, or the view moved to another superview.
class SuperviewFollower : public QObject
{
public:
    SuperviewFollower(QWidget& view, std::function<void()> layout);

    QWidget* superview() const { return m_superview; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchSuperview();

    QWidget& m_view;
    std::function<void()> m_layout;
    QPointer<QWidget> m_superview;
};
