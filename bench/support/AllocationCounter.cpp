/*
 * Replaces the program's global new and delete with malloc and free versions that count. Every
 * form of new ends in Note, once per call, which raises a process-wide counter and a per-thread
 * one. When the calling thread has tracing on, Note also files the call stack in a fixed table,
 * and the report later turns that table into text. The counters may be read from any thread, but
 * the table has no lock, so only one thread at a time may trace, clear or report.
 */
#include "AllocationCounter.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Relaxed order is enough: only the sum matters, and no other data is published through it.
std::atomic<uint64_t> g_allocations{0};
thread_local uint64_t t_allocations = 0;

// The traced stacks: a fixed table filled from inside operator new, so nothing in it allocates.
constexpr int kTraceDepth = 32;
// Static storage, so the size is paid up front: with 8-byte pointers an entry takes 272 bytes, the
// table about 1.1 MB.
constexpr size_t kTraceStacks = 4096;
struct TracedStack {
    void* frames[kTraceDepth] = {};
    int depth = 0;
    uint64_t count = 0;
};
TracedStack g_stacks[kTraceStacks];
size_t g_stackCount = 0;
uint64_t g_untraced = 0;  // allocations seen once the table was full
thread_local bool t_tracing = false;
thread_local bool t_inTrace = false;  // backtrace() itself must not be traced

// Kept out of line so that it holds a stack frame of its own; the report skips a fixed number of
// frames.
[[gnu::noinline]] void Note() {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    ++t_allocations;
    if (!t_tracing || t_inTrace) return;
    t_inTrace = true;
    void* frames[kTraceDepth];
    const int depth = backtrace(frames, kTraceDepth);
    bool kept = false;
    for (size_t i = 0; i < g_stackCount && !kept; ++i) {
        TracedStack& s = g_stacks[i];
        // Depth is compared first, so memcmp reads only frames that both stacks filled. Return
        // addresses are compared, so two calls from one function count as different stacks.
        if (s.depth == depth && std::memcmp(s.frames, frames, sizeof(void*) * size_t(depth)) == 0) {
            ++s.count;
            kept = true;
        }
    }
    if (!kept && g_stackCount < kTraceStacks) {
        TracedStack& s = g_stacks[g_stackCount++];
        std::memcpy(s.frames, frames, sizeof(void*) * size_t(depth));
        s.depth = depth;
        s.count = 1;
        kept = true;
    }
    // A full table still counts the stacks it knows; only new ones end up here.
    if (!kept) ++g_untraced;
    t_inTrace = false;
}

// Template arguments and parameter lists dropped: "a::B<long>::f(int) const" -> "a::B<>::f()".
std::string Short(const std::string& name) {
    std::string out;
    int angle = 0, paren = 0;
    for (const char c : name) {
        // The increment sits in the condition and happens even when the branch is not taken, so
        // nesting is tracked: "A<B<int>>" goes to depth 2 and back and yields one "<>". Text
        // outside both kinds of bracket is copied.
        if (c == '<' && paren == 0 && angle++ == 0) out += "<>";
        else if (c == '>' && paren == 0 && angle > 0) --angle;
        else if (c == '(' && angle == 0 && paren++ == 0) out += "()";
        else if (c == ')' && angle == 0 && paren > 0) --paren;
        else if (angle == 0 && paren == 0) out += c;
    }
    return out;
}

// "prog(_ZN3Foo3BarEv+0x1c) [0x55d0]" -> "Foo::Bar()"; the line as it is otherwise.
std::string Demangled(const char* line) {
    const char* open = std::strchr(line, '(');
    const char* plus = open ? std::strchr(open, '+') : nullptr;
    // With no symbol the line reads "prog(+0x1c)", the plus right after the parenthesis, and there
    // is nothing to demangle.
    if (!open || !plus || plus == open + 1) return line;
    const std::string mangled(open + 1, plus);
    int status = 0;
    char* name = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? Short(name) : mangled;
    std::free(name);
    return out;
}

}  // namespace

// Out of line, like the deletes below: the compiler must not pair malloc and free with
// the operators themselves and warn.
[[gnu::noinline]] void* operator new(std::size_t size) {
    Note();
    // malloc(0) may return null, which would look like a failure here, so an empty request takes
    // one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) { return ::operator new(size); }
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Note();
    return std::malloc(size ? size : 1);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return ::operator new(size, tag);
}
[[gnu::noinline]] void* operator new(std::size_t size, std::align_val_t align) {
    Note();
    const std::size_t a = static_cast<std::size_t>(align);
    // aligned_alloc wants a multiple of the alignment, so the size is rounded up: 40 bytes at 32
    // become 71 / 32 * 32 = 64.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
[[gnu::noinline]] void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

uint64_t Bench::AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }
uint64_t Bench::ThreadAllocationCount() { return t_allocations; }

void Bench::TraceAllocations(bool on) {
    if (on) {
        // The first backtrace() loads the unwinder (and allocates): before tracing starts.
        void* warm[2];
        backtrace(warm, 2);
    }
    // Affects the calling thread only, and leaves the stacks already kept in place.
    t_tracing = on;
}

void Bench::ClearAllocationTrace() {
    // Entries need no wiping: Note overwrites a slot when it takes it again.
    g_stackCount = 0;
    g_untraced = 0;
}

std::string Bench::AllocationTraceReport(size_t top, size_t depth) {
    const bool was = t_tracing;
    // The strings and vectors below allocate; traced, they would add to the table while it is
    // being read.
    t_tracing = false;
    std::vector<const TracedStack*> order;
    for (size_t i = 0; i < g_stackCount; ++i) order.push_back(&g_stacks[i]);
    std::sort(order.begin(), order.end(), [](const TracedStack* a, const TracedStack* b) { return a->count > b->count; });
    // Each function's allocations, its callees' included: the tree at a glance.
    std::vector<std::pair<std::string, uint64_t>> inclusive;
    std::string out;
    for (size_t i = 0; i < order.size(); ++i) {
        const TracedStack& s = *order[i];
        char** names = backtrace_symbols(s.frames, s.depth);
        std::vector<std::string> seen;
        // Frame 0 is Note, 1 operator new: the callers from 2 on.
        for (int f = 2; f < s.depth; ++f) {
            const std::string name = names ? Demangled(names[f]) : std::string("?");
            if (i < top && size_t(f - 2) < depth) out += "    " + name + "\n";
            // A recursive function counts once per stack: A, B, A with 5 allocations adds 5 to A,
            // not 10. The line above has already printed the repeat.
            if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
            seen.push_back(name);
            auto at = std::find_if(inclusive.begin(), inclusive.end(), [&](const auto& e) { return e.first == name; });
            if (at == inclusive.end()) inclusive.emplace_back(name, s.count);
            else at->second += s.count;
        }
        if (i < top) out += "  ^ " + std::to_string(s.count) + " allocation(s)\n";
        // backtrace_symbols returns one malloc block holding the array and its strings, so one
        // free releases both.
        std::free(names);
    }
    if (order.size() > top) out += std::to_string(order.size() - top) + " more stack(s)\n";
    if (g_untraced) out += std::to_string(g_untraced) + " allocation(s) past the table\n";
    std::sort(inclusive.begin(), inclusive.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    out += "By function, callees included:\n";
    for (size_t i = 0; i < inclusive.size() && i < top * 2; ++i)
        out += "  " + std::to_string(inclusive[i].second) + "  " + inclusive[i].first + "\n";
    t_tracing = was;
    return out;
}
