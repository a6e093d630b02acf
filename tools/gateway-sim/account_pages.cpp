// Login, balance, submission modes and the reseller-information page.
#include "base/cp1252.h"
#include "base/text.h"
#include "base/utf8.h"
#include "gateway_pages.h"

namespace vlrs::sim {

namespace {

constexpr std::string_view kModes =
    "L-Microsoft Excel,C-Compse,M-Messenger,G-Group SMS,E-Email2SMS / Microsoft Outlook,R-Reminders,"
    "B-Birthday,A-Anniversary,H-Hand 2 Many";

bool IsValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto step = DecodeUtf8At(s, i);
    if (!step.valid) return false;
    i += step.length;
  }
  return true;
}

// A browser sends the query as UTF-8; our client's own requests are Windows-1252.
std::string QueryText(const FormFields& query, std::string_view name) {
  const auto bytes = query.get(name).value_or("");
  return IsValidUtf8(bytes) ? bytes : Cp1252ToUtf8(bytes);
}

}  // namespace

// An account without credit may not log in ("001"); it can still ask for its balance.
PageReply GatewayPages::loginCheck(const FormFields& form, std::string& note) {
  const Auth auth = authenticate(form, true, false, note);
  if (!auth.account) return TextReply(auth.refusal);
  if (auth.account->account.balance <= 0) {
    note = "no credit";
    return TextReply("001");
  }
  return TextReply("000");
}

PageReply GatewayPages::getBalance(const FormFields& form, std::string& note) {
  const Auth auth = authenticate(form, true, false, note);
  if (!auth.account) return TextReply(auth.refusal);
  return TextReply("<ServerResponse_Balance>" + std::to_string(auth.account->account.balance) +
                   "</ServerResponse_Balance>");
}

PageReply GatewayPages::getModes() const {
  return TextReply("<DOZ_Izazureduru>" + std::string(kModes) + "</DOZ_Izazureduru>");
}

PageReply GatewayPages::resellerInfo(const PageRequest& request) const {
  const FormFields query = FormFields::Parse(request.query);
  const std::string user = QueryText(query, "UserName");
  const std::string domain = QueryText(query, "ResellerDomain");
  // Made for the small panel of the send form that shows it (about 230 by 70 pixels): a heading no
  // larger than the text, short lines, no margins to speak of.
  constexpr const char* kLine = "<p style=\"margin:0\">";
  std::string body =
      "<div style=\"font-family:Tahoma,'MS Sans Serif',sans-serif;font-size:8pt;margin:2px\">\n"
      "<p style=\"margin:0 0 2px 0;font-size:9pt;font-weight:bold;color:#1f3f7f\">Reseller Information</p>\n";
  body += std::string(kLine) + "User name: <b id=\"user\">" + HtmlEscape(user) + "</b></p>\n";
  body += std::string(kLine) + "Reseller domain: <b id=\"domain\">" + HtmlEscape(domain) + "</b></p>\n";
  if (!EqualsIgnoreCaseAscii(Trim(domain), resellerDomain_)) {
    body += std::string(kLine) + "This reseller domain is not served by this gateway.</p>\n";
  }
  body += "</div>";
  return HtmlPage(200, "Reseller Information", body);
}

}  // namespace vlrs::sim
