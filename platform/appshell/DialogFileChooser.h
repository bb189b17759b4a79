/*
 * Answers the FileChooser questions with Qt's file dialogs, shown over an optional parent widget
 * it does not own.
 */
#pragma once

#include "FileChooser.h"

class QWidget;

// The system's file panels.
class DialogFileChooser : public FileChooser
{
public:
    explicit DialogFileChooser(QWidget* parent = nullptr) : m_parent(parent) {}

    QString chooseFileToSave(const QString& proposedName) override;
    QString chooseFileToOpen() override;

private:
    QWidget* m_parent;
};
