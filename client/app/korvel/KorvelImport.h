#pragma once

#include <QVariantList>
#include <QVariantMap>

class ZeltoCategory;

// The new tasks that the todos of a Korvel "project.xml" become. A readable file with
// unexpected content gives what it holds: a missing text reads as empty, a missing number or
// boolean as 0 or NO, a todo without a whole date keeps a new task's date.
class KorvelImport
{
public:
    // The dictionary forms of the new tasks, in todo order, each in `target`.
    static QVariantList taskDictionaries(const QVariantMap& project, const ZeltoCategory& target);
};
