#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>

// One value already written as property-list XML, for a place `nesting` containers deep (0:
// the top level). A dictionary being written may hold it as a value at that place: its bytes
// are copied as they stand, so a large value that many messages carry (the server's document
// in every login answer) is coded once. Written anywhere else, it makes the writing fail.
struct PropertyListFragment
{
    QByteArray xml;
    int nesting = 0;
};
Q_DECLARE_METATYPE(PropertyListFragment)

// An array whose elements are already written, each for a place `nesting` + 1 containers
// deep: a document's many tasks, each coded once, without a value per element to walk.
struct PropertyListFragmentArray
{
    QList<QByteArray> elements;
    int nesting = 0;
};
Q_DECLARE_METATYPE(PropertyListFragmentArray)
