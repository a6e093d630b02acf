#include "formkit/send_titles.h"

#include "shell/context.h"

namespace vlrs {

std::string WebStyleTitle(const Context& ctx) {
  return "www." + ctx.constants().resellerDomain;
}

}  // namespace vlrs
