/*
 * Wraps the application's style and overrides a few sizes and rectangles, passing every other
 * query to the base style. The metrics and the rectangles draw on the same pixel constants, so a
 * change to one constant moves both.
 */
#include "app/designer_style.h"

#include <QApplication>
#include <QStyleOption>

namespace vlrs::qt {

namespace {

constexpr int kIndicatorPx = 13;
constexpr int kIndicatorGapPx = 4;
constexpr int kComboButtonPx = 17;
constexpr int kComboBorderPx = 2;
constexpr int kButtonMarginPx = 3;

}  // namespace

// Built from the style's name, so the proxy gets a base instance of its own and does not take
// ownership of the application's style object.
DesignerStyle::DesignerStyle() : QProxyStyle(QApplication::style()->name()) {}

int DesignerStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
      return kIndicatorPx;
    case PM_CheckBoxLabelSpacing:
    case PM_RadioButtonLabelSpacing:
      return kIndicatorGapPx;
    case PM_ButtonMargin:
      // Both sides together: 6 pixels, matching the 3 that subElementRect takes off each edge.
      return 2 * kButtonMarginPx;
    default:
      return QProxyStyle::pixelMetric(metric, option, widget);
  }
}

QRect DesignerStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                    const QWidget* widget) const {
  if (control == CC_ComboBox) {
    const QRect r = option->rect;
    // QRect::right() is left + width - 1, hence the + 1. For a box 100 wide at 0 the button covers
    // 81 to 97, and the edit field below covers 3 to 80.
    const QRect button(r.right() - kComboBorderPx - kComboButtonPx + 1, r.top() + kComboBorderPx,
                       kComboButtonPx, r.height() - 2 * kComboBorderPx);
    switch (sub) {
      case SC_ComboBoxArrow:
        return button;
      case SC_ComboBoxEditField:
        return QRect(r.left() + kComboBorderPx + 1, r.top() + kComboBorderPx,
                     button.left() - r.left() - kComboBorderPx - 1, r.height() - 2 * kComboBorderPx);
      default:
        break;
    }
  }
  return QProxyStyle::subControlRect(control, option, sub, widget);
}

QRect DesignerStyle::subElementRect(SubElement element, const QStyleOption* option,
                                    const QWidget* widget) const {
  if (element == SE_PushButtonContents) {
    return option->rect.adjusted(kButtonMarginPx, kButtonMarginPx, -kButtonMarginPx, -kButtonMarginPx);
  }
  return QProxyStyle::subElementRect(element, option, widget);
}

}  // namespace vlrs::qt
