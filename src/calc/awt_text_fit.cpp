/*
 * Works out which text a control shows and how much room it has, then shrinks the control's font
 * until that text fits. TextToFit picks text and room by control kind; FitFont takes both, sets a
 * font through the caller's callback and measures the outcome on the control itself. The fit test
 * compares the width of one line, or counts wrapped lines where the room is high enough for
 * several.
 */
#include "calc/awt_text_fit.h"

#include <com/sun/star/awt/DeviceInfo.hpp>
#include <com/sun/star/awt/SimpleFontMetric.hpp>
#include <com/sun/star/awt/XFont.hpp>

#include "calc/awt_text_padding.h"
#include "calc/uno_text.h"
#include "ui/controls.h"

namespace vlrs::calc {

namespace {

// Two '&' in a row stand for one visible '&' and a single one only marks the access key: "Save &&
// E&xit" is measured as "Save & Exit".
std::string Plain(const std::string& caption) {
  std::string out;
  out.reserve(caption.size());
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] == '&') {
      out += '&';
      ++i;
    } else if (caption[i] != '&') {
      out += caption[i];
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();  // blanks at the end show nothing
  return out;
}

int Width(const uno::Reference<awt::XFont>& font, const std::string& text) {
  return font->getStringWidth(Uno(text));
}

// Lines a word-wrapping text needs in `room` pixels; none when a word alone is wider.
std::optional<int> WrappedLines(const uno::Reference<awt::XFont>& font, const std::string& text, int room) {
  int lines = 0;
  std::size_t start = 0;
  // The `<=` counts the empty line after a closing line break as well: "a\n" needs 2 lines.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    ++lines;
    std::string line;
    std::size_t word = start;
    while (word < end) {
      std::size_t stop = text.find(' ', word);
      if (stop == std::string::npos || stop > end) stop = end;
      const std::string w = text.substr(word, stop - word);
      const std::string candidate = line.empty() ? w : line + " " + w;
      // Words are packed greedily: in room for "aa bb" but no more, "aa bb cc" takes 2 lines.
      if (Width(font, candidate) <= room) {
        line = candidate;
      } else {
        if (Width(font, w) > room) return std::nullopt;
        ++lines;
        line = w;
      }
      word = stop + 1;
    }
    start = end + 1;
  }
  return lines;
}

bool Fits(const uno::Reference<awt::XFont>& font, const std::string& text, const TextRoom& room) {
  const awt::SimpleFontMetric metric = font->getFontMetric();
  const int line = metric.Ascent + metric.Descent;
  // Room for less than two lines cannot wrap: with 13 pixel lines, a height of 25 is tested as a
  // single line.
  if (!room.wraps || room.height < 2 * line) return Width(font, text) <= room.width;
  const auto lines = WrappedLines(font, text, room.width);
  // The last line's descent may touch the edge by a pixel.
  return lines && *lines * line - 1 <= room.height;
}

}  // namespace

std::optional<ShownText> TextToFit(const ui::Control& c, int widthPx, int heightPx) {
  using K = ui::ControlKind;
  switch (c.kind()) {
    case K::Label:
      return ShownText{c.caption(), {widthPx, heightPx, true}};
    case K::Button:
      return ShownText{Plain(c.caption()), {widthPx - kButtonPaddingPx, heightPx, false}};
    case K::CheckBox:
    case K::OptionButton:
      return ShownText{Plain(c.caption()), {widthPx - kIndicatorPx, heightPx, false}};
    case K::Frame:
      return ShownText{Plain(c.caption()), {widthPx - kFrameInsetPx, heightPx, false}};
    case K::ComboBox:
      return ShownText{static_cast<const ui::ComboBox&>(c).text(),
                       {widthPx - kDropDownButtonPx, heightPx, false}};
    default:
      return std::nullopt;
  }
}

void FitFont(const uno::Reference<awt::XDevice>& control, awt::FontDescriptor font, const std::string& text,
             const TextRoom& room, const std::function<void(const awt::FontDescriptor&)>& apply) {
  // The font goes on first because every measurement below reads what the control draws with at
  // that moment.
  apply(font);
  if (text.empty() || !control.is()) return;
  // An empty descriptor measures the control's own font.
  auto drawn = [&] { return control->getFont(awt::FontDescriptor()); };
  if (Fits(drawn(), text, room)) return;
  // The control's font height comes in pixels; a descriptor takes points.
  const double perInch = control->getInfo().PixelPerMeterY * 0.0254;
  // 0.0254 metres make an inch, so 12 pixels at 96 per inch are 9 points.
  const double from = drawn()->getFontDescriptor().Height * 72.0 / (perInch > 0 ? perInch : 96.0);
  // From 9 points the tries are 8.5, 8, 7.5 and 7, as 6.5 lies under the limit of 6.75. When none
  // fits, the last one tried stays applied.
  for (double h = from - 0.5; h >= from * 0.75; h -= 0.5) {
    font.Height = static_cast<float>(h);
    apply(font);
    if (Fits(drawn(), text, room)) return;
  }
}

}  // namespace vlrs::calc
