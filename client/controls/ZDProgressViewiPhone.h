#pragma once

#include "ZDProgressView.h"

#include <optional>

// A rounded gradient bar: a dark gradient ground with a glossy fill of fully rounded ends; no
// scale and no current-value marker.
class ZDProgressViewiPhone : public ZDProgressView
{
    Q_OBJECT
public:
    explicit ZDProgressViewiPhone(QWidget* parent = nullptr);

    // The filled part for a share of the range, inset 1 point and never narrower than high;
    // none below a thousandth.
    static std::optional<QRectF> fillRect(const QRectF& bounds, double fraction);

    QSize sizeHint() const override { return QSize(200, 14); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
