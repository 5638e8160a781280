// The banner's layout and motion, and the popup's cycle, on a stored catalogue whose
// pictures are already cached; and how the views take those pictures off the frame.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "crosspromo/PromoTestWorld.h"
#include "framework/serialization/JsonDataSerializer.h"
#include "support/HostilePictures.h"

namespace {

using namespace PromoTest;
using CrossPromo::CrossPromoPersisterData;
using CrossPromo::IconData;
using Position = CrossPromoBanner::Position;
using Platform::Vector2;

// One frame of the views' pictures, as the cross-promo system runs it.
void StepPictures(CrossPromoBanner& banner, CrossPromoPopup& popup) {
    // One start is shared by both views per call, and the banner is served first, so the popup
    // gets it when the banner leaves it over.
    int starts = 1;
    banner.UpdatePictures(starts);
    popup.UpdatePictures(starts);
    // Zero seconds lets the views react to a picture that has just arrived without advancing a
    // wait or a slide, so tests that settle pictures keep their timing exact.
    banner.UpdateView(0);
    popup.UpdateView(0);
}

// Holds one world with a banner, a popup and the services they use, over a temporary folder. A
// test calls Store first, then InitBanner or InitPopup, because persister stays null until Store
// has run.
class ViewWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // The services keep the addresses of this fixture's members, so those members must outlive
        // the world.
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
        // One index runs through the banners and then the popups, for uncached and urls alike.
        // With one banner and two popups, index 1 is p0.png. An empty string given in urls is
        // stored as it is; the default link is used for indices past the end of the list.
        CrossPromoPersisterData data;
        for (int i = 0; i < banners + popups; ++i) {
            const bool isBanner = i < banners;
            const std::string name = (isBanner ? "b" : "p") + std::to_string(isBanner ? i : i - banners) + ".png";
            const std::string url = i < static_cast<int>(urls.size()) ? urls[static_cast<size_t>(i)] : "https://example.com/" + name;
            (isBanner ? data.banners : data.popups).push_back({"http://h/" + name, url});
            if (std::find(uncached.begin(), uncached.end(), i) == uncached.end())
                TestSupport::WriteText(folder / ("crosspromo/" + name), TestSupport::PictureBytes(4, 4, 0x808080));
        }
        // The catalogue is on disk before the persister is created and initialised, so Init finds
        // it there.
        TestSupport::WriteText(folder / "crosspromo.txt", CrossPromo::WriteCatalogue(data));
        persister = root->AddChild("Persister")->AddComponent<CrossPromoPersister>();
        persister->Init(serializer);
    }
    // Advances the views and then the world in whole frames until the time is covered, so a
    // remainder costs one more full frame and Frames(kFrame) is exactly one. It does not call
    // UpdatePictures, so tests settle their pictures before they measure time.
    void Frames(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            banner->UpdateView(kFrame);
            popup->UpdateView(kFrame);
            world.Frame(kFrame);
        }
    }
    // Runs the views, a millisecond apart, until their pictures are prepared off the frame.
    void Settle() {
        // The bound turns a decode that never ends into a failed test instead of a hang: 10000
        // rounds of at least a millisecond give it ten seconds or more.
        for (int i = 0; i < 10000 && (banner->IsLoadingPictures() || popup->IsLoadingPictures()); ++i) {
            StepPictures(*banner, *popup);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A fatal assertion in a helper returns from the helper alone. The test is marked as
        // failed, but its remaining lines still run.
        ASSERT_FALSE(banner->IsLoadingPictures() || popup->IsLoadingPictures());
    }
    void InitBanner() {
        banner->InitView(*persister);
        Settle();
    }
    void InitPopup() {
        popup->InitView(*persister);
        Settle();
    }
    // Positions of the icons along the strip in slot order: x on a horizontal edge, y on a
    // vertical one. Hidden slots are included, so the index matches m_icons.
    std::vector<float> Along() const {
        std::vector<float> out;
        for (auto* icon : banner->m_icons)
            out.push_back(banner->m_position == Position::top || banner->m_position == Position::bottom ? icon->GetX()
                                                                                                          : icon->GetY());
        return out;
    }

    // Constructed first and destroyed last, because files and assets are built on its path.
    TestSupport::TempFolder folder;
    TestSupport::LogCapture log;
    Platform::Files files{folder.Path()};
    Platform::AssetStore assets{folder.Path()};
    ShellTest::FakeUrlOpener urls;
    Quillon::Serialization::JsonDataSerializer serializer;
    // Declared after the services it points to, so it is destroyed before them. The pointers below
    // are borrowed from its objects and are not deleted here.
    Platform::World world{{600, 960}};
    SceneObject* root = nullptr;
    SceneObject* tpl = nullptr;
    CrossPromoBanner* banner = nullptr;
    CrossPromoPopup* popup = nullptr;
    CrossPromoPersister* persister = nullptr;
};


