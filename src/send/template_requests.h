#pragma once
#include <string>
#include <string_view>

namespace vlrs {

class Context;

// Bodies of the three template requests, all posted to kPageUserMessages. Each carries the logged-in
// user's name and a freshly scrambled password, then the version and the reseller domain.
// getMsg=Yes&user=..&passwd=..&ver=1.3&ResellerDomain=..
std::string TemplateLoadBody(Context& ctx);
// SaveMsg=<message>&MsgName=<name>&user=..&passwd=..&ver=1.0&ResellerDomain=..
std::string TemplateSaveBody(Context& ctx, std::string_view message, std::string_view name);
// MsgName=<name>&delete=Y&user=..&passwd=..&ver=1.0&ResellerDomain=..
std::string TemplateDeleteBody(Context& ctx, std::string_view name);

}  // namespace vlrs
