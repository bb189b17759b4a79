#pragma once

#include <QString>

// Asks the user for a file (modal panels limited to XML files). An empty path: cancelled.
class FileChooser
{
public:
    virtual ~FileChooser() = default;
    virtual QString chooseFileToSave(const QString& proposedName) = 0;
    virtual QString chooseFileToOpen() = 0;
};
