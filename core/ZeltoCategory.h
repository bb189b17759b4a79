#pragma once

#include "ChangeStamp.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>

class ZeltoTask;

class ZeltoCategory
{
public:
    ZeltoCategory() = default;
    explicit ZeltoCategory(quint64 identifier) : m_ID(identifier) {}

    // Task identifiers equal to 0 are dropped; the attribute dictionary starts empty.
    static std::unique_ptr<ZeltoCategory> initFromDictionnary(const QVariantMap& dictionary);
    QVariantMap toDictionnary() const;

    // Title, identifier and tasks; the edit flag stays behind.
    std::unique_ptr<ZeltoCategory> copy() const;

    // Appends without a duplicate check; removal takes every copy.
    void _addTask(const ZeltoTask& task);
    void _removeTask(const ZeltoTask& task);
    const QList<quint64>& tasks() const { return m_tasks; }

    const QString& title() const { return m_title; }
    void setTitle(const QString& title)
    {
        m_title = title;
        m_stamp.renew();
    }
    quint64 ID() const { return m_ID; }
    void setID(quint64 identifier)
    {
        m_ID = identifier;
        m_stamp.renew();
    }
    // Changes with every change of what the category stores.
    quint64 changeStamp() const { return m_stamp.value(); }

    // Holds only the edit flag; neither stored nor sent.
    QVariantMap& attributes() { return m_attributes; }
    const QVariantMap& attributes() const { return m_attributes; }

    ZeltoCategory(const ZeltoCategory&) = delete;
    ZeltoCategory& operator=(const ZeltoCategory&) = delete;

private:
    QList<quint64> m_tasks;
    QString m_title = QStringLiteral("");
    QVariantMap m_attributes;
    quint64 m_ID = 0;
    ChangeStamp m_stamp;
};
