/*
 * Sets the base bar's images and caps once, at construction; the class overrides no drawing.
 */
#include "ZDProgressView2.h"

ZDProgressView2::ZDProgressView2(QWidget* parent) : ZDProgressView(parent)
{
    disableStripes();
    setImages(QStringLiteral("BACK_PROGRESS_FULL_BLUE_LIGHT"),
              QStringLiteral("BACK_PROGRESS_EMPTY_GREEN"));
    setCapWidths(11, 11);
}
