#pragma once

namespace vlrs::calc {

// Pixels the toolkit keeps from a control's text: a button's bevel and padding, the box of a check box
// or an option button and its gap, a drop-down's arrow button, a frame's inset of its caption. The
// Calc tests read these lines to measure as the add-in fits: keep each one "constexpr int k<Name>Px = N;".
inline constexpr int kButtonPaddingPx = 8;
inline constexpr int kIndicatorPx = 18;
inline constexpr int kDropDownButtonPx = 20;
inline constexpr int kFrameInsetPx = 12;

}  // namespace vlrs::calc
