/*
 * Decides the assistant's page changes and button states from plain values, without touching a
 * widget.
 */
#include "AssistantPages.h"

namespace AssistantPages {

std::optional<QString> refusal(Page from, Page to, const AdminFields& fields)
{
    // Going back to About passes even with empty fields, while a jump from Admin to Smtp is
    // checked like a single step.
    if (from != Admin || to == About || to == Admin)
        return std::nullopt;
    // The first failing check gives the text; the name is left to adminNextEnabled().
    if (fields.email.isEmpty())
        return QStringLiteral("You must enter an email address");
    if (fields.password.isEmpty())
        return QStringLiteral("You must enter a password");
    if (fields.password != fields.confirmation)
        return QStringLiteral("You need to confirm your password.");
    return std::nullopt;
}

bool adminNextEnabled(const AdminFields& fields)
{
    return !fields.name.isEmpty() && !fields.email.isEmpty() && !fields.password.isEmpty() &&
           !fields.confirmation.isEmpty();
}

bool previousEnabled(Page page)
{
    return page != About && page != Finish;
}

} // namespace AssistantPages
