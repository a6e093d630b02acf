#include "platform/secret_service_key_vault.h"

#include <dlfcn.h>
#include <libsecret/secret.h>

namespace vlrs {

// libsecret and the GLib under it are a dozen libraries, more than the rest of the program loads
// before it can start: they are loaded when the keyring is first asked, which most runs never do.
// Never unloaded: GLib keeps threads of its own once the service is reached.
struct SecretServiceKeyVault::Library {
  decltype(&secret_service_get_sync) serviceGet = nullptr;
  decltype(&secret_password_lookup_sync) lookup = nullptr;
  decltype(&secret_password_store_sync) store = nullptr;
  decltype(&secret_password_free) passwordFree = nullptr;
  decltype(&g_object_unref) objectUnref = nullptr;
  decltype(&g_error_free) errorFree = nullptr;

  // Nothing when the library or one of its functions is not there.
  static std::unique_ptr<Library> Load() {
    void* handle = dlopen("libsecret-1.so.0", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return nullptr;
    auto library = std::make_unique<Library>();
    const bool found = Find(handle, "secret_service_get_sync", library->serviceGet) &&
                       Find(handle, "secret_password_lookup_sync", library->lookup) &&
                       Find(handle, "secret_password_store_sync", library->store) &&
                       Find(handle, "secret_password_free", library->passwordFree) &&
                       Find(handle, "g_object_unref", library->objectUnref) &&
                       Find(handle, "g_error_free", library->errorFree);
    return found ? std::move(library) : nullptr;
  }

  // Drops an error the caller only needs to know happened.
  bool failed(GError* error) const {
    if (error == nullptr) return false;
    errorFree(error);
    return true;
  }

 private:
  template <typename Function>
  static bool Find(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
  }
};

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

}  // namespace

SecretServiceKeyVault::SecretServiceKeyVault(std::filesystem::path settingsFolder) {
  std::error_code ec;
  folder_ = std::filesystem::absolute(settingsFolder, ec).lexically_normal().string();
}

SecretServiceKeyVault::~SecretServiceKeyVault() = default;

bool SecretServiceKeyVault::available() {
  if (!available_) {
    library_ = Library::Load();
    available_ = false;
    if (library_ != nullptr) {
      GError* error = nullptr;
      SecretService* service = library_->serviceGet(SECRET_SERVICE_NONE, nullptr, &error);
      available_ = service != nullptr && !library_->failed(error);
      if (service != nullptr) library_->objectUnref(service);
    }
  }
  return *available_;
}

std::optional<std::string> SecretServiceKeyVault::load() {
  if (!available()) return std::nullopt;
  GError* error = nullptr;
  gchar* found = library_->lookup(Schema(), nullptr, &error, "folder", folder_.c_str(), nullptr);
  if (library_->failed(error) || found == nullptr) return std::nullopt;
  std::string key(found);
  library_->passwordFree(found);
  return key;
}

bool SecretServiceKeyVault::store(std::string_view key) {
  if (!available()) return false;
  const std::string text(key);
  const std::string label = "vlrs proxy password key (" + folder_ + ")";
  GError* error = nullptr;
  const gboolean stored = library_->store(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), text.c_str(),
                                          nullptr, &error, "folder", folder_.c_str(), nullptr);
  return !library_->failed(error) && stored;
}

}  // namespace vlrs
