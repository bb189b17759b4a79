#pragma once

#include <memory>

class ZeltoTask;

// What the local copy of a task takes from an UpdateTask that the server sent on. Outside an
// edit that is the received task. While this client edits the task, the editor has changed the
// local task in place since the edit started, so the update is merged three ways against the
// task as the server held it then: what the edit changed stays, everything else follows the
// server, and the UpdateTask at the edit's end carries both.
namespace ReceivedTaskMerge {

// The task to take: its values and lists go through TaskRelationMerge, its attributes replace
// the local ones. `editStart` is the task as the server held it when the edit started (or as
// the last update received during the edit left it); none when this client does not edit the
// task. Per value (title, date, description, due flags, priority, done, flagged): the local one
// when the edit changed it, else the received one. Per list (categories, members, stored
// documents, tags): the received entries without those the edit removed, then those the edit
// added, so that both members' changes to one list hold. Attributes: the server's stamps, with
// the local edit lock kept (an absent lock stays absent).
std::unique_ptr<ZeltoTask> taken(const ZeltoTask& local, const ZeltoTask& received,
                                 const ZeltoTask* editStart);

} // namespace ReceivedTaskMerge
