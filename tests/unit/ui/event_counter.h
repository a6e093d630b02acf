#pragma once
#include "ui/control.h"
#include "ui/controls.h"

namespace vlrs::ui::testing {

// Counts what a control reports: its events and the notifications its observers receive.
struct EventCounter {
  int clicks = 0;
  int changes = 0;
  int itemClicks = 0;
  int notifications = 0;

  void attach(Control& c) {
    c.onClick = [this] { ++clicks; };
    c.onChange = [this] { ++changes; };
    c.observe([this](Control&) { ++notifications; });
  }
  void attach(ListView& v) {
    attach(static_cast<Control&>(v));
    v.onItemClick = [this] { ++itemClicks; };
  }
};

}  // namespace vlrs::ui::testing
