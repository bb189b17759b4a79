#pragma once

#include "ZDSimpleTextFieldCell.h"

#include <QImage>
#include <QSizeF>

// A source-list row: an icon on the left, a count badge on the right, the text between.
// A value class; every rectangle is in the frame's coordinates, y growing downwards when
// `flipped` (as in every Qt view) and upwards otherwise.
class ZDSourceListCell : public ZDSimpleTextFieldCell
{
public:
    struct Margins
    {
        double top = 0;
        double bottom = 0;
        double left = 0;
        double right = 0;
        double contentLeft = 3;  // between icon and text
        double contentRight = 3; // between text and badge (or the right margin)
    };

    // The icon's image, centred and scaled down only, keeping proportions.
    struct IconCell
    {
        QImage image;
    };

    ZDSourceListCell();

    const Margins& margins() const { return m_margins; }
    void setMargins(const Margins& margins) { m_margins = margins; }
    bool drawsIcon() const { return m_drawsIcon; }
    void setDrawsIcon(bool draws) { m_drawsIcon = draws; }
    IconCell& iconCell() { return m_iconCell; }
    const IconCell& iconCell() const { return m_iconCell; }
    QSizeF iconSize() const { return m_iconSize; }
    void setIconSize(const QSizeF& size) { m_iconSize = size; }
    bool drawsBadge() const { return m_drawsBadge; }
    void setDrawsBadge(bool draws) { m_drawsBadge = draws; }
    ZDSimpleTextFieldCell& badgeCell() { return m_badgeCell; }
    const ZDSimpleTextFieldCell& badgeCell() const { return m_badgeCell; }
    QSizeF badgeMinSize() const { return m_badgeMinSize; }
    void setBadgeMinSize(const QSizeF& size) { m_badgeMinSize = size; }
    QSizeF badgeMaxSize() const { return m_badgeMaxSize; }
    void setBadgeMaxSize(const QSizeF& size) { m_badgeMaxSize = size; }

    QRectF iconFrameWithFrame(const QRectF& frame, bool flipped = true) const;
    // Measures the badge cell's text in its font.
    QRectF badgeFrameWithFrame(const QRectF& frame, bool flipped = true) const;
    QRectF badgeFrameForTextSize(const QRectF& frame, const QSizeF& measured,
                                 bool flipped = true) const;
    QRectF textFrameWithFrame(const QRectF& frame, bool flipped = true) const;

    // Icon, then badge, then text; the selection highlight is the view's.
    void drawWithFrame(QPainter& painter, const QRectF& frame) const override;

private:
    double verticalOffset(const QRectF& frame, double height, bool flipped) const;

    Margins m_margins;
    bool m_drawsIcon = true;
    IconCell m_iconCell;
    QSizeF m_iconSize{24, 24};
    bool m_drawsBadge = true;
    ZDSimpleTextFieldCell m_badgeCell;
    QSizeF m_badgeMinSize{24, 16};
    QSizeF m_badgeMaxSize{64, 16};
};
