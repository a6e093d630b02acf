#pragma once
#include <functional>

#include "platform/workbook_sink.h"

namespace vlrs {

// Runs `read` on a thread of its own and hands everything it gives the sink it is passed to `target`
// on the calling thread, in the same order, in batches through a small bounded queue: reading a large
// part and storing its cells overlap, and `target` is only ever called from the calling thread.
// - What `read` throws comes out of this call, unchanged, after every event it gave before it.
// - What `target` throws comes out at once; the reading thread is stopped first.
// - No thread is left running when the call returns or throws.
// Formulas, names and values are copied; the number format a cell's look names is not, so it must
// stay valid until the call returns (readers point it into their styles, which outlive the read).
void RelaySinkEvents(WorkbookSink& target, const std::function<void(WorkbookSink&)>& read);

}  // namespace vlrs
