/*
 * Shares the empty image, zero caps and title position with ZDProgressViewBlocksGreen; only the
 * full image is different.
 */
#include "ZDProgressViewBlocksOrange.h"

#include "ProgressBarLayout.h"

ZDProgressViewBlocksOrange::ZDProgressViewBlocksOrange(QWidget* parent) : ZDProgressView(parent)
{
    disableStripes();
    setImages(QStringLiteral("BACK_PROGRESS_FULL_ORANGE_BLOCKS"),
              QStringLiteral("BACK_PROGRESS_EMPTY_BLOCKS"));
    setCapWidths(0, 0);
    setMarkerTitlePosition(ProgressBarLayout::LeftOfMarker);
}
