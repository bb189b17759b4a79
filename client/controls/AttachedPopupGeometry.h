#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where an attached popup lies relative to the point it points at.
enum class AttachedPopupSide
{
    Automatic,
    Left,
    Right,
    Above,
    Below,
};

// The settings of an attached popup's look.
struct AttachedPopupLook
{
    enum class Background
    {
        Control, // member cards
        Window,  // image previews
    };

    double distance = 0;
    QColor borderColor = QColor::fromRgbF(1, 1, 1, 0.75f);
    QColor backgroundColor;
    double viewMargin = 3;
    double borderWidth = 1;
    double cornerRadius = 6;
    bool hasArrow = true;
    bool drawsRoundCornerBesideArrow = true;
    double arrowBaseWidth = 28;
    double arrowHeight = 16;
    AttachedPopupSide side = AttachedPopupSide::Automatic;

    // The client's look, the same for every popup but for the background.
    static AttachedPopupLook client(Background background);
};

// The layout maths of an attached popup: its frame on screen, where its arrow sits and where
// its content goes. Pure, so that it is tested without a window.
class AttachedPopupGeometry
{
public:
    struct Layout
    {
        QRect frame;            // global
        AttachedPopupSide side; // never Automatic
        QPointF arrowTip;       // in frame coordinates
        QRect contentRect;      // in frame coordinates
    };

    // `point` is global; `screen` the room the popup should stay in.
    static Layout layout(const QSize& contentSize, const QPoint& point,
                         const AttachedPopupLook& look, const QRect& screen);
    // The outline to fill and stroke, in frame coordinates.
    static QPainterPath outline(const Layout& layout, const AttachedPopupLook& look);

private:
    static AttachedPopupSide chooseSide(const QSize& size, const QPoint& point,
                                        const QRect& screen);
};
