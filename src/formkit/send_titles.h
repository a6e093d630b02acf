#pragma once
#include <string>

namespace vlrs {

class Context;

// The title some send boxes carry instead of "DOZ_Izazureduru": the product label written as the
// operator's web address ("www." + the reseller domain of the build).
std::string WebStyleTitle(const Context& ctx);

}  // namespace vlrs
