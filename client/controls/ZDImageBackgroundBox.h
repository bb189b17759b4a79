#pragma once

#include <QGroupBox>
#include <QImage>

// A box that paints an image stretched over its whole area, replacing what lies below, and then
// its frame, title and content on top. It is never transparent.
class ZDImageBackgroundBox : public QGroupBox
{
    Q_OBJECT
public:
    explicit ZDImageBackgroundBox(QWidget* parent = nullptr);

    QImage backgroundImage() const { return m_backgroundImage; }
    // A null image paints nothing.
    void setBackgroundImage(const QImage& image);
    bool isTransparent() const { return false; }
    // Kept for callers that switch transparency: the box stays opaque.
    void setTransparent(bool transparent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_backgroundImage;
};
