#pragma once

#include "AttachedPopupWindow.h"

// The date panel's popover: an attached popup of a class of its own.
class ZDCalendarPanelPopover : public AttachedPopupWindow
{
    Q_OBJECT
public:
    using AttachedPopupWindow::AttachedPopupWindow;
};
