/*
 * Differs from ZDProgressView3 only in the full image; the empty one is shared.
 */
#include "ZDProgressView4.h"

ZDProgressView4::ZDProgressView4(QWidget* parent) : ZDProgressView(parent)
{
    disableStripes();
    setImages(QStringLiteral("BACK_PROGRESS_FULL_ORANGE2"),
              QStringLiteral("BACK_PROGRESS_EMPTY_WHITE"));
    setCapWidths(11, 11);
}
