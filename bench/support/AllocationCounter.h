// Every benchmark program replaces the global allocation functions with counting
// ones (AllocationCounter.cpp); a benchmark reads the count before and after the
// frames it measures. The frame-of-play check links the same file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace Bench {

// Global operator new calls so far, on every thread (SDL's own C allocations are not seen).
uint64_t AllocationCount();
// Those made by the calling thread only (a worker's own allocations are not the frame's).
uint64_t ThreadAllocationCount();

// While on, the call stack of each operator new on the calling thread is kept (the
// distinct stacks, each with its count; a fixed table, so tracing allocates nothing).
// The stacks are named when the program exports its symbols (ENABLE_EXPORTS).
void TraceAllocations(bool on);
void ClearAllocationTrace();
// The `top` most frequent stacks kept, most frequent first, `depth` callers each.
std::string AllocationTraceReport(size_t top, size_t depth = 14);

}  // namespace Bench
