// Every benchmark program replaces the global allocation functions with counting
// ones (AllocationCounter.cpp); a benchmark reads the count before and after the
// frames it measures.
#pragma once
#include <cstdint>

namespace Bench {

// Global operator new calls so far (SDL's own C allocations are not seen).
uint64_t AllocationCount();

}  // namespace Bench
