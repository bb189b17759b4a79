#pragma once

#include <QtGlobal>

// A number that no other record, and no earlier state of this record, ever had in this
// process: a record takes a new one at each change, so whatever was made from a record (its
// coding, say) is still current exactly while the record carries the stamp it had then.
// Copies take a stamp of their own.
class ChangeStamp
{
public:
    ChangeStamp() : m_value(next()) {}
    ChangeStamp(const ChangeStamp&) : m_value(next()) {}
    ChangeStamp& operator=(const ChangeStamp&)
    {
        renew();
        return *this;
    }

    void renew() { m_value = next(); }
    quint64 value() const { return m_value; }

private:
    static quint64 next();

    quint64 m_value;
};
