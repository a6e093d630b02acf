#pragma once
#include <com/sun/star/awt/FontDescriptor.hpp>
#include <com/sun/star/awt/XDevice.hpp>

#include <functional>
#include <optional>
#include <string>

#include "ui/control.h"

namespace vlrs::calc {

namespace uno = com::sun::star::uno;
namespace awt = com::sun::star::awt;

// Where a control draws its text: the pixels left once the toolkit took its bevel, indicator or arrow
// button, and whether the text wraps onto more lines.
struct TextRoom {
  int width = 0;
  int height = 0;
  bool wraps = false;
};

// The text a control shows as it is measured (captions without their access-key marks), and its room
// at the given size in pixels; nothing for kinds whose text is not fitted.
struct ShownText {
  std::string text;
  TextRoom room;
};
std::optional<ShownText> TextToFit(const ui::Control& c, int widthPx, int heightPx);

// Gives the control `font` through `apply`, then smaller heights, down to three quarters, until `text`
// fits `room` as `control` draws it (measured on the control itself, in its own font).
void FitFont(const uno::Reference<awt::XDevice>& control, awt::FontDescriptor font, const std::string& text,
             const TextRoom& room, const std::function<void(const awt::FontDescriptor&)>& apply);

}  // namespace vlrs::calc
