#pragma once

#include <QPointer>
#include <QScrollArea>

// A scroll area that follows another one's horizontal scrolling (the timeline follows the
// grid). Only the horizontal position is taken over.
class SynchroScrollView : public QScrollArea
{
    Q_OBJECT
public:
    explicit SynchroScrollView(QWidget* parent = nullptr);

    // Stops following the previous one. Observed, not owned.
    void setSynchronizedScrollView(QScrollArea* scrollView);
    void stopSynchronizing();
    QScrollArea* synchronizedScrollView() const { return m_synchronizedScrollView; }
    // Leaves room at the right, where the followed area shows its vertical scroller.
    void reserveRightMargin(int width) { setViewportMargins(0, 0, width, 0); }

private:
    void followScrolling();

    QPointer<QScrollArea> m_synchronizedScrollView;
    QMetaObject::Connection m_connection;
};
