// The store of every text the runtime hands to the program and of every copy
// the program makes (inside runtime/, and for the runtime's tests).
#pragma once

#include <cstdint>

namespace rt {

// Records the program's constant texts, which free_text never releases.
void init_text_heap();

// A block of that many bytes, contents undefined; reported when the heap
// cannot supply it.
void* allocate_memory(std::int32_t bytes);
// Nothing for no text and for a constant text.
void free_text(char* text);

// Bytes now taken from the text heap.
std::int64_t text_heap_in_use();
// Test seam: further allocations fail once this many bytes are in use
// (negative: no limit).
void set_allocation_limit(std::int64_t bytes);

}  // namespace rt
