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

    // Escape and the window's close button: the editor's Cancel, which ends the sheet and
    // tells its delegate.
    void reject() override;

signals:
    void cancelRequested();

private:
    QWidget* m_view;
};
