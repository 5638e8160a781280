// The tray's rules: a pool of pre-built pieces (three per shape plus the bomb),
// the dealt pieces in tray order with their orientations, rotation and bomb modes,
// and what follows a placement. Pieces are ids; the tray component keeps one
// scene object per id. The board is asked through a callback, so the tray
// serves either board.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "framework/generic/Random.h"
#include "game/blocks/rules/Dealer.h"
#include "game/blocks/rules/Pieces.h"

namespace Fernwick::Blocks {

class TrayModel {
public:
    static constexpr int m_maxClonedPerItem = 3;
    static constexpr int kPiecesPerDeal = 3;

    struct Piece {
        int shape = -1;          // index in Items; -1 for the bomb
        int level = 0;           // the shape's HardestLevel
        int rotation = 0;        // RotationIndex
        bool rotatable = false;  // IsRotatable
        bool canPlace = true;    // last fit result; a piece that fits nowhere is drawn faded
        int slot = 0;            // place in its deal, 0 to 2 (tools and views read it)
    };

    // Builds the pool from the catalogue and sets the dealer's levels and first
    // window; deals nothing yet (StartDealing, or Activate with chosen pieces).
    // Piece ids: copy j of shape s is s * 3 + j; the bomb comes last.
    void InitSelect(const BlocksItemData& items, Dealer& dealer, uint64_t seed) {
        const std::vector<GridSelectsData>& shapes = items.GetItems();
        m_dealer = &dealer;
        m_rand.Seed(seed);
        m_actives.clear();
        m_isBombMode = m_isRotateMode = false;
        for (const GridSelectsData& shape : shapes) dealer.SetHardestLevel(shape.HardestLevel);
        dealer.AddCurrentMax(1);
        const int count = int(shapes.size()) * m_maxClonedPerItem + 1;
        if (m_items == &items && int(m_pieces.size()) == count) {
            // Same catalogue as last game: start from the saved full pool.
            for (Piece& p : m_pieces) p = Piece{p.shape, p.level};
            m_pool = m_fullPool;
            return;
        }
        m_items = &items;
        m_pieces.clear();
        m_pool.Clear(count);
        for (int s = 0; s < int(shapes.size()); ++s)
            for (int j = 0; j < m_maxClonedPerItem; ++j) {
                m_pieces.push_back(Piece{s, shapes[size_t(s)].HardestLevel});
                RetainPool(int(m_pieces.size()) - 1);
            }
        m_bomb = int(m_pieces.size());
        m_pieces.push_back(Piece{-1, items.GetBomb().HardestLevel});
        m_fullPool = m_pool;
    }

    // The first deal of a game: leaving bomb mode deals.
    void StartDealing() { SetBombMode(false); }

    // Deals from the dealer, or from the deal source while it chooses the pieces.
    void Activate() {
        m_deal.clear();
        if (m_dealSource && m_dealSource(m_deal)) {
            Activate(std::span<const int>(m_deal));
            return;
        }
        m_dealer->GetSelectedItems(m_pool, m_deal);
        for (int id : m_deal) ActivatePiece(id);
        ++m_dealCount;
    }
    // Deals the given pool pieces (the tutorial's, or a scripted deal). Ids not in the pool are skipped.
    void Activate(std::span<const int> pieces) {
        for (int id : pieces)
            if (TakeFromPool(id)) ActivatePiece(id);
        ++m_dealCount;
    }

    // Another source of deals (the tutorial's scripted pieces): while it returns true
    // it has put the pool pieces to deal into its argument, and the dealer draws nothing.
    using DealSource = std::function<bool(std::vector<int>& pieces)>;
    void SetDealSource(DealSource source) { m_dealSource = std::move(source); }
    // Deals so far; a view redraws the tray when it changes.
    int DealCount() const { return m_dealCount; }

    // After a successful drop of `piece`. fits(id) tells whether dealt piece id can
    // still be played (the board's fit test). Returns true when no dealt piece can:
    // the game is over.
    template <class Fits>
    bool OnPlaced(int piece, Fits&& fits) {
        m_isRotateMode = false;
        if (piece == m_bomb) {
            SetBombMode(false);
        } else {
            for (int id : m_actives) m_pieces[size_t(id)].rotatable = false;
            RemoveActive(piece);
            RetainPool(piece);
            if (m_actives.empty()) Activate();
        }
        // The same test after the bomb as after any piece: a fresh deal that fits
        // nowhere ends the game either way.
        const bool over = !TestFits(fits);
        m_dealer->AddPlacedCount();
        return over;
    }

