/*
 * Copies pixels between ui::Image and QImage, and builds pixmaps and icons on top of that. An
 * unusable image travels through the chain as a null or empty object, not as an error.
 */
#include "app/qt_image.h"

#include <cstring>

namespace vlrs::qt {

QImage ToQImage(const ui::Image& image) {
  const auto count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  // A buffer shorter than width times height is refused too, since the copy below would read past
  // its end.
  if (image.width <= 0 || image.height <= 0 || image.pixels.size() < count) return {};
  QImage out(image.width, image.height, QImage::Format_ARGB32);
  for (int y = 0; y < image.height; ++y) {
    // Copied row by row because QImage determines where each scan line starts.
    std::memcpy(out.scanLine(y), image.pixels.data() + static_cast<std::size_t>(y) * image.width,
                static_cast<std::size_t>(image.width) * sizeof(std::uint32_t));
  }
  return out;
}

ui::Image FromQImage(const QImage& image) {
  ui::Image out;
  if (image.isNull()) return out;
  // Guarantees four bytes per pixel, which the row copy relies on.
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  out.width = argb.width();
  out.height = argb.height();
  out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
  for (int y = 0; y < out.height; ++y) {
    std::memcpy(out.pixels.data() + static_cast<std::size_t>(y) * out.width, argb.constScanLine(y),
                static_cast<std::size_t>(out.width) * sizeof(std::uint32_t));
  }
  return out;
}

QPixmap ToQPixmap(const ui::Image& image) {
  const QImage q = ToQImage(image);
  return q.isNull() ? QPixmap() : QPixmap::fromImage(q);
}

QIcon ToQIcon(const ui::Image& image) {
  const QPixmap p = ToQPixmap(image);
  return p.isNull() ? QIcon() : QIcon(p);
}

}  // namespace vlrs::qt
