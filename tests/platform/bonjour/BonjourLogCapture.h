#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects every line the "zelto.bonjour" category logs while this object lives, debug lines
// included; other categories pass through to the previous handler. One at a time, main thread.
class BonjourLogCapture
{
public:
    BonjourLogCapture();
    ~BonjourLogCapture();
    BonjourLogCapture(const BonjourLogCapture&) = delete;
    BonjourLogCapture& operator=(const BonjourLogCapture&) = delete;

    QStringList lines() const { return m_lines; }
    // Lines that contain `text`.
    int count(const QString& text) const;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QtMessageHandler m_previous = nullptr;
    QStringList m_lines;
};
