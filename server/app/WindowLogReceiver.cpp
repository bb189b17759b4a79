#include "WindowLogReceiver.h"

#include "ServerSettings.h"

#include <QDateTime>
#include <QLocale>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QScrollBar>

WindowLogReceiver::WindowLogReceiver(QPlainTextEdit* view, ServerSettings& settings,
                                     QObject* parent)
    : QObject(parent), m_view(view), m_settings(settings)
{
    view->setMaximumBlockCount(kMaximumLines);
    view->setReadOnly(true);
}

QString WindowLogReceiver::lineFor(const QString& message)
{
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    const QString stamp = locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                          locale.toString(now.time(), QLocale::ShortFormat);
    // The server's messages often end in a line break of their own; the view adds one.
    QStringView text(message);
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return QStringLiteral("%1 : %2").arg(stamp, text);
}

void WindowLogReceiver::printLog(const QString& message)
{
    append(lineFor(message), false);
}

void WindowLogReceiver::printDebugLog(const QString& message)
{
    append(lineFor(message), true);
}

void WindowLogReceiver::append(const QString& line, bool debug)
{
    // Queued even on the main thread, so a line logged from inside a widget's own event never
    // reenters the view; the settings are read there too.
    QMetaObject::invokeMethod(
        this,
        [this, line, debug] {
            if (!m_view || (debug && !m_settings.enableDebugLog()))
                return;
            // Plain text: a name a peer chose is never taken for markup.
            m_view->appendPlainText(line);
            m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->maximum());
        },
        Qt::QueuedConnection);
}
