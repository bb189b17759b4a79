#pragma once

class QWidget;

// The main window's inspector pane, as the task editor and the palette use it.
class InspectorArea
{
public:
    virtual ~InspectorArea() = default;
    // Shows that view in the pane (none: empties it). The view stays owned by its maker.
    virtual void setInspectorView(QWidget* view) = 0;
    virtual QWidget* inspectorView() const = 0;
};
