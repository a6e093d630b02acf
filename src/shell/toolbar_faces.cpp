/*
 * Draws the six toolbar faces pixel by pixel into ARGB images. Each face function makes a Canvas,
 * paints its shapes from back to front, later ones overwriting earlier ones, and moves the image
 * out with take(). Coordinates are derived from the requested size, mostly by integer division,
 * and both corners of a shape's box belong to it.
 */
#include "shell/toolbar_faces.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace vlrs {

namespace {

using Argb = std::uint32_t;

constexpr Argb kOutline = 0xFF202020;
constexpr Argb kPaper = 0xFFFFFFFF;
constexpr Argb kEnvelope = 0xFFF4E7B8;
constexpr Argb kInk = 0xFF3060B0;
constexpr Argb kGold = 0xFFE8B020;
constexpr Argb kGoldDark = 0xFFA07010;
constexpr Argb kSteel = 0xFF708090;
constexpr Argb kGreen = 0xFF20A040;
constexpr Argb kScreen = 0xFF90C8F0;

// A small raster with the few shapes the faces need; everything outside the picture is clipped.
class Canvas {
 public:
  // Negative sizes become 0, which keeps the pixel count from turning into a huge unsigned number.
  // Pixels start at 0, whose zero alpha is fully transparent.
  Canvas(int width, int height)
      : image_{std::max(width, 0), std::max(height, 0),
               std::vector<Argb>(static_cast<std::size_t>(std::max(width, 0) * std::max(height, 0)), 0u)} {}

  int width() const { return image_.width; }
  int height() const { return image_.height; }

  // The drawing methods reach the pixels through this bounds check, so they may run past the
  // edges, even on an empty image.
  void set(int x, int y, Argb c) {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
    image_.pixels[static_cast<std::size_t>(y * image_.width + x)] = c;
  }

  void fillRect(int x0, int y0, int x1, int y1, Argb c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) set(x, y, c);
  }

  void frameRect(int x0, int y0, int x1, int y1, Argb c) {
    line(x0, y0, x1, y0, c);
    line(x1, y0, x1, y1, c);
    line(x1, y1, x0, y1, c);
    line(x0, y1, x0, y0, c);
  }

  // Bresenham.
  void line(int x0, int y0, int x1, int y1, Argb c) {
    // dy is kept negative so that one error term serves all directions. From (0,0) to (2,1), err
    // starts at 2 - 1 = 1 and the pixels set are (0,0), (1,1) and (2,1).
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    while (true) {
      set(x0, y0, c);
      // Tested after the pixel is set, so the end point is drawn, and a line of one point too.
      if (x0 == x1 && y0 == y1) break;
      const int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x0 += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y0 += sy;
      }
    }
  }

  // A filled ellipse in the box, with an outline.
  void ellipse(int x0, int y0, int x1, int y1, Argb fill, Argb outline) {
    const double cx = (x0 + x1) / 2.0;
    const double cy = (y0 + y1) / 2.0;
    // The extra half pixel reaches the outer edge of the border pixels and keeps the radius above
    // zero for a box one pixel wide. For columns 0 to 24 the centre is 12 and rx 12.5, so column 0
    // lies at -0.96, inside.
    const double rx = (x1 - x0) / 2.0 + 0.5;
    const double ry = (y1 - y0) / 2.0 + 0.5;
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const double nx = (x - cx) / rx;
        const double ny = (y - cy) / ry;
        const double d = nx * nx + ny * ny;
        // d is a squared distance, so the outline starts at about 0.84 of the radius, the square
        // root of 0.70.
        if (d <= 1.0) set(x, y, d > 0.70 ? outline : fill);
      }
    }
  }

  // A filled triangle (scan by the sign of the three edge functions).
  void triangle(int ax, int ay, int bx, int by, int cx, int cy, Argb c) {
    // The sign tells on which side of the line from p to q the point lies; 0 means on it.
    auto edge = [](int px, int py, int qx, int qy, int x, int y) {
      return (qx - px) * (y - py) - (qy - py) * (x - px);
    };
    const int minX = std::min({ax, bx, cx}), maxX = std::max({ax, bx, cx});
    const int minY = std::min({ay, by, cy}), maxY = std::max({ay, by, cy});
    for (int y = minY; y <= maxY; ++y) {
      for (int x = minX; x <= maxX; ++x) {
        const int e0 = edge(ax, ay, bx, by, x, y);
        const int e1 = edge(bx, by, cx, cy, x, y);
        const int e2 = edge(cx, cy, ax, ay, x, y);
        // Both signs are accepted, so the corners may be given in either turning order. Zero
        // counts as inside, which draws the edges.
        if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0)) set(x, y, c);
      }
    }
  }

  // Moves the pixels out; the canvas is not to be drawn on afterwards.
  ui::Image take() { return std::move(image_); }

 private:
  ui::Image image_;
};

}  // namespace

