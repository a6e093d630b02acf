/*
 * Builds the fixed strings and styles once per process, on first use, and hands out the same
 * read-only objects afterwards.
 */
#include "support/sheet_fixture.h"

namespace vlrs::fuzz {

const std::shared_ptr<const SharedStringTable>& FixedSharedStrings() {
  static const std::shared_ptr<const SharedStringTable> strings =
      std::make_shared<const SharedStringTable>(SharedStringTable{"alpha", "", "\xC3\xA9t\xC3\xA9", "#B#"});
  return strings;
}

const XlsxStyles& FixedStyles() {
  static const XlsxStyles styles = [] {
    XlsxStyles made;
    // The push order is the style index: 0 is General, 1 the date, 2 the bold number, 3 the
    // elapsed time. Reordering changes what existing inputs mean.
    made.cellStyles.push_back({"General", false, false});
    made.cellStyles.push_back({"m/d/yyyy", true, false});
    made.cellStyles.push_back({"0.00", false, true});
    made.cellStyles.push_back({"[h]:mm:ss", true, false});
    return made;
  }();
  return styles;
}

}  // namespace vlrs::fuzz
