/*
 * Builds a form body in one growing buffer. The add calls open a pair through startPair and then
 * append the value, as it stands or URL-encoded; appendRaw skips that step, so its text joins
 * directly onto what was added last. Each call returns the body for chaining.
 */
#include "gateway/request_body.h"

#include "base/cp1252.h"
#include "base/text.h"
#include "gateway/password_scrambler.h"
#include "gateway/url_encode.h"
#include "shell/context.h"

namespace vlrs {

void RequestBody::startPair(std::string_view name) {
  if (!body_.empty()) body_.push_back('&');
  body_.append(name);
  body_.push_back('=');
}

RequestBody& RequestBody::add(std::string_view name, std::string_view value) {
  startPair(name);
  AppendCp1252(body_, value);
  return *this;
}

RequestBody& RequestBody::addTaking(std::string_view name, std::vector<std::string>& pieces) {
  startPair(name);
  for (std::string& piece : pieces) {
    AppendCp1252(body_, piece);
    // Swapping with an empty string releases the piece's memory now, where clear() could keep its
    // capacity.
    std::string().swap(piece);
  }
  pieces.clear();
  return *this;
}

RequestBody& RequestBody::addEncoded(std::string_view name, std::string_view value) {
  startPair(name);
  AppendUrlEncoded(body_, value);
  return *this;
}

RequestBody& RequestBody::appendRaw(std::string_view text) {
  AppendCp1252(body_, text);
  return *this;
}

RequestBody& RequestBody::addUser(std::string_view userName) {
  return add("user", Trim(userName));
}

RequestBody& RequestBody::addPasswd(std::string_view password, const LocalDateTime& now, Random& random) {
  // Already encoded here, so it goes through add; addEncoded would encode it a second time.
  return add("passwd", UrlEncode(ScramblePassword(Trim(password), now, random)));
}

RequestBody& RequestBody::addCredentials(Context& context) {
  addUser(context.state.UserName);
  return add("passwd", ScrambledPasswordField(context));
}

RequestBody& RequestBody::addUnscrambledPasswd(std::string_view password) {
  add("passEncode", "No");
  return addEncoded("passwd", Trim(password));
}

}  // namespace vlrs
