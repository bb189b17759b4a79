#pragma once

#include "LogReceiver.h"

#include <QObject>
#include <QPointer>

class QPlainTextEdit;
class ServerSettings;

// The server's log in the window: "date time : message" lines, debug lines only while
// "enableDebugLog" is on. Lines may come from any thread; they are appended on the view's.
class WindowLogReceiver : public QObject, public LogReceiver
{
    Q_OBJECT
public:
    WindowLogReceiver(QPlainTextEdit* view, ServerSettings& settings, QObject* parent = nullptr);

    void printLog(const QString& message) override;
    void printDebugLog(const QString& message) override;

    // The line for a message logged now, in the user's short date and time formats.
    static QString lineFor(const QString& message);

    // A server that runs for months keeps only this many lines.
    static constexpr int kMaximumLines = 10000;

private:
    void append(const QString& line, bool debug);

    QPointer<QPlainTextEdit> m_view;
    ServerSettings& m_settings;
};