ui::Image EnvelopeFace(int width, int height) {
  Canvas c(width, height);
  const int x0 = 1, x1 = width - 2;
  // At 26 x 26 the body spans rows 6 to 20, and the flap lines meet at (12, 14), one row below the
  // middle.
  const int y0 = height / 4, y1 = height - height / 4;
  c.fillRect(x0, y0, x1, y1, kEnvelope);
  c.frameRect(x0, y0, x1, y1, kOutline);
  // The flap.
  const int mx = (x0 + x1) / 2, my = (y0 + y1) / 2 + 1;
  c.line(x0, y0, mx, my, kOutline);
  c.line(x1, y0, mx, my, kOutline);
  return c.take();
}

ui::Image ReportSheetFace(int width, int height) {
  Canvas c(width, height);
  // At 25 x 26 the sheet spans columns 5 to 20 and rows 1 to 24, which leaves text lines at rows
  // 5, 9, 13, 17 and 21.
  const int x0 = width / 5, x1 = width - width / 5;
  const int y0 = 1, y1 = height - 2;
  c.fillRect(x0, y0, x1, y1, kPaper);
  c.frameRect(x0, y0, x1, y1, kOutline);
  // Lines of text.
  for (int y = y0 + 4; y <= y1 - 3; y += 4) c.line(x0 + 3, y, x1 - 3, y, kInk);
  return c.take();
}

ui::Image CoinsFace(int width, int height) {
  Canvas c(width, height);
  // At 28 x 23 a coin's box reaches 16 columns right and 7 rows down from its corner. The corners
  // are (1,1), (4,6) and (8,12), so each coin covers part of the one before.
  const int coinW = width * 3 / 5;
  const int coinH = height / 3;
  // A stack of three coins, the front one lowest and to the right.
  const int offsets[][2] = {{0, 0}, {width / 8, height / 4}, {width / 4, height / 2}};
  for (const auto& o : offsets) {
    const int x = 1 + o[0], y = 1 + o[1];
    c.ellipse(x, y, std::min(x + coinW, width - 2), std::min(y + coinH, height - 2), kGold, kGoldDark);
  }
  return c.take();
}

ui::Image GearFace(int width, int height) {
  Canvas c(width, height);
  const int size = std::min(width, height);
  const double cx = (width - 1) / 2.0, cy = (height - 1) / 2.0;
  // At 27 x 25 the teeth reach radius 11.5, the gaps 8.625 and the hole 3.45.
  const double outer = size / 2.0 - 1.0;
  const double inner = outer * 0.75;
  const double hole = outer * 0.30;
  constexpr int kTeeth = 6;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double dx = x - cx, dy = y - cy;
      const double r = std::sqrt(dx * dx + dy * dy);
      // atan2 gives -pi to pi; the shift makes the angle non-negative, as the phase below needs.
      const double angle = std::atan2(dy, dx) + std::numbers::pi;
      // The phase runs from 0 to 1 over each 60 degrees: the first half is a tooth, the second a
      // gap. An angle of 45 degrees gives 0.75, a gap.
      const double phase = std::fmod(angle * kTeeth / (2 * std::numbers::pi), 1.0);
      const double edge = phase < 0.5 ? outer : inner;
      if (r <= edge && r > hole) c.set(x, y, kSteel);
    }
  }
  return c.take();
}

ui::Image PlayFace(int width, int height) {
  Canvas c(width, height);
  c.ellipse(0, 0, width - 1, height - 1, kGreen, kGreen);
  // At 25 x 22 the triangle has its upright side at column 9, rows 5 to 16, and its tip at (18,
  // 10).
  const int x0 = width * 3 / 8, x1 = width * 3 / 4;
  const int y0 = height / 4, y1 = height - 1 - height / 4;
  c.triangle(x0, y0, x0, y1, x1, (y0 + y1) / 2, kPaper);
  return c.take();
}

ui::Image PhoneFace(int width, int height) {
  Canvas c(width, height);
  // At 23 x 21 the body spans columns 5 to 17 and rows 1 to 19, the screen columns 7 to 15 and
  // rows 3 to 12.
  const int x0 = width / 4, x1 = width - 1 - width / 4;
  const int y0 = 1, y1 = height - 2;
  c.fillRect(x0, y0, x1, y1, kOutline);
  // Screen and button.
  c.fillRect(x0 + 2, y0 + 2, x1 - 2, y1 - height / 3, kScreen);
  const int bx = (x0 + x1) / 2;
  c.fillRect(bx - 1, y1 - 3, bx + 1, y1 - 2, kPaper);
  return c.take();
}

}  // namespace vlrs
