#pragma once

#include <QApplication>

#include <ctime>

// The program's application object, which also adds up the main thread's processor time spent
// in painting (paint events, update requests, exposes; nested ones counted once), so that a
// benchmark can tell the main thread's other work from the drawing of the next frame.
class PaintTimedApplication : public QApplication
{
public:
    using QApplication::QApplication;

    // Processor time of the calling thread.
    static qint64 threadNanos()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    }

    qint64 paintNanos() const { return m_paintNanos; }

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (!isPaint(event->type()) || m_depth > 0)
            return QApplication::notify(receiver, event);
        ++m_depth;
        const qint64 start = threadNanos();
        const bool handled = QApplication::notify(receiver, event);
        m_paintNanos += threadNanos() - start;
        --m_depth;
        return handled;
    }

private:
    static bool isPaint(QEvent::Type type)
    {
        return type == QEvent::Paint || type == QEvent::UpdateRequest ||
               type == QEvent::UpdateLater || type == QEvent::Expose;
    }

    qint64 m_paintNanos = 0;
    int m_depth = 0;
};
