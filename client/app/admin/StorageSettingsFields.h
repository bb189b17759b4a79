#pragma once

#include "StorageSettingsForm.h"

#include <QWidget>

#include <memory>
#include <optional>

class DocumentUploader;
namespace Ui {
class StorageSettingsFields;
}

// The storage controls that the setup assistant and the settings window share: documents on
// or off, the hosted service or an own server with its fields, and the connection test.
class StorageSettingsFields : public QWidget
{
    Q_OBJECT
public:
    explicit StorageSettingsFields(QWidget* parent = nullptr);
    ~StorageSettingsFields() override;

    Ui::StorageSettingsFields& ui() { return *m_ui; }

    // What the controls hold, whatever their enabled state.
    StorageSettingsForm form() const;
    // Shows a form, with its enabling, without reporting an edit.
    void setForm(const StorageSettingsForm& form);

    // Tests the settings the controls hold with the uploader's connection test (the settings
    // in force come back after) and shows the outcome; the spinner turns and the button is
    // disabled meanwhile.
    void testWith(DocumentUploader& uploader);

signals:
    // The user changed a control.
    void edited();
    void testRequested();

private:
    void applyEnabling();
    void setTesting(bool testing);
    void showTestResult(const std::optional<QString>& error);

    std::unique_ptr<Ui::StorageSettingsFields> m_ui;
};
