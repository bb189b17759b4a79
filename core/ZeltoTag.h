#pragma once

#include "ChangeStamp.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>

class ZeltoTask;

// A tag is known by its name; it has no object identifier.
class ZeltoTag
{
public:
    ZeltoTag() = default;
    explicit ZeltoTag(const QString& name) : m_name(name) {}

    // Every identifier stays, 0 included.
    static std::unique_ptr<ZeltoTag> initFromDictionnary(const QVariantMap& dictionary);
    QVariantMap toDictionnary() const;

    // Appends without a duplicate check; removal takes every copy.
    void _addTask(const ZeltoTask& task);
    void _removeTask(const ZeltoTask& task);
    const QList<quint64>& tasks() const { return m_tasks; }

    const QString& name() const { return m_name; }
    void setName(const QString& name)
    {
        m_name = name;
        m_stamp.renew();
    }
    // Changes with every change of what the tag stores.
    quint64 changeStamp() const { return m_stamp.value(); }

    ZeltoTag(const ZeltoTag&) = delete;
    ZeltoTag& operator=(const ZeltoTag&) = delete;

private:
    QList<quint64> m_tasks;
    QString m_name = QStringLiteral("");
    ChangeStamp m_stamp;
};
