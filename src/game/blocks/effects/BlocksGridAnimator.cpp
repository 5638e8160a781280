#include "game/blocks/effects/BlocksGridAnimator.h"

#include "game/blocks/board/BlocksGrid.h"

namespace Fernwick::Blocks {

void BlocksGridGameoverAnimator::Done() {
    if (m_controller) m_controller->GameoverAnimationDone();
}

}  // namespace Fernwick::Blocks
