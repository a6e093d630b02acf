#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "ports/random.h"

namespace vlrs {

class Context;

inline constexpr std::string_view kVersion10 = "1.0";
inline constexpr std::string_view kVersion13 = "1.3";  // the request for templates and sender IDs

// A gateway request body: "name=value" pairs joined by "&" in the order they are added, the first
// without "&". It is composed in the gateway's code page (Windows-1252): every text added is UTF-8 and
// encoded as it is appended, in place, so building it is linear in its length and the transport
// sends text() as it stands.
class RequestBody {
 public:
  RequestBody() = default;
  explicit RequestBody(std::size_t expectedBytes) { body_.reserve(expectedBytes); }

  // The value as it stands (already encoded, or needing none).
  RequestBody& add(std::string_view name, std::string_view value);
  // The value given in pieces, as they stand; each piece is freed once appended, so a large value
  // is never held twice.
  RequestBody& addTaking(std::string_view name, std::vector<std::string>& pieces);
  // The value through UrlEncode.
  RequestBody& addEncoded(std::string_view name, std::string_view value);
  // Text appended as it stands, for pieces that are not one plain pair.
  RequestBody& appendRaw(std::string_view text);

  // Common fields.
  // user: the trimmed name, not encoded.
  RequestBody& addUser(std::string_view userName);
  // passwd: UrlEncode(ScramblePassword(trimmed password)); throws as ScramblePassword does.
  RequestBody& addPasswd(std::string_view password, const LocalDateTime& now, Random& random);
  // user and passwd of the logged-in user from the context.
  RequestBody& addCredentials(Context& context);
  // "passEncode=No" and passwd: UrlEncode(trimmed password), not scrambled.
  RequestBody& addUnscrambledPasswd(std::string_view password);
  RequestBody& addVersion(std::string_view version) { return add("ver", version); }
  // ResellerDomain: encoded.
  RequestBody& addResellerDomain(std::string_view domain) { return addEncoded("ResellerDomain", domain); }

  const std::string& text() const { return body_; }
  std::string release() { return std::move(body_); }

 private:
  void startPair(std::string_view name);
  std::string body_;
};

}  // namespace vlrs
