#pragma once
// TEST DOUBLE. Excel's CommandBars collection for the stand-in, by late binding over the in-memory
// command bars. Bars and controls the add-in deletes are marked so tests see them gone.
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "excel_stand_in/stand_in_object.h"
#include "host/memory_command_bars.h"

namespace vlrs::standin {

// The click sinks advised on one button; shared with the model's click handler.
struct Sinks {
  std::vector<std::pair<unsigned long, IDispatch*>> list;
  unsigned long next = 1;
};

// What the bars' wrappers share: the model, what was deleted through automation, and each button's
// sinks (a button's wrappers come and go; its advised sinks stay with the button).
struct BarsState {
  Ledger& ledger;
  MemoryCommandBars& bars;
  std::set<const MemoryCommandBar*> deletedBars;
  std::map<const MemoryCommandBarButton*, std::shared_ptr<Sinks>> sinks;
};

// CommandBars: Add(Name, Position, MenuBar, Temporary), Item(index), Count.
Object* NewCommandBars(std::shared_ptr<BarsState> state);

}  // namespace vlrs::standin
