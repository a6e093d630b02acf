#pragma once
#include <string>

#include "ui/image.h"

namespace vlrs::calc {

// The picture as PNG bytes (RGBA, uncompressed deflate blocks: faces are tiny).
std::string PngBytes(const ui::Image& image);

}  // namespace vlrs::calc
