/*
 * Strips the base bar down: caps of 8 instead of 11, no ticks and no current-value marker.
 */
#include "ZDProgressViewThin.h"

ZDProgressViewThin::ZDProgressViewThin(QWidget* parent) : ZDProgressView(parent)
{
    disableStripes();
    setImages(QStringLiteral("BACK_PROGRESS_FULL_BLUE_THIN"),
              QStringLiteral("BACK_PROGRESS_EMPTY_WHITE_THIN"));
    setCapWidths(8, 8);
    setTicksCount(0);
    setDisplayValueMarker(false);
    setMarkersAtTop(false);
}
