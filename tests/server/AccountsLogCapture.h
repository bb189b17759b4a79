#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects every line the "zelto.accounts" category logs while this object lives, debug lines
// included, from any thread; other categories pass through to the previous handler. One at a
// time.
class AccountsLogCapture
{
public:
    AccountsLogCapture();
    ~AccountsLogCapture();
    AccountsLogCapture(const AccountsLogCapture&) = delete;
    AccountsLogCapture& operator=(const AccountsLogCapture&) = delete;

    QStringList lines() const;
    // Lines that contain `text`.
    int count(const QString& text) const;
    // Lines of that severity.
    int count(QtMsgType type) const;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_lines;
    QList<QtMsgType> m_types;
};
