#pragma once
#include <cstdint>
#include <vector>

namespace vlrs::ui {

// A small picture (toolbar faces, form pictures): ARGB pixels, row by row.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  bool operator==(const Image&) const = default;
};

}  // namespace vlrs::ui
