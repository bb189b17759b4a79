#pragma once

#include "PlaceholderAreaFactory.h"

// The main window's panes with the real calendar; the panes not built yet stay placeholders.
class CalendarAreaFactory : public PlaceholderAreaFactory
{
public:
    std::unique_ptr<CalendarArea> createCalendar(MainWindowHost& host) override;
};
