#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "shell/build_constants.h"
#include "shell/clock.h"
#include "shell/global_state.h"
#include "shell/host.h"
#include "shell/http_client.h"
#include "shell/random.h"
#include "shell/secret_protector.h"
#include "shell/settings_store.h"
#include "ui/form.h"
#include "ui/ui_port.h"

namespace vlrs {

// The one process-wide object: the global state, the ports and the default instance of each form.
// Tests build a fresh one with fakes; the apps build one with the real adapters.
class Context {
 public:
  Context(BuildConstants constants = DefaultBuildConstants());
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;
  ~Context();

  GlobalState state;

  const BuildConstants& constants() const { return constants_; }
  // A gateway base address ("http://127.0.0.1:8080") that replaces the built-in host: from the
  // front end's option or VLRS_GATEWAY_URL.
  const std::optional<std::string>& gatewayOverride() const { return gatewayOverride_; }
  void setGatewayOverride(std::optional<std::string> url) { gatewayOverride_ = std::move(url); }

  ui::Ui& ui() { return *ui_; }
  HttpClient& http() { return *http_; }
  SettingsStore& settings() { return *settings_; }
  SecretProtector& secrets() { return *secrets_; }
  const Clock& clock() const { return *clock_; }
  Random& random() { return *random_; }
  Application& app() { return *app_; }
  bool hasApp() const { return app_ != nullptr; }

  void setUi(std::unique_ptr<ui::Ui> p) { ui_ = std::move(p); }
  void setHttp(std::unique_ptr<HttpClient> p) { http_ = std::move(p); }
  void setSettings(std::unique_ptr<SettingsStore> p) { settings_ = std::move(p); }
  void setSecrets(std::unique_ptr<SecretProtector> p) { secrets_ = std::move(p); }
  void setClock(std::unique_ptr<Clock> p) { clock_ = std::move(p); }
  void setRandom(std::unique_ptr<Random> p) { random_ = std::move(p); }
  void setApp(std::unique_ptr<Application> p) { app_ = std::move(p); }

  // The default instance of a form: created (F(Context&)) and loaded on first use, and again after
  // it was unloaded. Unloaded instances are kept until collectUnloadedForms(), so a handler that
  // unloads its own form can still return safely.
  template <class F>
  F& form() {
    auto& slot = forms_[std::type_index(typeid(F))];
    if (slot && !slot->isLoaded() && slot->wasLoaded()) {
      retired_.push_back(std::move(slot));
    }
    if (!slot) {
      slot = std::make_unique<FormSlot<F>>(*this);
    }
    auto& f = static_cast<FormSlot<F>&>(*slot).instance;
    if (!f.isLoaded()) {
      slot->markLoaded();
      f.load();
    }
    return f;
  }
  // True when the form's default instance exists and is loaded (touches nothing).
  template <class F>
  bool isFormLoaded() const {
    auto it = forms_.find(std::type_index(typeid(F)));
    return it != forms_.end() && it->second && it->second->isLoaded();
  }
  // Drops unloaded instances; call it where no handler of theirs runs (between commands).
  void collectUnloadedForms();

  // Services that an upper layer provides to a lower one (the send engines to the send form, the
  // add-in's menu state to the login form), one per type. Nothing when none was provided.
  template <class T>
  void provide(std::shared_ptr<T> service) {
    services_[std::type_index(typeid(T))] = std::move(service);
  }
  template <class T>
  T* service() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

 private:
  struct Slot {
    virtual ~Slot() = default;
    virtual bool isLoaded() const = 0;
    bool wasLoaded() const { return loadedOnce_; }
    void markLoaded() { loadedOnce_ = true; }
    bool loadedOnce_ = false;
  };
  template <class F>
  struct FormSlot : Slot {
    explicit FormSlot(Context& c) : instance(c) {}
    bool isLoaded() const override { return instance.isLoaded(); }
    F instance;
  };

  BuildConstants constants_;
  std::optional<std::string> gatewayOverride_;
  std::unique_ptr<ui::Ui> ui_;
  std::unique_ptr<HttpClient> http_;
  std::unique_ptr<SettingsStore> settings_;
  std::unique_ptr<SecretProtector> secrets_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<Random> random_;
  std::unique_ptr<Application> app_;
  std::map<std::type_index, std::unique_ptr<Slot>> forms_;
  std::vector<std::unique_ptr<Slot>> retired_;
  std::map<std::type_index, std::shared_ptr<void>> services_;
};

}  // namespace vlrs
