// The banner's layout and motion, and the popup's cycle, on a stored catalogue whose
// pictures are already cached.
#include <gtest/gtest.h>

#include <filesystem>

#include "crosspromo/PromoTestWorld.h"
#include "framework/serialization/JsonDataSerializer.h"

namespace {

using namespace PromoTest;
using CrossPromo::CrossPromoPersisterData;
using CrossPromo::IconData;
using Position = CrossPromoBanner::Position;
using Platform::Vector2;

class ViewWorld : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Services& s = world.GetServices();
        s.files = &files;
        s.assets = &assets;
        s.urls = &urls;
        std::filesystem::create_directories(folder / "crosspromo");
        root = world.CreateObject("Views");
        tpl = PromoTemplate(world, root);
        tpl->SetActive(true);
        banner = tpl->GetComponentInChildren<CrossPromoBanner>();
        popup = tpl->GetComponentInChildren<CrossPromoPopup>();
        world.CreatePass(root);
        // The strip spans the canvas: 600 units wide on this screen.
        tpl->FindChild("PromoCanvas")->GetComponent<Platform::UiScaler>()->Apply();
    }

    // Stores a catalogue of `banners` banners and `popups` popups; pictures are
    // cached for every index not in `uncached`.
    void Store(int banners, int popups, std::vector<int> uncached = {}, std::vector<std::string> urls = {}) {
        CrossPromoPersisterData data;
        for (int i = 0; i < banners + popups; ++i) {
            const bool isBanner = i < banners;
            const std::string name = (isBanner ? "b" : "p") + std::to_string(isBanner ? i : i - banners) + ".png";
            const std::string url = i < static_cast<int>(urls.size()) ? urls[static_cast<size_t>(i)] : "https://example.com/" + name;
            (isBanner ? data.banners : data.popups).push_back({"http://h/" + name, url});
            if (std::find(uncached.begin(), uncached.end(), i) == uncached.end())
                TestSupport::WriteText(folder / ("crosspromo/" + name), TestSupport::PictureBytes(4, 4, 0x808080));
        }
        TestSupport::WriteText(folder / "crosspromo.txt", CrossPromo::WriteCatalogue(data));
        persister = root->AddChild("Persister")->AddComponent<CrossPromoPersister>();
        persister->Init(serializer);
    }
    void Frames(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            banner->UpdateView(kFrame);
            popup->UpdateView(kFrame);
            world.Frame(kFrame);
        }
    }
    std::vector<float> Along() const {
        std::vector<float> out;
        for (auto* icon : banner->m_icons)
            out.push_back(banner->m_position == Position::top || banner->m_position == Position::bottom ? icon->GetX()
                                                                                                          : icon->GetY());
        return out;
    }

    TestSupport::TempFolder folder;
    TestSupport::LogCapture log;
    Platform::Files files{folder.Path()};
    Platform::AssetStore assets{folder.Path()};
    ShellTest::FakeUrlOpener urls;
    Quillon::Serialization::JsonDataSerializer serializer;
    Platform::World world{{600, 960}};
    SceneObject* root = nullptr;
    SceneObject* tpl = nullptr;
    CrossPromoBanner* banner = nullptr;
    CrossPromoPopup* popup = nullptr;
    CrossPromoPersister* persister = nullptr;
};


TEST_F(ViewWorld, ThreeBannersOnFourSlotsShareTheStripWithEqualGaps) {
    Store(3, 0);
    banner->InitView(*persister);
    ASSERT_FLOAT_EQ(banner->GetWidth(), 600);
    const std::vector<float> x = Along();
    EXPECT_FLOAT_EQ(x[0], -175);
    EXPECT_FLOAT_EQ(x[1], 0);
    EXPECT_FLOAT_EQ(x[2], 175);
    EXPECT_FLOAT_EQ(x[3], 0);  // not moved
    EXPECT_FALSE(banner->m_icons[3]->Object()->ActiveSelf());
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(banner->m_icons[static_cast<size_t>(i)]->Object()->ActiveSelf());
        EXPECT_FLOAT_EQ(banner->m_icons[static_cast<size_t>(i)]->GetY(), 0);  // 50 - 50 - 0
    }
}

