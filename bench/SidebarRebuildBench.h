#pragma once

class ZeltoDocument;

// After one received UpdateTask on a large document: the time to rebuild the sidebar and the
// shown task list, beside the time to apply the command alone, measured in the same run.
// Prints its figures and goal; false when something went wrong.
bool runSidebarRebuildBench(const ZeltoDocument& source);
