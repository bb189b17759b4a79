#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

// The client's own images, drawn as vector files in the controls' resources and rendered at
// the size asked for.
namespace ControlImages {

// `name` without extension ("icon_tag", "bt-bubble_red"); a null image for an unknown name.
QImage image(const QString& name, const QSize& size);
QIcon icon(const QString& name);
bool exists(const QString& name);

} // namespace ControlImages
