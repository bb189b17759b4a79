#pragma once

#include "MailSettingsForm.h"

#include <QWidget>

#include <memory>

namespace Ui {
class MailSettingsFields;
}

// The mail controls that the setup assistant and the settings window share.
class MailSettingsFields : public QWidget
{
    Q_OBJECT
public:
    explicit MailSettingsFields(QWidget* parent = nullptr);
    ~MailSettingsFields() override;

    Ui::MailSettingsFields& ui() { return *m_ui; }

    MailSettingsForm form() const;
    // Shows a form, with its enabling, without reporting an edit.
    void setForm(const MailSettingsForm& form);
    // The relay's fields and both boxes follow the mail switch; the sender field stays
    // enabled and is read-only while mail is off.
    void applyEnabling();

signals:
    // The user changed a control.
    void edited();

private:
    std::unique_ptr<Ui::MailSettingsFields> m_ui;
};
