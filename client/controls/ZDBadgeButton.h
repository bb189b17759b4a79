#pragma once

#include <QPushButton>

// A push button that shows a count over its image; a count of 0 draws nothing at all.
class ZDBadgeButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(int count READ count WRITE setCount)
public:
    explicit ZDBadgeButton(QWidget* parent = nullptr);

    int count() const { return m_count; }
    // Stores the count and redraws; nothing else.
    void setCount(int count);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint32 m_count = 0;
};
