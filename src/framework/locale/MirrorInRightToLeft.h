// Puts its object on the other side of its parent when the language reads right to
// left: a table's column of labels on the left goes right, its numbers go left. A
// plain text on the object mirrors its alignment too (a localised label does so
// itself). The scene's LocaleSceneManager finds these as it finds its labels.
#pragma once
#include "platform/SceneObject.h"

namespace Quillon::Locale {

class MirrorInRightToLeft : public Platform::Component<MirrorInRightToLeft> {
public:
    void SetRightToLeft(bool rtl);
    bool Mirrored() const { return m_mirrored; }

private:
    bool m_mirrored = false;
};

}  // namespace Quillon::Locale