TEST_F(ViewWorld, ThreeBannersOnFourSlotsShareTheStripWithEqualGaps) {
    Store(3, 0);
    InitBanner();
    ASSERT_FLOAT_EQ(banner->GetWidth(), 600);
    const std::vector<float> x = Along();
    // The numbers follow from icons 100 units wide: three take 300 of the 600, and the other 300
    // makes four gaps of 75, counting both ends. The first centre is -300 + 75 + 50 = -175, and
    // the next ones are 175 further each.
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
    // Checks the precondition: the noise must leave a file above the ordinary read limit, or the
    // test would prove nothing.
    ASSERT_GT(big.size(), Platform::Files::kMaxReadBytes);
    // Replaces the 4 x 4 picture written by Store, and must come before InitBanner, which loads
    // it. The width of 700 below shows that this file was the one decoded.
    TestSupport::WriteText(folder / "crosspromo/b0.png", big);
    InitBanner();
    EXPECT_TRUE(banner->m_icons[0]->Object()->ActiveSelf());
    EXPECT_EQ(banner->m_icons[0]->m_image->sprite->width, 700);
}

TEST_F(ViewWorld, MoreBannersThanSlotsFillEverySlot) {
    Store(5, 0);
    InitBanner();
    // The fifth banner gets no slot. Four icons of 100 leave 200 for five gaps of 40, so the first
    // centre is -300 + 40 + 50 = -210 and the step is 140.
    EXPECT_EQ(Along(), (std::vector<float>{-210, -70, 70, 210}));
    for (auto* icon : banner->m_icons) EXPECT_TRUE(icon->Object()->ActiveSelf());
}

TEST_F(ViewWorld, ABannerWithoutItsPictureKeepsItsPlaceHidden) {
    Store(3, 0, {1});
    InitBanner();
    // The layout counts catalogue entries, not loaded pictures. Had the missing one been left out,
    // two icons with gaps of about 133.3 would sit near -116.7 and 116.7.
    EXPECT_EQ(Along(), (std::vector<float>{-175, 0, 175, 0}));
    EXPECT_TRUE(banner->m_icons[0]->Object()->ActiveSelf());
    EXPECT_FALSE(banner->m_icons[1]->Object()->ActiveSelf());
    EXPECT_TRUE(banner->m_icons[2]->Object()->ActiveSelf());
}

TEST_F(ViewWorld, EachEdgePlacesTheStripAndItsIcons) {
    struct Case {
        Position position;
        // HidePosition minus ShowPosition: the strip leaves by its own thickness of 100 towards
        // its edge, with y pointing up.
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
        // One banner serves the four edges, so its position is put back before each round. The
        // edge and the offset are set before InitBanner, which lays the strip out from them.
        banner->Rect().anchoredPosition = {0, 0};
        banner->m_position = c.position;
        banner->m_offset = 10;
        InitBanner();
        EXPECT_FLOAT_EQ(banner->HidePosition().x - banner->ShowPosition().x, c.hideOffset.x);
        EXPECT_FLOAT_EQ(banner->HidePosition().y - banner->ShowPosition().y, c.hideOffset.y);
        // After InitView the strip rests at its hidden position; no Show has been called yet.
        EXPECT_FLOAT_EQ(banner->Rect().anchoredPosition.x, banner->HidePosition().x);
        EXPECT_FLOAT_EQ(banner->Rect().anchoredPosition.y, banner->HidePosition().y);
        // Across its edge the strip is 100 thick; along it, it spans the canvas, 600 wide or 960
        // high.
        const bool horizontal = c.position == Position::top || c.position == Position::bottom;
        EXPECT_FLOAT_EQ(horizontal ? banner->GetHeight() : banner->GetWidth(), 100);
        EXPECT_FLOAT_EQ(horizontal ? banner->GetWidth() : banner->GetHeight(), horizontal ? 600 : 960);
        // A single icon is centred along the strip, as two gaps of 250 surround its 100 units.
        // Across it, the offset of 10 moves the icon away from the screen edge, which is -10 in y
        // at the top and 10 in y at the bottom.
        EXPECT_FLOAT_EQ(banner->m_icons[0]->GetX(), c.firstIcon.x);
        EXPECT_FLOAT_EQ(banner->m_icons[0]->GetY(), c.firstIcon.y);
    }
}

