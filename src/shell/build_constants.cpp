/*
 * Fills the constants from build-time macros, matched to the members by position.
 */
#include "shell/build_constants.h"

namespace vlrs {

BuildConstants DefaultBuildConstants() {
  return BuildConstants{VLRS_GATEWAY_HOST, VLRS_RESELLER_DOMAIN, VLRS_RESELLER_INFO_HOST, VLRS_HELP_URL};
}

}  // namespace vlrs
