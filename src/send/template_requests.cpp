/*
 * Builds the form bodies for loading, saving and deleting message templates. Each adds its own
 * fields first, then the credentials, version and reseller domain read from the Context at the
 * time of the call.
 */
#include "send/template_requests.h"

#include "gateway/request_body.h"
#include "shell/context.h"

namespace vlrs {

std::string TemplateLoadBody(Context& ctx) {
  RequestBody body;
  body.add("getMsg", "Yes")
      .addCredentials(ctx)
      .addVersion(kVersion13)
      .addResellerDomain(ctx.state.ResellerDomain);
  return body.release();
}

std::string TemplateSaveBody(Context& ctx, std::string_view message, std::string_view name) {
  RequestBody body;
  // Message and name are free text, so they are added encoded: a raw "&" would start a new field.
  body.addEncoded("SaveMsg", message)
      .addEncoded("MsgName", name)
      .addCredentials(ctx)
      .addVersion(kVersion10)
      .addResellerDomain(ctx.state.ResellerDomain);
  return body.release();
}

std::string TemplateDeleteBody(Context& ctx, std::string_view name) {
  RequestBody body;
  body.addEncoded("MsgName", name)
      .add("delete", "Y")
      .addCredentials(ctx)
      .addVersion(kVersion10)
      .addResellerDomain(ctx.state.ResellerDomain);
  return body.release();
}

}  // namespace vlrs
