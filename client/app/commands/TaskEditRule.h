#pragma once

class User;
class ZeltoDocument;
class ZeltoTask;

// The client's edit rule, the same on every path that changes a task (toolbar, menus, the
// editor, the done box, the calendar drag, the sidebar drop). A task is locked while another
// client edits it; it is foreign when the account's own member does not list it and the account
// is neither administrator nor may edit every task.
namespace TaskEditRule {

bool isLocked(const ZeltoTask& task);
bool isForeign(const ZeltoTask& task, const User& account, const ZeltoDocument& document);
bool mayEdit(const ZeltoTask& task, const User& account, const ZeltoDocument& document);
// mayEdit, and the account holds the delete right.
bool mayDelete(const ZeltoTask& task, const User& account, const ZeltoDocument& document);

} // namespace TaskEditRule
