/*
 * Gives the base bar its images and caps; painting stays with ZDProgressView.
 */
#include "ZDProgressView3.h"

ZDProgressView3::ZDProgressView3(QWidget* parent) : ZDProgressView(parent)
{
    disableStripes();
    setImages(QStringLiteral("BACK_PROGRESS_FULL_ORANGE"),
              QStringLiteral("BACK_PROGRESS_EMPTY_WHITE"));
    setCapWidths(11, 11);
}
