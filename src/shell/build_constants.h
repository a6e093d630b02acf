#pragma once
#include <string>

namespace vlrs {

// Values fixed when the product is built (CMake cache variables).
struct BuildConstants {
  std::string gatewayHost;
  std::string resellerDomain;
  std::string resellerInfoHost;
  std::string helpUrl;
};

BuildConstants DefaultBuildConstants();

}  // namespace vlrs
