#pragma once

#include <QDialog>

// The window of an editor shown as a sheet: modal to its parent window, holding the editor's
// view, made once and reused.
class SheetWindow : public QDialog
{
    Q_OBJECT
public:
    explicit SheetWindow(QWidget* view);
    // Shows it window-modal on `window` (none: on no window).
    void showFor(QWidget* window);
    // Orders it out; the view stays in it for the next show.
    void end();

private:
    QWidget* m_view;
};
