// The dealer: which pieces a deal takes from the tray's pool, by difficulty level.
#pragma once
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "framework/generic/Random.h"
#include "game/blocks/rules/Bits.h"

namespace Fernwick::Blocks {

// Fisher-Yates from the end, as the tray shuffles its pool.
template <class List>
void ShuffleList(List& list, Quillon::Random& rng) {
    int n = int(list.size());
    while (n > 1) {
        const int k = rng.Range(0, n);
        n -= 1;
        std::swap(list[k], list[n]);
    }
}

// Idle pieces (small ids) as one bit set per level: dealing by level without
// walking a list.
class LevelPool {
public:
    // Forgets every piece; ids below `capacity` may be added.
    void Clear(int capacity) {
        m_words = (capacity + 63) / 64;
        m_levelOf.assign(size_t(capacity), kAbsent);
        m_all.assign(size_t(m_words), 0);
        for (Level& l : m_levels) {
            l.bits.assign(size_t(m_words), 0);
            l.count = 0;
        }
        m_size = 0;
    }
    void Add(int id, int level) {
        if (id < 0 || id >= int(m_levelOf.size()) || m_levelOf[size_t(id)] != kAbsent) return;
        m_levelOf[size_t(id)] = level;
        Set(m_all, id, true);
        Level& l = LevelSet(level);
        Set(l.bits, id, true);
        ++l.count;
        ++m_size;
    }
    bool Remove(int id) {
        if (!Contains(id)) return false;
        Set(m_all, id, false);
        Level& l = LevelSet(m_levelOf[size_t(id)]);
        Set(l.bits, id, false);
        --l.count;
        m_levelOf[size_t(id)] = kAbsent;
        --m_size;
        return true;
    }
    bool Contains(int id) const {
        return id >= 0 && id < int(m_levelOf.size()) && m_levelOf[size_t(id)] != kAbsent;
    }
    int Size() const { return m_size; }
    bool Empty() const { return m_size == 0; }

    // Removes and returns a uniform piece of `level`, else a uniform piece; -1 when empty.
    int TakeUniform(int level, Quillon::Random& rng) {
        if (m_size == 0) return -1;
        Level* of = nullptr;
        for (Level& l : m_levels)
            if (l.level == level && l.count > 0) of = &l;
        const int id = of ? NthOf(of->bits, rng.Range(0, of->count)) : NthOf(m_all, rng.Range(0, m_size));
        Remove(id);
        return id;
    }

    // Ids in ascending order.
    template <class Fn>
    void ForEach(Fn&& fn) const {
        for (int w = 0; w < m_words; ++w) Bits::ForEach(m_all[size_t(w)], [&](int b) { fn(w * 64 + b); });
    }

private:
    static constexpr int kAbsent = -0x7fffffff;
    struct Level {
        int level = 0;
        int count = 0;
        std::vector<uint64_t> bits;
    };

    Level& LevelSet(int level) {
        for (Level& l : m_levels)
            if (l.level == level) return l;
        m_levels.push_back(Level{level, 0, std::vector<uint64_t>(size_t(m_words), 0)});
        return m_levels.back();
    }
    static void Set(std::vector<uint64_t>& bits, int id, bool on) {
        const uint64_t b = uint64_t(1) << (id % 64);
        if (on) {
            bits[size_t(id / 64)] |= b;
        } else {
            bits[size_t(id / 64)] &= ~b;
        }
    }
    static int NthOf(const std::vector<uint64_t>& bits, int n) {
        for (size_t w = 0; w < bits.size(); ++w) {
            const int c = Bits::Popcount(bits[w]);
            if (n < c) return int(w) * 64 + Bits::Nth(bits[w], n);
            n -= c;
        }
        return -1;
    }

    int m_words = 0;
    int m_size = 0;
    std::vector<int> m_levelOf;  // per id; kAbsent when not in the pool
    std::vector<uint64_t> m_all;
    std::vector<Level> m_levels;
};

class Dealer {
public:
    static constexpr int kPlacementsPerLevel = 10;  // the window grows when the count exceeds this

    explicit Dealer(int maxActive = 3, uint64_t seed = 0) { InitBlockSelectRandom(maxActive, seed); }

    // Levels, window and count back to 0.
    void InitBlockSelectRandom(int maxActive, uint64_t seed) {
        m_minHardest = m_maxHardest = 0;
        m_currentMin = m_currentMax = 0;
        m_placedCount = 0;
        m_maxActiveItem = maxActive;
        m_rand.Seed(seed);
    }

    // Widens the catalogue's level bounds to include `level`.
    void SetHardestLevel(int level) {
        m_minHardest = std::min(m_minHardest, level);
        m_maxHardest = std::max(m_maxHardest, level);
    }
    // The window always grows by one level, never past the highest; the argument is unused.
    void AddCurrentMax(int additional = 1) {
        (void)additional;
        m_currentMax = std::min(m_maxHardest, m_currentMax + 1);
    }
    // Counts a placement; every eleventh one widens the window.
    void AddPlacedCount() {
        if (++m_placedCount > kPlacementsPerLevel) {
            m_placedCount = 0;
            AddCurrentMax(1);
        }
    }

    // A level drawn uniformly from the window, both ends included.
    int DrawLevel() { return m_rand.Range(m_currentMin, m_currentMax + 1); }

    // Position in `pool` of the last piece of `level`; the first piece when none has it; -1 when empty.
    template <class Pool, class LevelOf>
    static int PickFromPool(const Pool& pool, int level, LevelOf&& levelOf) {
        int found = -1;
        for (int i = 0; i < int(pool.size()); ++i)
            if (levelOf(pool[i]) == level) found = i;
        if (found < 0 && !pool.empty()) found = 0;
        return found;
    }

    // One deal: m_maxActiveItem pieces moved from `pool` to `out` (fewer if the pool runs dry).
    // Nothing checks that they fit; the tray's fit test after the deal decides.
    template <class Pool, class Out, class LevelOf>
    void GetSelectedItems(Pool& pool, Out& out, LevelOf&& levelOf) {
        for (int i = 0; i < m_maxActiveItem; ++i) {
            const int level = DrawLevel();
            const int at = PickFromPool(pool, level, levelOf);
            if (at < 0) return;
            out.push_back(pool[at]);
            pool.erase(pool.begin() + at);
        }
    }

    // The same deal from a LevelPool: a uniform piece of the drawn level, or a
    // uniform piece when none has it. In a freshly shuffled list the last piece of
    // a level is a uniform one of that level, so this deals as the list walk does
    // without walking or shuffling. (The walk's fallback, the list's first piece, is
    // uniform only for a deal's first draw; with three copies of every shape and the
    // whole pool idle at each deal, the shipped catalogues never reach it.)
    template <class Out>
    void GetSelectedItems(LevelPool& pool, Out& out) {
        for (int i = 0; i < m_maxActiveItem; ++i) {
            const int id = pool.TakeUniform(DrawLevel(), m_rand);
            if (id < 0) return;
            out.push_back(id);
        }
    }

    int MinHardest() const { return m_minHardest; }
    int MaxHardest() const { return m_maxHardest; }
    int CurrentMin() const { return m_currentMin; }
    int CurrentMax() const { return m_currentMax; }
    int PlacedCount() const { return m_placedCount; }

private:
    int m_minHardest = 0;
    int m_maxHardest = 0;
    int m_currentMin = 0;
    int m_currentMax = 0;
    int m_maxActiveItem = 3;
    int m_placedCount = 0;
    Quillon::Random m_rand;
};

}  // namespace Fernwick::Blocks