TEST_F(ViewWorld, TheBannerWaitsSlidesInAndItsIconsWobbleWhileItIsShown) {
    Store(2, 0);
    InitBanner();
    EXPECT_FALSE(banner->IsVisible());
    banner->Show(2);
    banner->Show(1);  // a show already waiting is not replaced
    // Had the second call replaced the first, the banner would be visible after one second. At 1.9
    // it is still waiting, and at about 2.1 the original two seconds are over.
    Frames(1.9f);
    EXPECT_FALSE(banner->IsVisible());
    Frames(0.2f);
    EXPECT_TRUE(banner->IsVisible());
    // IsVisible turns true when the slide begins, so the position is compared after a further 0.35
    // seconds, when the strip has arrived.
    Frames(0.35f);
    EXPECT_FLOAT_EQ(banner->Rect().anchoredPosition.y, banner->ShowPosition().y);
    auto* icon = banner->m_icons[0];
    EXPECT_TRUE(icon->IsWaiting());
    bool wobbled = false;
    // The wait before a wobble varies, so the loop goes frame by frame and stops at the first one
    // seen. A longer step could jump over a whole wobble.
    for (int i = 0; i < 7 * 60 && !wobbled; ++i) {
        Frames(kFrame);
        wobbled = icon->IsWobbling();
    }
    EXPECT_TRUE(wobbled);  // within 1 to 6 seconds
    Frames(0.3f);
    EXPECT_TRUE(icon->IsWaiting());  // and waits for the next one

    // Hiding takes effect at once: no frame runs between this call and the checks.
    banner->Hide();
    EXPECT_FALSE(banner->IsVisible());
    EXPECT_FLOAT_EQ(banner->Rect().anchoredPosition.y, banner->HidePosition().y);
}

TEST_F(ViewWorld, ClosingThePopupCyclesItsPictures) {
    Store(0, 3);
    InitPopup();
    EXPECT_EQ(popup->IndexPopup(), 0);
    // The close button sits in the picture's top-left corner, 5 units in.
    EXPECT_FLOAT_EQ(popup->m_closeButton->anchoredPosition.x, 5 - 150);
    EXPECT_FLOAT_EQ(popup->m_closeButton->anchoredPosition.y, 200 - 5);
    std::vector<std::string> shown;
    // Four rounds over three pictures, so that the last one shows the return to the first.
    for (int i = 0; i < 4; ++i) {
        popup->Show(0);
        EXPECT_TRUE(popup->IsVisible());
        popup->Show(2);  // already visible: nothing
        EXPECT_FALSE(popup->IsWaitingToShow());
        // The link is read before OnClose, which moves the icon on to the next popup.
        shown.push_back(popup->m_icon->Url());
        popup->OnClose();
        EXPECT_FALSE(popup->IsVisible());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"https://example.com/p0.png", "https://example.com/p1.png",
                                               "https://example.com/p2.png", "https://example.com/p0.png"}));
    // Closing moves on without opening the link of the popup that was shown.
    EXPECT_TRUE(urls.opened.empty());
}

