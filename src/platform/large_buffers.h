#pragma once

namespace vlrs {

// From here on, buffers of half a megabyte and more come straight from the system and go back to it
// when freed. Without it the C library raises that bound after the first such buffer is freed, and a
// send's megabyte pieces, freed one by one as they move into the request body, stay in the heap
// beside it (about a third more peak memory in a million-row send). Call once, first thing in main.
void ReturnLargeBuffersToTheSystem();

}  // namespace vlrs
