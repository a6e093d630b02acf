#pragma once
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "ui/image.h"

namespace vlrs::qt {

// ARGB pixels row by row, as the core draws them; an empty image gives a null QImage.
QImage ToQImage(const ui::Image& image);
ui::Image FromQImage(const QImage& image);
QPixmap ToQPixmap(const ui::Image& image);
QIcon ToQIcon(const ui::Image& image);

}  // namespace vlrs::qt
