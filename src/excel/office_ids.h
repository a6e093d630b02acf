#pragma once
#include <guiddef.h>

namespace vlrs::excel {

// Office's outgoing interface of a command bar button: one member, Click (dispatch id 1) with the
// clicked control and the cancel-default flag by reference.
// {000C0351-0000-0000-C000-000000000046}
inline constexpr GUID kDiidCommandBarButtonEvents = {
    0x000C0351, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr long kDispidClick = 1;

}  // namespace vlrs::excel
