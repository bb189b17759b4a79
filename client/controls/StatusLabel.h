#pragma once

#include <QLabel>

// A label that reports a state which changes while the window is open (the connection, the
// activity line, a count, a step). Its accessible name says what it reports; assistive tools
// read the state itself through its text (AccessibleStatusLabel) and hear of each change.
class StatusLabel : public QLabel
{
    Q_OBJECT
public:
    // Made without text, so that the first accessible question finds this class.
    explicit StatusLabel(QWidget* parent = nullptr);

    // QLabel::setText, then the text change for assistive tools.
    void setText(const QString& text);
};
