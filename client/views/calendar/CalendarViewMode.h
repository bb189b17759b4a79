#pragma once

// The calendar's view modes, shared by the grid, the timeline and their controller. Any other
// value shows nothing.
namespace CalendarViewMode {
constexpr int Day = 0;
constexpr int Week = 1;
constexpr int Month = 2;
} // namespace CalendarViewMode
