/*
 * Converts between the mail controls' values and the dictionary exchanged with the server. Both
 * directions use the same eight keys, so a key changed in one must be changed in the other. Only
 * the port changes type on the way: text in the form, a number in the dictionary.
 */
#include "MailSettingsForm.h"

#include "StorageSettingsForm.h"

QVariantMap MailSettingsForm::toSmtpInfo() const
{
    return {
        {QStringLiteral("useEmailService"), useMail},
        {QStringLiteral("smtpServerAddress"), address},
        {QStringLiteral("smtpServerPort"), portNumberOf(port)},
        {QStringLiteral("smtpServerFrom"), from},
        {QStringLiteral("smtpServerUsername"), username},
        {QStringLiteral("smtpServerPassword"), password},
        {QStringLiteral("smtpUseAuth"), useAuth},
        {QStringLiteral("smtpUseTLS"), useTLS},
    };
}

// Missing keys give empty texts and unchecked boxes, so an empty dictionary is accepted.
MailSettingsForm MailSettingsForm::fromSmtpInfo(const QVariantMap& smtpInfo)
{
    MailSettingsForm form;
    form.useMail = smtpInfo.value(QStringLiteral("useEmailService")).toBool();
    form.address = smtpInfo.value(QStringLiteral("smtpServerAddress")).toString();
    // A stored 25 shows as "25"; a missing or non-numeric value becomes 0 and shows as "0", not as
    // an empty field.
    form.port = QString::number(smtpInfo.value(QStringLiteral("smtpServerPort")).toInt());
    form.from = smtpInfo.value(QStringLiteral("smtpServerFrom")).toString();
    form.username = smtpInfo.value(QStringLiteral("smtpServerUsername")).toString();
    form.password = smtpInfo.value(QStringLiteral("smtpServerPassword")).toString();
    form.useTLS = smtpInfo.value(QStringLiteral("smtpUseTLS")).toBool();
    form.useAuth = smtpInfo.value(QStringLiteral("smtpUseAuth")).toBool();
    return form;
}
