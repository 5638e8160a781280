// Bit masks of board cells: 64 bits for the square board, 128 for the hexagon array.
#pragma once
#include <cstdint>
#include <type_traits>

namespace Fernwick::Blocks {

__extension__ typedef unsigned __int128 Bits128;

template <int Cells>
using MaskFor = std::conditional_t<(Cells <= 64), uint64_t, Bits128>;

namespace Bits {

constexpr int Popcount(uint64_t x) {
    // Portable SWAR: the default x86-64 target has no popcnt instruction.
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return int((x * 0x0101010101010101ull) >> 56);
}
constexpr int Popcount(Bits128 x) { return Popcount(uint64_t(x)) + Popcount(uint64_t(x >> 64)); }

// Index of the lowest set bit; x must not be 0.
constexpr int Lowest(uint64_t x) { return __builtin_ctzll(x); }
constexpr int Lowest(Bits128 x) {
    const uint64_t lo = uint64_t(x);
    return lo ? __builtin_ctzll(lo) : 64 + __builtin_ctzll(uint64_t(x >> 64));
}

template <class M>
constexpr M One(int i) { return M(1) << i; }

template <class M>
constexpr bool Has(M m, int i) { return ((m >> i) & 1) != 0; }

// Moves bit (a + d) to bit a; bits shifted in are 0. |d| must be below the mask's width.
template <class M>
constexpr M ToAnchor(M x, int d) {
    return d >= 0 ? M(x >> d) : M(x << -d);
}

// Calls fn(index) for every set bit, lowest first.
template <class M, class Fn>
constexpr void ForEach(M m, Fn&& fn) {
    while (m) {
        fn(Lowest(m));
        m &= m - 1;
    }
}

// Index of the n-th set bit (n from 0); m must have more than n bits.
// Broadword: byte counts, their running sums, then the bits of one byte.
constexpr int Nth(uint64_t m, int n) {
    uint64_t c = m - ((m >> 1) & 0x5555555555555555ull);
    c = (c & 0x3333333333333333ull) + ((c >> 2) & 0x3333333333333333ull);
    c = (c + (c >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    const uint64_t sums = c * 0x0101010101010101ull;  // byte i: set bits in bytes 0..i
    int byte = 0;
    while (byte < 7 && int((sums >> (byte * 8)) & 0xFF) <= n) ++byte;
    if (byte > 0) n -= int((sums >> ((byte - 1) * 8)) & 0xFF);
    uint32_t bits = uint32_t((m >> (byte * 8)) & 0xFF);
    for (; n > 0; --n) bits &= bits - 1;
    return byte * 8 + __builtin_ctz(bits);
}
constexpr int Nth(Bits128 m, int n) {
    const int lo = Popcount(uint64_t(m));
    return n < lo ? Nth(uint64_t(m), n) : 64 + Nth(uint64_t(m >> 64), n - lo);
}

}  // namespace Bits

}  // namespace Fernwick::Blocks
