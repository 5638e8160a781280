// Every lobby card names its mode, so the two hexagon modes are told apart by more
// than their art.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/blocks/PlayerTexts.h"
#include "platform/Graphics.h"
#include "scenes/LobbyScene.h"
#include "scenes/Looks.h"
#include "scenes/SceneRig.h"
#include "scenes/Scenes.h"

using namespace Fernwick::Blocks;
using SceneTest::SceneRig;

// Opens the lobby, waits past its intro and walks the look table, finding each card by its scene
// name. The text on the card's band must be the title that the mode index gives, so a card wired
// to the wrong mode fails here.
TEST(LobbyCards, EachCardNamesItsMode) {
    SceneRig rig;
    ASSERT_TRUE(EnterScene(rig.World(), "Lobby"));
    rig.Seconds(Scenes::kIntroSeconds + 1.0f);
    std::set<std::string> names;
    for (const Scenes::LookInfo& look : Scenes::kLooks) {
        SCOPED_TRACE(look.Scene());
        Platform::SceneObject* card = rig.World().Find(look.Scene());
        ASSERT_NE(card, nullptr);
        Platform::SceneObject* band = card->FindChild("name_band");
        ASSERT_NE(band, nullptr);
        const auto* name = band->FindChild("name")->GetComponent<Platform::UiText>();
        EXPECT_EQ(name->text, Texts::ModeTitle(look.gameIndex));
        EXPECT_FALSE(name->text.empty());
        EXPECT_TRUE(band->ActiveSelf());
        names.insert(name->text);
    }
    // A set keeps one copy of equal strings, so two cards with the same title would leave it
    // smaller than the look table.
    EXPECT_EQ(names.size(), Scenes::kLooks.size()) << "no two cards share a name";
}
