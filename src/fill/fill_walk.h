#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include "fill/mobile_lookup.h"
#include "host/host.h"

namespace vlrs {

// Both walks start at row 1 and end after this many rows in a row without data (or at the sheet's
// last row): 501 blank rows inside the data are crossed.
inline constexpr int kBlankRowsEndingWalk = 502;

// What a walk tells the form as it goes; either may be empty. Exceptions thrown here end the walk.
struct WalkHooks {
  std::function<void(std::int32_t row)> rowReached;  // before the row is read
  std::function<void()> pairKept;                    // after a complete source row was taken
};

// The client-ID and mobile-number cells of every source row where neither is empty, compared and
// kept as their texts.
MobileLookup ReadMobileLookup(const Sheet& source, int idColumn, int mobileColumn, const WalkHooks& hooks);

// Writes, on every row whose client ID the lookup knows, its mobile number as literal text into the
// fill column; other rows keep their cells. Gives the number of cells written.
std::size_t FillMobileColumn(Sheet& destination, int idColumn, int fillColumn, const MobileLookup& lookup,
                             const WalkHooks& hooks);

}  // namespace vlrs
