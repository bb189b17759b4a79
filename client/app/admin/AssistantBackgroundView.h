#pragma once

#include <QIcon>
#include <QWidget>

// Draws the application's icon faintly behind the setup assistant's pages: as high as the
// window, its lower left corner at the window's.
class AssistantBackgroundView : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kOpacity = 0.1;

    explicit AssistantBackgroundView(QWidget* parent = nullptr);

    const QIcon& image() const { return m_image; }
    void setImage(const QIcon& image);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon m_image;
};