TEST_F(ViewWorld, ThePopupCloseButtonSitsOnTheDrawnPictureCornerWhateverItsAspect) {
    // The 300x400 box keeps each picture's aspect: the button follows the picture
    // as drawn, and moves again when the next popup's picture has another shape.
    struct Case {
        int width, height;
        Vector2 button;
    };
    // The scale is the smaller of 300 / width and 400 / height, and the button sits 5 in from the
    // drawn left edge and 5 down from the drawn top. For 8 x 4 it is min(37.5, 100), giving 300 x
    // 150 with its top at 75. For 1000 x 1 it is 0.3, giving a height of 0.3 with its top at 0.15.
    const Case cases[] = {
        {8, 4, {5 - 150, 75 - 5}},    // wide 2:1: 300x150
        {2, 8, {5 - 50, 200 - 5}},    // tall 1:4: 100x400
        {3, 4, {5 - 150, 200 - 5}},   // the box's own 3:4
        {1000, 1, {5 - 150, 0.15f - 5}},    // a sliver: still on its corner
    };
    Store(0, static_cast<int>(std::size(cases)));
    // Replaces the 4 x 4 pictures from Store before InitPopup loads them. File p0 belongs to the
    // first case, so the order of the table is the order in which the popup cycles.
    for (size_t i = 0; i < std::size(cases); ++i)
        TestSupport::WriteText(folder / ("crosspromo/p" + std::to_string(i) + ".png"),
                               TestSupport::PictureBytes(cases[i].width, cases[i].height, 0x808080));
    popup->m_icon->m_image->preserveAspect = true;
    InitPopup();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // There is no Settle after OnClose, so the next popup's picture must already be prepared;
        // the one Settle in InitPopup has to cover the whole catalogue.
        ASSERT_EQ(popup->m_icon->m_image->sprite->width, c.width);
        EXPECT_NEAR(popup->m_closeButton->anchoredPosition.x, c.button.x, 1e-3);
        EXPECT_NEAR(popup->m_closeButton->anchoredPosition.y, c.button.y, 1e-3);
        popup->OnClose();
    }
}

TEST_F(ViewWorld, PressingThePictureOpensOnlyWebLinksAndAlwaysMovesOn) {
    Store(0, 3, {}, {"https://example.com/game", "", "javascript:alert(1)"});
    InitPopup();
    popup->Show(2);
    // Covers the two second wait of Show(2); the next 0.25 seconds cover the fade, after which
    // alpha is full.
    Frames(2.1f);
    ASSERT_TRUE(popup->IsVisible());
    Frames(0.25f);
    EXPECT_FLOAT_EQ(popup->GetComponent<Platform::UiAlphaGroup>()->alpha, 1.0f);
    for (int i = 0; i < 3; ++i) {
        // In the first round the popup is already open and this does nothing; in the later rounds
        // it reopens the popup that the press closed.
        popup->Show(0);
        popup->m_icon->OnPress();
        EXPECT_FALSE(popup->IsVisible());
        // The index moves on even for the empty and the refused link: 1, 2, then back to 0.
        EXPECT_EQ(popup->IndexPopup(), (i + 1) % 3);
    }
    EXPECT_EQ(urls.opened, (std::vector<std::string>{"https://example.com/game"}));
    EXPECT_TRUE(log.Has("cross promo : link not opened (only http and https): javascript:alert(1)"));
}

TEST_F(ViewWorld, APopupIndexPastAShorterCatalogueStartsAgain) {
    Store(0, 3);
    InitPopup();
    // Two closes take the index from 0 to 2, the last entry of three, which the one-entry
    // catalogue below no longer has.
    popup->OnClose();
    popup->OnClose();
    ASSERT_EQ(popup->IndexPopup(), 2);
    TestSupport::WriteText(folder / "crosspromo.txt",
                           R"({"banners":[],"popups":[{"img":"http://h/p1.png","url":"https://example.com/one"}]})");
    // The persister must read the new file before the popup refreshes from it. The new entry uses
    // p1.png, already in the cache, so the change of index is what is tested.
    persister->RefreshStoredData();
    popup->RefreshIcon();
    Settle();
    EXPECT_EQ(popup->IndexPopup(), 0);
    EXPECT_EQ(popup->m_icon->Url(), "https://example.com/one");
}

}  // namespace

