/*
 * Sets both cap widths to zero, so no end part keeps a fixed width, and puts marker titles left.
 */
#include "ZDProgressViewBlocksGreen.h"

#include "ProgressBarLayout.h"

ZDProgressViewBlocksGreen::ZDProgressViewBlocksGreen(QWidget* parent) : ZDProgressView(parent)
{
    disableStripes();
    setImages(QStringLiteral("BACK_PROGRESS_FULL_GREEN_BLOCKS"),
              QStringLiteral("BACK_PROGRESS_EMPTY_BLOCKS"));
    setCapWidths(0, 0);
    setMarkerTitlePosition(ProgressBarLayout::LeftOfMarker);
}
