// vlrs-icon: writes the application icon, the toolbar's Send SMS face drawn at SIZE x SIZE, as a PNG.
#include <QImage>
#include <cstdio>
#include <string>

#include "shell/toolbar_faces.h"

int main(int argc, char** argv) {
  const int size = argc == 3 ? std::atoi(argv[1]) : 0;
  if (size < 16 || size > 1024) {
    std::fputs("usage: vlrs-icon SIZE OUTPUT.png (SIZE 16 to 1024)\n", stderr);
    return 2;
  }
  const vlrs::ui::Image face = vlrs::EnvelopeFace(size, size);
  QImage image(face.width, face.height, QImage::Format_ARGB32);
  for (int y = 0; y < face.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < face.width; ++x) line[x] = face.pixels[static_cast<std::size_t>(y) * face.width + x];
  }
  if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "vlrs-icon: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
