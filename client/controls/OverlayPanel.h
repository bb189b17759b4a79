#pragma once

#include <QWidget>

// A floating tool panel that takes the keyboard focus when shown, unlike a plain tool window.
class OverlayPanel : public QWidget
{
    Q_OBJECT
public:
    explicit OverlayPanel(QWidget* parent = nullptr);

    bool canBecomeKeyWindow() const { return true; }
};
