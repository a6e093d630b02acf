#pragma once
// Answers the message boxes this process shows, as a user would, and keeps their texts.
#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "win/wide_text.h"

namespace vlrs::testing {

class MessageBoxWatcher {
 public:
  MessageBoxWatcher() : thread_([this] { run(); }) {}
  ~MessageBoxWatcher() {
    stop_ = true;
    thread_.join();
  }
  std::vector<std::string> texts() {
    std::lock_guard<std::mutex> lock(mutex_);
    return texts_;
  }

 private:
  void run() {
    while (!stop_) {
      EnumWindows(&MessageBoxWatcher::Visit, reinterpret_cast<LPARAM>(this));
      Sleep(30);
    }
  }
  static BOOL CALLBACK Visit(HWND hwnd, LPARAM self) {
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    wchar_t className[64] = {};
    GetClassNameW(hwnd, className, 64);
    // A message box is a dialog whose text sits in the static control numbered 0xFFFF.
    if (process != GetCurrentProcessId() || lstrcmpW(className, L"#32770") != 0 || !IsWindowVisible(hwnd))
      return TRUE;
    HWND text = GetDlgItem(hwnd, 0xFFFF);
    if (!text) return TRUE;
    wchar_t buffer[1024] = {};
    GetWindowTextW(text, buffer, 1024);
    auto* watcher = reinterpret_cast<MessageBoxWatcher*>(self);
    {
      std::lock_guard<std::mutex> lock(watcher->mutex_);
      watcher->texts_.push_back(win::Narrow(buffer));
    }
    PostMessageW(hwnd, WM_COMMAND, IDOK, 0);
    return TRUE;
  }

  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::string> texts_;
  std::thread thread_;
};

}  // namespace vlrs::testing
