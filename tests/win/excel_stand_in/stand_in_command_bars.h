#pragma once
// TEST DOUBLE. Excel's CommandBars collection for the stand-in, by late binding over the in-memory
// command bars. Bars and controls the add-in deletes are marked so tests see them gone.
#include <memory>
#include <set>

#include "excel_stand_in/stand_in_object.h"
#include "host/memory_command_bars.h"

namespace vlrs::standin {

// What the bars' wrappers share: the model and what was deleted through automation.
struct BarsState {
  Ledger& ledger;
  MemoryCommandBars& bars;
  std::set<const MemoryCommandBar*> deletedBars;
};

// CommandBars: Add(Name, Position, MenuBar, Temporary), Item(index), Count.
Object* NewCommandBars(std::shared_ptr<BarsState> state);

}  // namespace vlrs::standin
