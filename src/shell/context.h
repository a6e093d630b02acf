#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "host/host.h"
#include "ports/clock.h"
#include "ports/http_client.h"
#include "ports/random.h"
#include "ports/secret_protector.h"
#include "ports/settings_store.h"
#include "shell/build_constants.h"
#include "shell/global_state.h"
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

  // How the default instance of a form that needs more than the Context (its collaborators, by
  // constructor) is made. Replaces the maker registered before; instances already made stay.
  template <class F>
  using FormMaker = std::function<std::unique_ptr<F>(Context&)>;
  template <class F>
  void setFormMaker(FormMaker<F> make) {
    makers_[std::type_index(typeid(F))] = std::make_shared<FormMaker<F>>(std::move(make));
  }

  // The default instance of a form: made (by its maker, else F(Context&)) and loaded on first use,
  // and again after it was unloaded. Unloaded instances are kept until collectUnloadedForms(), so a
  // handler that unloads its own form can still return safely. A form that needs collaborators and
  // has no maker throws std::logic_error.
  template <class F>
  F& form() {
    auto& slot = forms_[std::type_index(typeid(F))];
    if (slot && !slot->isLoaded() && slot->wasLoaded()) {
      retired_.push_back(std::move(slot));
    }
    if (!slot) {
      slot = std::make_unique<FormSlot<F>>(make<F>());
    }
    auto& f = *static_cast<FormSlot<F>&>(*slot).instance;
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

  // Logins and logouts, wherever they start (the commands, the forms, the engines), are told to
  // every listener (the add-in's menu). A listener stays until removed with its key.
  using LoginListener = std::function<void(bool loggedIn)>;
  int addLoginListener(LoginListener listener) {
    loginListeners_.emplace(++lastListenerKey_, std::move(listener));
    return lastListenerKey_;
  }
  void removeLoginListener(int key) { loginListeners_.erase(key); }
  std::size_t loginListenerCount() const { return loginListeners_.size(); }
  void notifyLogin(bool loggedIn) const {
    for (const auto& [key, listener] : loginListeners_) listener(loggedIn);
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
    explicit FormSlot(std::unique_ptr<F> f) : instance(std::move(f)) {}
    bool isLoaded() const override { return instance->isLoaded(); }
    std::unique_ptr<F> instance;
  };

  template <class F>
  std::unique_ptr<F> make() {
    auto it = makers_.find(std::type_index(typeid(F)));
    if (it != makers_.end()) return (*static_cast<FormMaker<F>*>(it->second.get()))(*this);
    if constexpr (std::is_constructible_v<F, Context&>) {
      return std::make_unique<F>(*this);
    } else {
      throw std::logic_error("The add-in was not set up to open this form.");
    }
  }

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
  std::map<std::type_index, std::shared_ptr<void>> makers_;
  std::map<int, LoginListener> loginListeners_;
  int lastListenerKey_ = 0;
};

}  // namespace vlrs
