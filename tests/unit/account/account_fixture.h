#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/memory_host.h"
#include "host/workbook_files.h"
#include "ports/clock.h"
#include "ports/random.h"
#include "ports/secret_protector.h"
#include "ports/settings_store.h"
#include "scripted_http_client.h"
#include "shell/context.h"
#include "ui/headless_ui.h"

namespace vlrs::testing {

// Seals a secret as "sealed:" and its bytes in hex; anything else does not unseal.
class FakeSecretProtector : public SecretProtector {
 public:
  static constexpr std::string_view kPrefix = "sealed:";
  std::string protect(std::string_view secret) override {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(kPrefix);
    for (unsigned char c : secret) {
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
    return out;
  }
  std::optional<std::string> unprotect(std::string_view stored) override {
    if (!stored.starts_with(kPrefix) || (stored.size() - kPrefix.size()) % 2 != 0) return std::nullopt;
    std::string out;
    for (std::size_t i = kPrefix.size(); i < stored.size(); i += 2) {
      out.push_back(static_cast<char>(std::stoi(std::string(stored.substr(i, 2)), nullptr, 16)));
    }
    return out;
  }
};

// A clock at 18 December 2026, 01:05:30, whose digit sum of the time is 13.
inline const LocalDateTime kFixedNow{2026, 12, 18, 1, 5, 30};

// A fresh Context with the headless Ui, a scripted gateway, settings in memory, a fixed clock, a
// random source that always gives 0.5 and an in-memory host application with no workbook.
class AccountTest : public ::testing::Test {
 protected:
  AccountTest() {
    auto ui = std::make_unique<ui::HeadlessUi>();
    ui_ = ui.get();
    ctx_.setUi(std::move(ui));
    auto http = std::make_unique<ScriptedHttpClient>();
    http_ = http.get();
    ctx_.setHttp(std::move(http));
    auto settings = std::make_unique<MemorySettingsStore>();
    settings_ = settings.get();
    ctx_.setSettings(std::move(settings));
    auto secrets = std::make_unique<FakeSecretProtector>();
    secrets_ = secrets.get();
    ctx_.setSecrets(std::move(secrets));
    ctx_.setClock(std::make_unique<FixedClock>(kFixedNow));
    ctx_.setRandom(std::make_unique<ScriptedRandom>(std::deque<double>{0.5}));
    auto app = std::make_unique<MemoryApplication>();
    app_ = app.get();
    ctx_.setApp(std::move(app));
    ctx_.state.ResellerDomain = "sms.example.com";
  }

  // Boxes except the ones asked about already.
  const std::vector<ui::HeadlessUi::Box>& boxes() const { return ui_->boxes(); }

  Context ctx_;
  ui::HeadlessUi* ui_ = nullptr;
  ScriptedHttpClient* http_ = nullptr;
  MemorySettingsStore* settings_ = nullptr;
  FakeSecretProtector* secrets_ = nullptr;
  MemoryApplication* app_ = nullptr;
};

}  // namespace vlrs::testing