namespace {

using namespace PromoTest;

class PictureViewWorld : public ViewWorld {};

// Building the views decodes nothing: each slot waits hidden, with no picture, and
// shows once its picture is ready; the next refresh shows them at once.
TEST_F(PictureViewWorld, ABannerIconShowsOnceItsPictureIsDecodedOffTheFrame) {
    Store(2, 0);
    // InitView is called directly, not through InitBanner, which would settle the pictures and
    // hide the waiting state checked here.
    banner->InitView(*persister);
    EXPECT_TRUE(banner->IsLoadingPictures());
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(banner->m_icons[static_cast<size_t>(i)]->Object()->ActiveSelf());
        EXPECT_FALSE(banner->m_icons[static_cast<size_t>(i)]->m_image->sprite);
        EXPECT_FALSE(assets.KeptPicture("crosspromo/b" + std::to_string(i) + ".png"));
    }
    Settle();
    for (int i = 0; i < 2; ++i) {
        const auto* icon = banner->m_icons[static_cast<size_t>(i)];
        EXPECT_TRUE(icon->Object()->ActiveSelf());
        ASSERT_TRUE(icon->m_image->sprite);
        // The icon and the asset store share one sprite, not two decoded copies.
        EXPECT_EQ(icon->m_image->sprite, assets.KeptPicture("crosspromo/b" + std::to_string(i) + ".png"));
        EXPECT_EQ(icon->m_image->sprite->width, 4);
        EXPECT_EQ(icon->Url(), "https://example.com/b" + std::to_string(i) + ".png");
    }
    // The pictures are kept by now, so the refresh finds them without a decode and no slot goes
    // back to waiting.
    banner->RefreshIcons();
    EXPECT_FALSE(banner->IsLoadingPictures());
    EXPECT_TRUE(banner->m_icons[0]->Object()->ActiveSelf());
    EXPECT_TRUE(banner->m_icons[1]->Object()->ActiveSelf());
}

// One decode starts per frame: without threads (the browser) it runs on the frame,
// so a frame carries at most one. A kept picture whose file was removed since is
// not shown again.
TEST_F(PictureViewWorld, OneDecodeStartsAFrameAndAPictureRemovedSinceIsGone) {
    Store(1, 0);
    CrossPromo::CachedPicture picture;
    EXPECT_FALSE(picture.Ask(world, "b0.png"));
    EXPECT_EQ(picture.GetState(), CrossPromo::CachedPicture::State::Waiting);
    // With no start left in the budget, Update leaves the request waiting for a later frame.
    int starts = 0;
    EXPECT_FALSE(picture.Update(world, starts));
    EXPECT_EQ(picture.GetState(), CrossPromo::CachedPicture::State::Waiting);
    // The start is taken from the caller's counter, which drops to 0. The sprite may still be null
    // here when the decode runs on a thread.
    starts = 1;
    Platform::SpritePtr sprite = picture.Update(world, starts);
    EXPECT_EQ(starts, 0);
    for (int i = 0; i < 5000 && !sprite; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Passes the spent counter again: collecting a finished decode needs no start, only
        // beginning one does.
        sprite = picture.Update(world, starts);
    }
    ASSERT_TRUE(sprite);
    EXPECT_EQ(picture.Ask(world, "b0.png"), sprite);  // kept: at once
    std::filesystem::remove(folder / "crosspromo/b0.png");
    // Ask looks for the file even when the picture is kept. Finding it gone, it fails and the
    // store drops its copy too.
    EXPECT_FALSE(picture.Ask(world, "b0.png"));
    EXPECT_EQ(picture.GetState(), CrossPromo::CachedPicture::State::Failed);
    EXPECT_FALSE(assets.KeptPicture("crosspromo/b0.png"));
    EXPECT_FALSE(picture.Ask(world, "../b0.png"));  // never a path out of the cache
    EXPECT_EQ(picture.GetState(), CrossPromo::CachedPicture::State::Failed);
}

