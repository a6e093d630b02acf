#include "support/sheet_fixture.h"

namespace vlrs::fuzz {

const SharedStringTable& FixedSharedStrings() {
  static const SharedStringTable strings = {"alpha", "", "\xC3\xA9t\xC3\xA9", "#B#"};
  return strings;
}

const XlsxStyles& FixedStyles() {
  static const XlsxStyles styles = [] {
    XlsxStyles made;
    made.cellStyles.push_back({"General", false, false});
    made.cellStyles.push_back({"m/d/yyyy", true, false});
    made.cellStyles.push_back({"0.00", false, true});
    made.cellStyles.push_back({"[h]:mm:ss", true, false});
    return made;
  }();
  return styles;
}

}  // namespace vlrs::fuzz