    // Records on every dealt piece whether it can still be played; false when none can.
    template <class Fits>
    bool TestFits(Fits&& fits) {
        bool any = false;
        for (int id : m_actives) {
            const bool ok = fits(id);
            m_pieces[size_t(id)].canPlace = ok;
            any = any || ok;
        }
        return any;
    }

    // Bomb mode: the dealt pieces go back and the bomb is the only piece; leaving it deals.
    void SetBombMode(bool flag) {
        m_isBombMode = flag;
        if (!flag) {
            Activate();
            return;
        }
        Piece& bomb = m_pieces[size_t(m_bomb)];
        bomb.rotation = 0;
        bomb.canPlace = true;
        for (int id : m_actives) {
            m_pieces[size_t(id)].rotatable = false;
            RetainPool(id);
        }
        m_actives.clear();
    }

    // Turns rotation mode on; false when it already was.
    bool OnRotate() {
        if (m_isRotateMode) return false;
        m_isRotateMode = true;
        for (int id : m_actives) m_pieces[size_t(id)].rotatable = true;
        return true;
    }

    // A tap on a dealt piece: next orientation while it is rotatable.
    bool Rotate(int piece) {
        Piece& p = m_pieces[size_t(piece)];
        if (!p.rotatable) return false;
        p.rotation = Shape(piece).NextOrientation(p.rotation);
        return true;
    }

    // Continue after game over: every dealt piece back to the pool, a new deal.
    void Reset() {
        m_isRotateMode = false;
        for (int id : m_actives) {
            m_pieces[size_t(id)].rotatable = false;
            RetainPool(id);
        }
        m_actives.clear();
        Activate();
    }

    const GridSelectsData& Shape(int piece) const {
        const int s = m_pieces[size_t(piece)].shape;
        return s < 0 ? m_items->GetBomb() : m_items->GetItems()[size_t(s)];
    }
    const GridSelectData& CurrentGridData(int piece) const {
        return Shape(piece).Selects[size_t(m_pieces[size_t(piece)].rotation)];
    }
    const Piece& PieceAt(int piece) const { return m_pieces[size_t(piece)]; }
    int PieceCount() const { return int(m_pieces.size()); }
    int RotationIndex(int piece) const { return m_pieces[size_t(piece)].rotation; }
    bool IsBomb(int piece) const { return piece == m_bomb; }
    int Bomb() const { return m_bomb; }
    bool IsBombMode() const { return m_isBombMode; }
    bool IsRotateMode() const { return m_isRotateMode; }
    // Dealt pieces in tray order.
    const std::vector<int>& Actives() const { return m_actives; }
    bool InPool(int piece) const { return m_pool.Contains(piece); }
    int PoolSize() const { return m_pool.Size(); }

    // Idle pieces in a freshly shuffled order, as the pool list is after every
    // return; the list is valid until the pool next changes.
    const std::vector<int>& Pool() {
        m_poolView.clear();
        m_pool.ForEach([&](int id) { m_poolView.push_back(id); });
        ShuffleList(m_poolView, m_rand);
        return m_poolView;
    }
    // Takes a piece out of the pool; false when it is not there.
    bool TakeFromPool(int piece) { return m_pool.Remove(piece); }

private:
    void ActivatePiece(int id) {
        Piece& p = m_pieces[size_t(id)];
        p.rotation = 0;
        p.rotatable = false;
        p.canPlace = true;
        // Deals start from an empty tray, so the count so far is the slot.
        p.slot = int(m_actives.size());
        m_actives.push_back(id);
    }
    void RemoveActive(int id) {
        for (size_t i = 0; i < m_actives.size(); ++i)
            if (m_actives[i] == id) {
                m_actives.erase(m_actives.begin() + long(i));
                return;
            }
    }
    // The pool keeps no order: the list it stands for is shuffled after every
    // return, so only its contents matter (see Dealer::GetSelectedItems).
    void RetainPool(int id) { m_pool.Add(id, m_pieces[size_t(id)].level); }

    const BlocksItemData* m_items = nullptr;
    Dealer* m_dealer = nullptr;
    Quillon::Random m_rand;
    std::vector<Piece> m_pieces;
    LevelPool m_pool;
    LevelPool m_fullPool;
    std::vector<int> m_actives;
    std::vector<int> m_deal;
    std::vector<int> m_poolView;
    DealSource m_dealSource;
    int m_dealCount = 0;
    int m_bomb = -1;
    bool m_isBombMode = false;
    bool m_isRotateMode = false;
};

}  // namespace Fernwick::Blocks