// A cached file that fails its checks never becomes a sprite: the slot stays hidden,
// the popup opens without a picture, the file is removed (fetched again by the next
// download) and the refusal logged.
TEST_F(PictureViewWorld, ABadCachedPictureNeverReachesASprite) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* why;  // the start of the logged reason
    };
    const std::string good = TestSupport::PictureBytes(16, 16, 0x808080);
    // An empty reason means that just the opening of the refusal is compared. The 2049 x 4 case
    // has far fewer pixels than the 700 x 700 picture accepted earlier, so it is refused for the
    // length of a side, not for its area.
    const Case cases[] = {
        {"a PNG cut short in a chunk", TestSupport::CutPng42(), "PNG cut short"},
        {"a PNG declaring 30000 x 30000", TestSupport::ZeroPng(30000, 30000, 8, 0), "picture of 30000 x 30000 is larger"},
        {"a PNG declaring 2049 x 4", TestSupport::PngDeclaring(2049, 4), "picture of 2049 x 4 is larger"},
        {"a JPEG declaring 30000 x 30000", TestSupport::JpegDeclaring(30000, 30000), "picture of 30000 x 30000 is larger"},
        {"a PNG cut in half", good.substr(0, good.size() / 2), ""},
        {"not a picture", std::string(200, 'x'), ""},
    };
    Store(1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew for each case, since the refusal in the round before removed both files.
        for (const char* name : {"b0.png", "p0.png"}) TestSupport::WriteText(folder / (std::string("crosspromo/") + name), c.bytes);
        banner->InitView(*persister);
        popup->InitView(*persister);
        popup->Show(0);
        // A show with no delay still holds back while the picture is undecided; once it is
        // refused, the popup opens without one.
        EXPECT_FALSE(popup->IsVisible());  // waits for its picture
        Settle();
        popup->UpdateView(0);  // the show that waited for the picture
        EXPECT_FALSE(banner->m_icons[0]->Object()->ActiveSelf());
        EXPECT_FALSE(banner->m_icons[0]->m_image->sprite);
        EXPECT_TRUE(popup->IsVisible());
        EXPECT_FALSE(popup->m_icon->Object()->ActiveSelf());
        EXPECT_FALSE(popup->m_icon->m_image->sprite);
        for (const char* name : {"b0.png", "p0.png"}) {
            EXPECT_FALSE(std::filesystem::exists(folder / (std::string("crosspromo/") + name))) << name;
            EXPECT_FALSE(assets.KeptPicture(std::string("crosspromo/") + name)) << name;
            EXPECT_TRUE(log.HasPart(std::string("cross promo : cached picture ") + name + " refused (" + c.why)) << name;
        }
        // Closes the popup so that Show(0) in the next case starts from hidden; on a visible popup
        // it would do nothing.
        popup->Hide();
    }
}

// Leaving (a scene change, or quitting) while a decode runs: the job's thread owns
// what it uses and ends alone; the cached file is left as it was.
TEST(PictureViewQuit, DroppingTheViewsWhileTheirPicturesDecodeIsSafe) {
    // The folder and the log outlive the rounds, so threads that end late still find their files
    // and any late message is captured.
    TestSupport::TempFolder folder;
    TestSupport::LogCapture log;
    std::filesystem::create_directories(folder / "crosspromo");
    // A large noisy picture keeps a decode running long enough for the round to end before it
    // does.
    const std::string big = TestSupport::NoisePngBytes(2048, 1536);
    for (const char* name : {"b0.png", "b1.png", "p0.png"}) TestSupport::WriteText(folder / (std::string("crosspromo/") + name), big);
    TestSupport::WriteText(folder / "crosspromo.txt",
                           R"({"banners":[{"img":"http://h/b0.png","url":""},{"img":"http://h/b1.png","url":""}],)"
                           R"("popups":[{"img":"http://h/p0.png","url":""}]})");
    for (int round = 0; round < 3; ++round) {
        // The services and the world are local to the round. At its end the world goes first, with
        // its views, and then the asset store and files, whatever the decodes are doing.
        Platform::Files files{folder.Path()};
        Platform::AssetStore assets{folder.Path()};
        Quillon::Serialization::JsonDataSerializer serializer;
        Platform::World world{{600, 960}};
        world.GetServices().files = &files;
        world.GetServices().assets = &assets;
        SceneObject* root = world.CreateObject("Views");
        SceneObject* tpl = PromoTemplate(world, root);
        tpl->SetActive(true);
        auto* persister = root->AddChild("Persister")->AddComponent<CrossPromoPersister>();
        persister->Init(serializer);
        auto* banner = tpl->GetComponentInChildren<CrossPromoBanner>();
        auto* popup = tpl->GetComponentInChildren<CrossPromoPopup>();
        banner->InitView(*persister);
        popup->InitView(*persister);
        for (int i = 0; i < round; ++i) StepPictures(*banner, *popup);  // 0, 1 or 2 decodes under way
        // Confirms that the banner is still waiting for a picture when the round ends; otherwise
        // nothing would be interrupted.
        ASSERT_TRUE(banner->IsLoadingPictures());
    }  // everything goes while the threads still decode
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // they finish into nothing
    for (const char* name : {"b0.png", "b1.png", "p0.png"})
        EXPECT_EQ(TestSupport::ReadText(folder / (std::string("crosspromo/") + name)), big) << name;
    // An abandoned decode must not be treated as a bad picture, which would log a refusal and
    // remove the file.
    EXPECT_FALSE(log.HasPart("refused"));
}

}  // namespace
