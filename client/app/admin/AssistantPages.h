#pragma once

#include <QString>

#include <optional>

// The setup assistant's pages in their order, and what may happen on each.
namespace AssistantPages {

enum Page
{
    About,
    Admin,
    Users,
    Setup,
    Smtp,
    Connect,
    Finish,
    Count
};

// The administrator page's four fields.
struct AdminFields
{
    QString name;
    QString email;
    QString password;
    QString confirmation;
};

// The (untranslated) alert text that refuses going from `from` to `to`; none: allowed. Only
// leaving the administrator page forward is checked.
std::optional<QString> refusal(Page from, Page to, const AdminFields& fields);
// The administrator page's next button: all four fields filled.
bool adminNextEnabled(const AdminFields& fields);
bool previousEnabled(Page page);

} // namespace AssistantPages