TEST_F(ViewWorld, APictureLargerThanARecordStillShows) {
    Store(1, 0);
    const std::string big = TestSupport::NoisePngBytes(700, 700);
    ASSERT_GT(big.size(), Platform::Files::kMaxReadBytes);
    TestSupport::WriteText(folder / "crosspromo/b0.png", big);
    banner->InitView(*persister);
    EXPECT_TRUE(banner->m_icons[0]->Object()->ActiveSelf());
    EXPECT_EQ(banner->m_icons[0]->m_image->sprite->width, 700);
}

TEST_F(ViewWorld, MoreBannersThanSlotsFillEverySlot) {
    Store(5, 0);
    banner->InitView(*persister);
    EXPECT_EQ(Along(), (std::vector<float>{-210, -70, 70, 210}));
    for (auto* icon : banner->m_icons) EXPECT_TRUE(icon->Object()->ActiveSelf());
}

TEST_F(ViewWorld, ABannerWithoutItsPictureKeepsItsPlaceHidden) {
    Store(3, 0, {1});
    banner->InitView(*persister);
    EXPECT_EQ(Along(), (std::vector<float>{-175, 0, 175, 0}));
    EXPECT_TRUE(banner->m_icons[0]->Object()->ActiveSelf());
    EXPECT_FALSE(banner->m_icons[1]->Object()->ActiveSelf());
    EXPECT_TRUE(banner->m_icons[2]->Object()->ActiveSelf());
}

TEST_F(ViewWorld, EachEdgePlacesTheStripAndItsIcons) {
    struct Case {
        Position position;
        Vector2 hideOffset;
        Vector2 firstIcon;  // one banner, offset 10, scale 1
    };
    const Case cases[] = {
        {Position::top, {0, 100}, {0, -10}},
        {Position::bottom, {0, -100}, {0, 10}},
        {Position::left, {-100, 0}, {10, 0}},
        {Position::right, {100, 0}, {-10, 0}},
    };
    Store(1, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.position));
        banner->Rect().anchoredPosition = {0, 0};
        banner->m_position = c.position;
        banner->m_offset = 10;
        banner->InitView(*persister);
        EXPECT_FLOAT_EQ(banner->HidePosition().x - banner->ShowPosition().x, c.hideOffset.x);
        EXPECT_FLOAT_EQ(banner->HidePosition().y - banner->ShowPosition().y, c.hideOffset.y);
        EXPECT_FLOAT_EQ(banner->Rect().anchoredPosition.x, banner->HidePosition().x);
        EXPECT_FLOAT_EQ(banner->Rect().anchoredPosition.y, banner->HidePosition().y);
        const bool horizontal = c.position == Position::top || c.position == Position::bottom;
        EXPECT_FLOAT_EQ(horizontal ? banner->GetHeight() : banner->GetWidth(), 100);
        EXPECT_FLOAT_EQ(horizontal ? banner->GetWidth() : banner->GetHeight(), horizontal ? 600 : 960);
        EXPECT_FLOAT_EQ(banner->m_icons[0]->GetX(), c.firstIcon.x);
        EXPECT_FLOAT_EQ(banner->m_icons[0]->GetY(), c.firstIcon.y);
    }
}

TEST_F(ViewWorld, TheBannerWaitsSlidesInAndItsIconsWobbleWhileItIsShown) {
    Store(2, 0);
    banner->InitView(*persister);
    EXPECT_FALSE(banner->IsVisible());
    banner->Show(2);
    banner->Show(1);  // a show already waiting is not replaced
    Frames(1.9f);
    EXPECT_FALSE(banner->IsVisible());
    Frames(0.2f);
    EXPECT_TRUE(banner->IsVisible());
    Frames(0.35f);
    EXPECT_FLOAT_EQ(banner->Rect().anchoredPosition.y, banner->ShowPosition().y);
    auto* icon = banner->m_icons[0];
    EXPECT_TRUE(icon->IsWaiting());
    bool wobbled = false;
    for (int i = 0; i < 7 * 60 && !wobbled; ++i) {
        Frames(kFrame);
        wobbled = icon->IsWobbling();
    }
    EXPECT_TRUE(wobbled);  // within 1 to 6 seconds
    Frames(0.3f);
    EXPECT_TRUE(icon->IsWaiting());  // and waits for the next one

    banner->Hide();
    EXPECT_FALSE(banner->IsVisible());
    EXPECT_FLOAT_EQ(banner->Rect().anchoredPosition.y, banner->HidePosition().y);
}

