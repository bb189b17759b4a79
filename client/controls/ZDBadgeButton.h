#pragma once

#include <QPushButton>

class QImage;

// A push button that shows a count over its image; a count of 0 draws nothing at all. Views
// that show many badges (the task rows) paint them with the button's own drawing, without a
// widget each.
class ZDBadgeButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(int count READ count WRITE setCount)
public:
    explicit ZDBadgeButton(QWidget* parent = nullptr);

    int count() const { return m_count; }
    // Stores the count and redraws; nothing else.
    void setCount(int count);

    // A whole badge as the button draws it: the image at its own size, centred in `bounds`,
    // then the count. A count of 0 draws nothing.
    static void drawBadge(QPainter& painter, const QRect& bounds, const QImage& image, int count,
                          const QFont& font);
    // The count over what is drawn: decimal, white, `font` at 9 pixels, centred across
    // `bounds` from 4 points below its top.
    static void drawCount(QPainter& painter, const QRect& bounds, int count, const QFont& font);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint32 m_count = 0;
};
