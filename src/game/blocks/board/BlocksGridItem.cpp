/*
 * Keeps one cell's pictures in step with its state. A cell bound to a board reads and writes that
 * state through the board's BoardRules at its cell index; an unbound one, such as a copy, uses its
 * own fields. SetFilled and SetScored change the state first, then call ShowFilled or ShowScored,
 * which leave the fill state alone, so code that has already changed the model can call those
 * directly. BindToBoard has to come before InitGridItem, which empties the cell in whichever store
 * applies.
 */
#include "game/blocks/board/BlocksGridItem.h"

#include "game/blocks/board/BlocksGrid.h"

namespace Fernwick::Blocks {

namespace {
void Show(Platform::SceneComponent* c, bool flag) {
    if (c && c->Object()) c->Object()->SetActive(flag);
}
bool Shown(const Platform::SceneComponent* c) { return c && c->Object() && c->Object()->ActiveSelf(); }
}  // namespace

// The state is read through the getters, so a copy of a board cell gets what the model holds at
// that moment. m_board and m_cell keep their defaults, so a later SetFilled or SetColor on the
// copy writes its own fields and leaves the model alone.
BlocksGridItem::BlocksGridItem(const BlocksGridItem& other)
    : Component(other),
      m_imgFilled(other.m_imgFilled),
      m_imgCanFill(other.m_imgCanFill),
      m_imgHelper(other.m_imgHelper),
      m_imgHighlight(other.m_imgHighlight),
      m_imgLineHighlight(other.m_imgLineHighlight),
      m_text(other.m_text),
      m_gameController(other.m_gameController),
      m_gridItemData(other.m_gridItemData),
      m_isCandidate(other.m_isCandidate),
      m_color(other.GetColor()),
      m_isPlayable(other.Playable()),
      m_isAvailable(other.IsAvailable()),
      m_isYScale(other.IsYScale()) {}

void BlocksGridItem::VisitSetup(Platform::SetupVisitor& v) {
    v.Ref(m_imgFilled, "m_imgFilled");
    v.Ref(m_imgCanFill, "m_imgCanFill");
    v.Ref(m_imgHelper, "m_imgHelper");
    v.Ref(m_imgHighlight, "m_imgHighlight");
    v.Ref(m_imgLineHighlight, "m_imgLineHighlight");
    v.Ref(m_text, "m_text");
}

void BlocksGridItem::BindToBoard(BlocksGrid* board, int cell) {
    m_board = board;
    m_cell = cell;
}

void BlocksGridItem::InitGridItem(IBlocksGameHost* gameController, int r, int c, Platform::Vector2 pos, bool playable) {
    m_gameController = gameController;
    m_isYScale = false;
    m_isPlayable = playable;
    m_gridItemData = GridItemData(r, c);
    if (Object()) {
        Object()->Rect().anchoredPosition = pos;
        Object()->SetName("Grid_" + std::to_string(r) + "_" + std::to_string(c));
    }
    SetFilled(false, nullptr);
}

void BlocksGridItem::SetFilled(bool flag, Platform::SpritePtr filled, GridColor color) {
    if (m_board) {
        BoardRules& rules = m_board->Rules();
        if (flag) {
            rules.Fill(m_cell, color);
        } else {
            rules.Unfill(m_cell);
        }
    } else {
        m_isAvailable = !flag;
        if (flag) m_color = color;
    }
    ShowFilled(flag, std::move(filled));
}

// Filling also drops the preview, its highlight and the candidate mark through SetCanFill.
// Emptying returns before that, so a preview on the cell survives and the old sprite stays
// assigned but hidden.
void BlocksGridItem::ShowFilled(bool flag, Platform::SpritePtr filled) {
    Show(m_imgFilled, flag);
    if (!flag) return;
    SetCanFill(false, nullptr);
    if (m_imgFilled) m_imgFilled->sprite = std::move(filled);
}

void BlocksGridItem::ShowScored() {
    // ShowFilled sets neither alpha nor rotation, so without this the next piece on the cell would
    // inherit them.
    if (m_imgFilled) {
        m_imgFilled->color.a = 1.0f;
        if (m_imgFilled->Object()) m_imgFilled->Object()->Rect().localRotation = 0.0f;
    }
    ShowFilled(false, nullptr);
}

void BlocksGridItem::SetScored() {
    // A cell that is already empty, for instance one passed twice, keeps its pictures as they are.
    if (IsAvailableSoon()) return;
    if (m_board) {
        m_board->Rules().Unfill(m_cell);
    } else {
        m_isAvailable = true;
    }
    ShowScored();
}

void BlocksGridItem::SetCanFill(bool flag, Platform::SpritePtr filled) {
    // The sprite is replaced even when the flag is false, so passing null also drops the last
    // preview's picture.
    if (m_imgCanFill) m_imgCanFill->sprite = std::move(filled);
    m_isCandidate = flag;
    Show(m_imgCanFill, flag);
    Show(m_imgHighlight, flag);
}

void BlocksGridItem::SetLineHighlight(bool flag) { Show(m_imgLineHighlight, flag); }
void BlocksGridItem::SetHelper(bool flag) { Show(m_imgHelper, flag); }
bool BlocksGridItem::IsLineHighlighted() const { return Shown(m_imgLineHighlight); }
bool BlocksGridItem::IsHelperShown() const { return Shown(m_imgHelper); }

GridColor BlocksGridItem::GetColor() const { return m_board ? m_board->Rules().ColorOf(m_cell) : m_color; }

void BlocksGridItem::SetColor(GridColor color) {
    if (!m_board) {
        m_color = color;
        return;
    }
    // The model keeps a colour with every filled cell; an empty cell's colour is
    // only that of the last piece on it.
    if (!IsAvailable()) m_board->Rules().Fill(m_cell, color);
}

bool BlocksGridItem::Playable() const { return m_board ? m_board->Rules().IsPlayable(m_cell) : m_isPlayable; }
bool BlocksGridItem::IsAvailable() const { return m_board ? !m_board->Rules().IsFilled(m_cell) : m_isAvailable; }
bool BlocksGridItem::IsYScale() const { return m_board ? m_board->Rules().IsUpward(m_cell) : m_isYScale; }

}  // namespace Fernwick::Blocks