TEST_F(ViewWorld, ClosingThePopupCyclesItsPictures) {
    Store(0, 3);
    popup->InitView(*persister);
    EXPECT_EQ(popup->IndexPopup(), 0);
    // The close button sits in the picture's top-left corner, 5 units in.
    EXPECT_FLOAT_EQ(popup->m_closeButton->anchoredPosition.x, 5 - 150);
    EXPECT_FLOAT_EQ(popup->m_closeButton->anchoredPosition.y, 200 - 5);
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
        popup->Show(0);
        EXPECT_TRUE(popup->IsVisible());
        popup->Show(2);  // already visible: nothing
        EXPECT_FALSE(popup->IsWaitingToShow());
        shown.push_back(popup->m_icon->Url());
        popup->OnClose();
        EXPECT_FALSE(popup->IsVisible());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"https://example.com/p0.png", "https://example.com/p1.png",
                                               "https://example.com/p2.png", "https://example.com/p0.png"}));
    EXPECT_TRUE(urls.opened.empty());
}

TEST_F(ViewWorld, ThePopupCloseButtonSitsOnTheDrawnPictureCornerWhateverItsAspect) {
    // The 300x400 box keeps each picture's aspect: the button follows the picture
    // as drawn, and moves again when the next popup's picture has another shape.
    struct Case {
        int width, height;
        Vector2 button;
    };
    const Case cases[] = {
        {8, 4, {5 - 150, 75 - 5}},    // wide 2:1: 300x150
        {2, 8, {5 - 50, 200 - 5}},    // tall 1:4: 100x400
        {3, 4, {5 - 150, 200 - 5}},   // the box's own 3:4
        {1000, 1, {5 - 150, 0.15f - 5}},    // a sliver: still on its corner
    };
    Store(0, static_cast<int>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i)
        TestSupport::WriteText(folder / ("crosspromo/p" + std::to_string(i) + ".png"),
                               TestSupport::PictureBytes(cases[i].width, cases[i].height, 0x808080));
    popup->m_icon->m_image->preserveAspect = true;
    popup->InitView(*persister);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        ASSERT_EQ(popup->m_icon->m_image->sprite->width, c.width);
        EXPECT_NEAR(popup->m_closeButton->anchoredPosition.x, c.button.x, 1e-3);
        EXPECT_NEAR(popup->m_closeButton->anchoredPosition.y, c.button.y, 1e-3);
        popup->OnClose();
    }
}

TEST_F(ViewWorld, PressingThePictureOpensOnlyWebLinksAndAlwaysMovesOn) {
    Store(0, 3, {}, {"https://example.com/game", "", "javascript:alert(1)"});
    popup->InitView(*persister);
    popup->Show(2);
    Frames(2.1f);
    ASSERT_TRUE(popup->IsVisible());
    Frames(0.25f);
    EXPECT_FLOAT_EQ(popup->GetComponent<Platform::UiAlphaGroup>()->alpha, 1.0f);
    for (int i = 0; i < 3; ++i) {
        popup->Show(0);
        popup->m_icon->OnPress();
        EXPECT_FALSE(popup->IsVisible());
        EXPECT_EQ(popup->IndexPopup(), (i + 1) % 3);
    }
    EXPECT_EQ(urls.opened, (std::vector<std::string>{"https://example.com/game"}));
    EXPECT_TRUE(log.Has("cross promo : link not opened (only http and https): javascript:alert(1)"));
}

TEST_F(ViewWorld, APopupIndexPastAShorterCatalogueStartsAgain) {
    Store(0, 3);
    popup->InitView(*persister);
    popup->OnClose();
    popup->OnClose();
    ASSERT_EQ(popup->IndexPopup(), 2);
    TestSupport::WriteText(folder / "crosspromo.txt",
                           R"({"banners":[],"popups":[{"img":"http://h/p1.png","url":"https://example.com/one"}]})");
    persister->RefreshStoredData();
    popup->RefreshIcon();
    EXPECT_EQ(popup->IndexPopup(), 0);
    EXPECT_EQ(popup->m_icon->Url(), "https://example.com/one");
}

}  // namespace
