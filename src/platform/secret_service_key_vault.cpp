#include "platform/secret_service_key_vault.h"

#include <libsecret/secret.h>

namespace vlrs {

namespace {

const SecretSchema* Schema() {
  static const SecretSchema schema = {
      "org.vlrs.ProxyPasswordKey",
      SECRET_SCHEMA_NONE,
      {{"folder", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr};
  return &schema;
}

// Drops an error the caller only needs to know happened.
bool Failed(GError* error) {
  if (error == nullptr) return false;
  g_error_free(error);
  return true;
}

}  // namespace

SecretServiceKeyVault::SecretServiceKeyVault(std::filesystem::path settingsFolder) {
  std::error_code ec;
  folder_ = std::filesystem::absolute(settingsFolder, ec).lexically_normal().string();
}

bool SecretServiceKeyVault::available() {
  if (!available_) {
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    available_ = service != nullptr && !Failed(error);
    if (service != nullptr) g_object_unref(service);
  }
  return *available_;
}

std::optional<std::string> SecretServiceKeyVault::load() {
  if (!available()) return std::nullopt;
  GError* error = nullptr;
  gchar* found = secret_password_lookup_sync(Schema(), nullptr, &error, "folder", folder_.c_str(), nullptr);
  if (Failed(error) || found == nullptr) return std::nullopt;
  std::string key(found);
  secret_password_free(found);
  return key;
}

bool SecretServiceKeyVault::store(std::string_view key) {
  if (!available()) return false;
  const std::string text(key);
  const std::string label = "vlrs proxy password key (" + folder_ + ")";
  GError* error = nullptr;
  const gboolean stored =
      secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), text.c_str(), nullptr,
                                 &error, "folder", folder_.c_str(), nullptr);
  return !Failed(error) && stored;
}

}  // namespace vlrs
