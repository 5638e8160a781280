// The cross-promo download against a real loopback server: what is stored, what is
// cached, what is logged, and what a broken or hostile server cannot change.
#include <gtest/gtest.h>

#include <filesystem>

#include "crosspromo/CrossPromoUtils.h"
#include "crosspromo/PromoTestWorld.h"
#include "support/HostilePictures.h"

namespace {

using namespace PromoTest;
using CrossPromo::CrossPromoPersisterData;
using CrossPromo::IconData;

// Serves two purposes: the text the test server sends and the text expected on disk. Both come
// from WriteCatalogue, so Stored() can be compared with it byte for byte; a catalogue written by
// hand with other spacing or key order would not match.
std::string Catalogue(std::vector<IconData> banners, std::vector<IconData> popups) {
    CrossPromoPersisterData data;
    data.banners = std::move(banners);
    data.popups = std::move(popups);
    return CrossPromo::WriteCatalogue(data);
}

// Tests share one path: set routes, call Start, run frames with UntilIdle, then look at the log,
// the hit counts, the stored file and the picture folder. Later downloads are set off with
// ChangeScene, so a route has to be in place before the scene change that is meant to use it.
class CatalogueTest : public PromoWorld {
protected:
    // The catalogue of a first good download: two banners (one a JPEG behind
    // "?raw=1"), one popup.
    std::string Good() {
        // Building the text also registers the three picture routes, and one test calls this for
        // the routes alone. The JPEG's route has no query although the catalogue asks for it with
        // one, so its hits are counted under /img/b.jpg.
        SetPicture("/img/a.png", 0xFF0000);
        SetPicture("/img/b.jpg", 0x00FF00, "jpg");
        SetPicture("/img/p.png", 0x0000FF);
        return Catalogue({{Url("/img/a.png"), "https://example.com/a"}, {Url("/img/b.jpg?raw=1"), "https://example.com/b"}},
                         {{Url("/img/p.png"), "https://example.com/p"}});
    }
    // With the default interval of 0 the next scene change downloads again at once, which most
    // callers rely on; pass seconds to test the waiting time.
    void StartGood(int interval = 0) {
        good = Good();
        SetCatalogue("/promo.json", good);
        Start(Url("/promo.json"), interval);
        UntilIdle();
        // A failed ASSERT here leaves only this helper, and the calling test carries on. Read this
        // failure first: later comparisons with the good catalogue would then mean little.
        ASSERT_EQ(Stored(), good);
    }
    // A catalogue of one good banner and one hostile popup.
    void Hostile(std::string bytes) {
        // The banner is a picture that loads, so a failure in the log can only come from the
        // popup's bytes.
        SetPicture("/img/fine.png", 0x445566);
        SetRoute("/img/hostile.png", Route::Body(std::move(bytes), "image/png"));
        SetCatalogue("/promo.json", Catalogue({{Url("/img/fine.png"), ""}}, {{Url("/img/hostile.png"), ""}}));
    }
    // The exact text served and stored by StartGood. Tests compare against it after a failure, and
    // the fault table serves it again through lambdas that read this member when they run.
    std::string good;
};

TEST_F(CatalogueTest, NewPlayerWithNoAddressGetsAnEmptyCatalogueAndNoRequest) {
    std::filesystem::create_directories(folder / "crosspromo");
    TestSupport::WriteText(folder / "crosspromo/a.png.tmp.Cut123", "half a picture");  // a write cut by a crash
    Start("");
    // Looked at before any frame has run: the half-written picture is removed by Start itself,
    // even when there is no address to download from.
    EXPECT_EQ(TestSupport::ListFolder(folder / "crosspromo"), "");
    UntilIdle();
    EXPECT_EQ(Stored(), R"({"banners":[],"popups":[]})");
    EXPECT_TRUE(log.Has("cross promo : cross promo doesnt exist, create new"));
    EXPECT_TRUE(log.Has("cross promo : empty json url"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "crosspromo"));
    // With no address a scene change still moves the scene index from 0 to 1, but it starts no
    // download and shows neither view.
    ChangeScene("Game");
    EXPECT_EQ(manager->CurrentSceneIndex(), 1);
    EXPECT_FALSE(manager->IsDownloading());
    EXPECT_FALSE(banner->IsVisible());
    EXPECT_FALSE(popup->IsVisible() || popup->IsWaitingToShow());
    EXPECT_EQ(web.Running(), 0u);
}

TEST_F(CatalogueTest, ADownloadCachesEveryPictureAsPngThenStoresTheCatalogue) {
    StartGood();
    EXPECT_TRUE(TestSupport::IsPng(Cached("a.png")));
    EXPECT_TRUE(TestSupport::IsPng(Cached("b.jpg")));  // a JPEG, cached as PNG under its own name
    EXPECT_TRUE(TestSupport::IsPng(Cached("p.png")));
    // The space at the end of the first line and the double space before "success" are part of the
    // logged text. Tidying them here would make the check fail.
    for (const char* line :
         {"cross promo : try to load json ", "cross promo : load json  success",
          "cross promo : Start downloading, Image banner total : 2", "cross promo : Start downloading, Image popup total : 1",
          "cross promo : refresh stored json"})
        EXPECT_TRUE(log.Has(line)) << line;
    EXPECT_TRUE(log.Has("cross promo : Load Icon stored(0) 1 - fileName : b.jpg"));
    // The views show the new catalogue: the banner at once, the popup's picture set.
    EXPECT_TRUE(banner->IsVisible());
    EXPECT_TRUE(banner->m_icons[0]->Object()->ActiveSelf());
    EXPECT_TRUE(banner->m_icons[1]->Object()->ActiveSelf());
    // Two banners fill slots 0 and 1, so the third slot has to be switched off, not left showing
    // an empty picture.
    EXPECT_FALSE(banner->m_icons[2]->Object()->ActiveSelf());
    EXPECT_EQ(banner->m_icons[1]->Url(), "https://example.com/b");
    EXPECT_EQ(popup->m_icon->Url(), "https://example.com/p");
    // Once the catalogue is stored, the downloaded copy is back to its empty default, so nothing
    // of this round is left in it for the next.
    EXPECT_EQ(persister->DownloadedData(), CrossPromoPersisterData{});
    // The first scene notice after launch neither moves the index nor downloads again.
    EXPECT_EQ(manager->CurrentSceneIndex(), 0);
    EXPECT_EQ(Hits("/promo.json"), 1);
}

// The interval is 3600 seconds. At 600 the scene change is turned away and the hit count stays 1;
// after 3000 more, at 3600, the next one goes through and counts 2. That one ends in a 404, and a
// third request follows with no further clock advance, which shows that a failure does not start
// the wait again.
TEST_F(CatalogueTest, TheIntervalHoldsAfterASuccessButNotAfterAFailure) {
    StartGood(3600);
    clock.Advance(600);
    ChangeScene("Game");
    EXPECT_TRUE(log.Has("cross promo : try to load json, but interval too short"));
    EXPECT_EQ(Hits("/promo.json"), 1);

    clock.Advance(3000);  // an hour after the first
    SetRoute("/promo.json", Route::Status(404));
    ChangeScene("Lobby");
    UntilIdle();
    EXPECT_EQ(Hits("/promo.json"), 2);
    EXPECT_TRUE(log.Has("cross promo : Json Load Failed: HTTP 404"));
    SetCatalogue("/promo.json", good);
    ChangeScene("Game");  // at once after the failure
    UntilIdle();
    EXPECT_EQ(Hits("/promo.json"), 3);
}

TEST_F(CatalogueTest, ASceneChangeWhilePicturesLoadDoesNotStartAnother) {
    // The picture's route stalls without sending anything, which holds the download in its picture
    // stage while the scene changes.
    SetRoute("/img/slow.png", Route::Stalled(""));
    SetCatalogue("/promo.json", Catalogue({{Url("/img/slow.png"), ""}}, {}));
    Start(Url("/promo.json"));
    // The server is a real one, so the loop gives it real time as well as frames, up to 400 rounds
    // of at least a millisecond. It waits for the "Load Icon" line because the catalogue itself
    // has been read by then and only the picture is outstanding.
    for (int i = 0; i < 400 && !log.HasPart("Load Icon"); ++i) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(manager->IsDownloading());
    ChangeScene("Game");
    EXPECT_TRUE(log.Has("cross promo : try to load json, but still downloading last request"));
    EXPECT_EQ(Hits("/promo.json"), 1);
}

TEST_F(CatalogueTest, TheSameCatalogueFetchesOnlyMissingPicturesAndLeavesTheFileAlone) {
    StartGood();
    // The file's time is set back a day so that a rewrite with identical text would still show:
    // the content check alone could not tell the two apart.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    std::filesystem::last_write_time(folder / "crosspromo.txt", old);
    std::filesystem::remove(folder / "crosspromo/p.png");
    // Taken as a baseline after the first download, so the later check sees only requests made by
    // the second one.
    const int aHits = Hits("/img/a.png");
    ChangeScene("Game");
    UntilIdle();
    EXPECT_EQ(Hits("/promo.json"), 2);
    EXPECT_EQ(Hits("/img/a.png"), aHits);  // cached: never fetched again
    EXPECT_TRUE(IsCached("p.png"));
    EXPECT_EQ(std::filesystem::last_write_time(folder / "crosspromo.txt"), old);
    EXPECT_EQ(Stored(), good);
}

TEST_F(CatalogueTest, TheSameIconsInAnotherOrderAreANewCatalogue) {
    StartGood();
    const std::string swapped = Catalogue({{Url("/img/b.jpg?raw=1"), "https://example.com/b"}, {Url("/img/a.png"), "https://example.com/a"}},
                                          {{Url("/img/p.png"), "https://example.com/p"}});
    SetCatalogue("/promo.json", swapped);
    // The first download already logged "refresh stored json". Without clearing the log, the check
    // below would pass on that old line.
    log.lines.clear();
    ChangeScene("Game");
    UntilIdle();
    EXPECT_TRUE(log.Has("cross promo : refresh stored json"));
    EXPECT_EQ(Stored(), swapped);
    EXPECT_EQ(banner->m_icons[0]->Url(), "https://example.com/b");
}

// The cache is keyed by the last path segment with "?raw=1" taken off, so both addresses become
// icon.png. The first is fetched and saved; the second then counts as cached and its server path
// gets no request, though its picture has another colour.
TEST_F(CatalogueTest, AddressesWithTheSameLastSegmentShareOneCachedFile) {
    SetPicture("/x/icon.png", 0xFF0000);
    SetPicture("/y/icon.png", 0x00FF00);
    SetCatalogue("/promo.json", Catalogue({{Url("/x/icon.png"), ""}, {Url("/y/icon.png?raw=1"), ""}}, {}));
    Start(Url("/promo.json"));
    UntilIdle();
    EXPECT_EQ(Hits("/x/icon.png"), 1);
    EXPECT_EQ(Hits("/y/icon.png"), 0);
    EXPECT_TRUE(IsCached("icon.png"));
    EXPECT_TRUE(log.Has("cross promo : refresh stored json"));
}

TEST_F(CatalogueTest, ARedirectedPictureIsFollowed) {
    SetPicture("/img/real.png", 0x123456);
    SetRoute("/img/moved.png", Route::Redirect("/img/real.png"));
    SetCatalogue("/promo.json", Catalogue({{Url("/img/moved.png"), ""}}, {}));
    Start(Url("/promo.json"));
    UntilIdle();
    // The file takes its name from the address in the catalogue, moved.png, not from the address
    // the redirect leads to. A later lookup by catalogue address would otherwise miss it.
    EXPECT_TRUE(TestSupport::IsPng(Cached("moved.png")));
    EXPECT_TRUE(log.Has("cross promo : refresh stored json"));
}

// Each fault comes after a good download: the stored catalogue and its pictures stay
// exactly as they were, nothing is written for the bad part, and the log says why.
TEST_F(CatalogueTest, AFaultyServerChangesNothingStored) {
    StartGood();
    const std::string a = Cached("a.png");
    SetPicture("/img/new.png", 0xABCDEF);
    // A port with nothing listening, so connecting is refused at once. The table's lambda captures
    // this string by reference, so it must outlive the loop.
    const std::string closed = "http://127.0.0.1:" + std::to_string(TestSupport::ClosedPort());
    struct Fault {
        const char* what;
        std::function<void()> serve;
        std::string logged;       // a part of the expected line
        std::string notCached;    // a picture that must not appear
        std::string cached = {};  // a picture that must stay for the next try
    };
    // Rows run in order on one world, each starting from the state the last one left. The row that
    // caches new.png must not be the last: the check after the loop expects a later catalogue to
    // have cleared that picture away.
    const std::vector<Fault> faults = {
        {"404", [&] { SetRoute("/promo.json", Route::Status(404)); }, "cross promo : Json Load Failed: HTTP 404", ""},
        {"stalled past the timeout", [&] { SetRoute("/promo.json", Route::Stalled(good)); },
         "cross promo : Json Load Failed: Operation timed out", ""},
        {"cut short", [&] { SetRoute("/promo.json", Route::Cut(good)); },
         "cross promo : Json Load Failed: transfer closed", ""},
        {"invalid JSON", [&] { SetCatalogue("/promo.json", "{\"banners\":[{\"img\":"); }, "cross promo : [json.exception", ""},
        {"wrong types", [&] { SetCatalogue("/promo.json", R"({"banners":[{"img":5,"url":""}],"popups":[]})"); },
         "expected a string", ""},
        {"not an object", [&] { SetCatalogue("/promo.json", "[1,2]"); }, "expected an object", ""},
        {"oversize", [&] { SetCatalogue("/promo.json", std::string((1 << 20) + 1, ' ')); },
         "cross promo : Json Load Failed: response larger than 1048576 bytes", ""},
        {"404 on the second picture",
         [&] { SetCatalogue("/promo.json", Catalogue({{Url("/img/new.png"), ""}, {Url("/img/gone.png"), ""}}, {})); },
         "cross promo : Load Failed: HTTP 404", "gone.png", "new.png"},
        {"garbage as a picture",
         [&] {
             // The route claims image/png, yet the body is refused: the bytes decide what counts
             // as a picture, not the content type.
             SetRoute("/img/junk.png", Route::Body("<html>not a picture</html>", "image/png"));
             SetCatalogue("/promo.json", Catalogue({}, {{Url("/img/junk.png"), ""}}));
         },
         "cross promo : Load Failed: not a PNG or JPEG picture", "junk.png"},
        // What attacks sent: each a failed picture, decoded (or refused) off the frame.
        {"a PNG of 42 bytes cut short", [&] { Hostile(TestSupport::CutPng42()); }, "cross promo : Load Failed: PNG cut short",
         "hostile.png"},
        {"a JPEG declaring 30000 x 30000", [&] { Hostile(TestSupport::JpegDeclaring(30000, 30000)); },
         "30000 x 30000 is larger", "hostile.png"},
        {"a one-bit PNG of 65535 x 32769", [&] { Hostile(TestSupport::ZeroPng(65535, 32769, 1, 0)); },
         "65535 x 32769 is larger", "hostile.png"},
        {"a PNG of 30000 x 30000", [&] { Hostile(TestSupport::ZeroPng(30000, 30000, 8, 0)); }, "30000 x 30000 is larger",
         "hostile.png"},
        {"a PNG declaring 63000 x 589830", [&] { Hostile(TestSupport::PngDeclaring(63000, 589830)); },
         "63000 x 589830 is larger", "hostile.png"},
        {"redirect to file://",
         [&] {
             SetRoute("/img/evil.png", Route::Redirect("file:///etc/passwd"));
             SetCatalogue("/promo.json", Catalogue({{Url("/img/evil.png"), ""}}, {}));
         },
         "cross promo : Load Failed: Protocol \"file\"", "evil.png"},
        {"refused picture connection",
         [&] { SetCatalogue("/promo.json", Catalogue({{closed + "/img/r.png", ""}}, {})); }, "cross promo : Load Failed: Failed to connect",
         "r.png"},
        {"name with a backslash",
         [&] { SetCatalogue("/promo.json", Catalogue({{Url("/img/..\\..\\evil.png"), ""}}, {})); },
         "name with a path separator", "..\\..\\evil.png"},
        {"name ..", [&] { SetCatalogue("/promo.json", Catalogue({{Url("/img/.."), ""}}, {})); }, "not a file name", ""},
        {"empty name", [&] { SetCatalogue("/promo.json", Catalogue({{Url("/img/"), ""}}, {})); }, "empty name", ""},
        {"drive prefix", [&] { SetCatalogue("/promo.json", Catalogue({{Url("/img/C:evil.png"), ""}}, {})); },
         "drive prefix", "C:evil.png"},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.what);
        f.serve();
        // Several rows expect the same or similar lines, so each must find its own and not one
        // left by the row before.
        log.lines.clear();
        // Alternates between the two scenes so that every row makes a real scene change, which is
        // what starts the download.
        ChangeScene(world.ActiveSceneName() == "Game" ? "Lobby" : "Game");
        const int frames = UntilIdle();
        EXPECT_FALSE(manager->IsDownloading());
        EXPECT_TRUE(log.HasPart(f.logged)) << (log.lines.empty() ? "" : log.lines.back().text);
        EXPECT_FALSE(log.Has("cross promo : refresh stored json"));
        EXPECT_EQ(Stored(), good);
        EXPECT_EQ(Cached("a.png"), a);
        if (!f.notCached.empty()) {
            EXPECT_FALSE(IsCached(f.notCached));
        }
        if (!f.cached.empty()) {
            EXPECT_TRUE(IsCached(f.cached));
        }
        // Only the picture folder and the stored catalogue may be there: a fault must leave no
        // temporary or set-aside file beside them.
        EXPECT_EQ(TestSupport::ListFolder(folder.Path()), "crosspromo crosspromo.txt");
        if (std::string(f.what) == "stalled past the timeout") {
            EXPECT_GT(frames, 50);  // frames ran while it hung
        }
    }
    // A picture only a failed catalogue named stays until another catalogue comes.
    EXPECT_FALSE(IsCached("new.png"));
}

// Bad pictures in the cache (a damaged disk, or an older game that cached anything):
// each is checked before it counts as cached, removed, and fetched again.
TEST_F(CatalogueTest, ACachedBadPictureIsReplacedOnTheNextFetch) {
    Good();  // the pictures' routes
    SetPicture("/img/q.png", 0x00FFFF);
    const std::string stored = Catalogue({{Url("/img/a.png"), "https://example.com/a"}, {Url("/img/b.jpg?raw=1"), "https://example.com/b"}},
                                         {{Url("/img/p.png"), "https://example.com/p"}, {Url("/img/q.png"), ""}});
    TestSupport::WriteText(folder / "crosspromo.txt", stored);
    std::filesystem::create_directories(folder / "crosspromo");
    TestSupport::WriteText(folder / "crosspromo/a.png", TestSupport::CutPng42());  // shown at start
    TestSupport::WriteText(folder / "crosspromo/b.jpg", TestSupport::PictureBytes(8, 8, 0x00FF00));
    TestSupport::WriteText(folder / "crosspromo/p.png", TestSupport::PictureBytes(8, 8, 0x0000FF));
    TestSupport::WriteText(folder / "crosspromo/q.png", TestSupport::ZeroPng(30000, 30000, 8, 0));  // not shown yet
    // The server sends exactly what is already stored, so the only work is replacing pictures.
    // That is why no refresh is logged although two files are fetched.
    SetCatalogue("/promo.json", stored);
    Start(Url("/promo.json"));
    UntilIdle();
    EXPECT_TRUE(log.HasPart("cross promo : cached picture a.png refused (PNG cut short"));
    EXPECT_TRUE(log.HasPart("cross promo : cached picture q.png refused (picture of 30000 x 30000 is larger"));
    // One hit each: the refused copy was removed and fetched once. The two good files, b.jpg and
    // p.png, are accepted from the cache with no request.
    for (const char* name : {"a.png", "q.png"}) {
        EXPECT_EQ(Hits(std::string("/img/") + name), 1) << name;
        EXPECT_TRUE(TestSupport::IsPng(Cached(name))) << name;
    }
    EXPECT_EQ(Hits("/img/b.jpg"), 0);
    EXPECT_EQ(Hits("/img/p.png"), 0);
    EXPECT_EQ(Stored(), stored);  // the same catalogue: the file is left alone
    EXPECT_FALSE(log.Has("cross promo : refresh stored json"));
}

// Offline, with the popups cached: their pictures are checked and decoded off the
// frame after start (the one on show first), so moving on decodes nothing.
TEST_F(CatalogueTest, TheStoredPopupsArePreparedOffTheFrame) {
    // The host is only a filler, since Start gets no address and nothing is fetched. Just the last
    // segments matter, as they name the files written below.
    const std::string stored = Catalogue({}, {{"http://h/p0.png", ""}, {"http://h/p1.png", ""}, {"http://h/bad.png", ""}});
    TestSupport::WriteText(folder / "crosspromo.txt", stored);
    std::filesystem::create_directories(folder / "crosspromo");
    TestSupport::WriteText(folder / "crosspromo/p0.png", TestSupport::PictureBytes(6, 6, 0xFF00FF));
    TestSupport::WriteText(folder / "crosspromo/p1.png", TestSupport::PictureBytes(7, 7, 0x00FF00));
    TestSupport::WriteText(folder / "crosspromo/bad.png", TestSupport::CutPng42());
    Start("");
    EXPECT_FALSE(assets.KeptPicture("crosspromo/p0.png"));  // nothing decoded while the lobby was built
    // Pictures are prepared off the frame, so the loop needs both frames and real time, up to 2000
    // rounds. The ASSERT after it turns a preparation that does not finish into a failure, not an
    // endless wait.
    for (int i = 0; i < 2000 && popup->IsLoadingPictures(); ++i) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(popup->IsLoadingPictures());
    ASSERT_TRUE(assets.KeptPicture("crosspromo/p0.png"));
    ASSERT_TRUE(assets.KeptPicture("crosspromo/p1.png"));
    // Compares the sprite with the kept picture itself: the view shows what was prepared and does
    // not decode a copy of its own.
    EXPECT_EQ(popup->m_icon->m_image->sprite, assets.KeptPicture("crosspromo/p0.png"));
    // The bad one: refused when prepared, removed, never kept.
    EXPECT_FALSE(assets.KeptPicture("crosspromo/bad.png"));
    EXPECT_FALSE(IsCached("bad.png"));
    EXPECT_TRUE(log.HasPart("cross promo : cached picture bad.png refused (PNG cut short"));
    popup->OnClose();
    EXPECT_EQ(popup->m_icon->m_image->sprite, assets.KeptPicture("crosspromo/p1.png"));
    EXPECT_TRUE(popup->m_icon->Object()->ActiveSelf());
    // The next popup is the one whose picture was refused, so there is nothing to show and the
    // icon is switched off. The stored catalogue still names it; only the cached file is gone.
    popup->OnClose();
    EXPECT_FALSE(popup->m_icon->Object()->ActiveSelf());
    EXPECT_EQ(Stored(), stored);
}

TEST_F(CatalogueTest, OnlyTheFirstEntriesOfALongCatalogueAreUsed) {
    std::vector<IconData> banners;
    for (int i = 0; i < 40; ++i) {
        const std::string path = "/img/i" + std::to_string(i) + ".png";
        // The remainder keeps the colour within 24 bits: 15 gives 0xF0F0F0, while 16 would give
        // 0x1010100. Colours repeat after 16 pictures, which does no harm as files are told apart
        // by name.
        SetPicture(path, 0x101010 * static_cast<uint32_t>(i % 16));
        banners.push_back({Url(path), ""});
    }
    SetCatalogue("/promo.json", Catalogue(banners, {}));
    Start(Url("/promo.json"));
    UntilIdle();
    // The limit has to stay below the 40 entries served here, or nothing would be cut off and the
    // log line would not appear.
    const size_t used = CrossPromo::CrossPromoUtils::kMaxIcons;
    EXPECT_TRUE(log.Has("cross promo : catalogue list of 40 entries; the first " + std::to_string(used) + " are used"));
    // The list is cut before it is stored, not just when shown, so the expected file holds only
    // the first entries. The last index used is one below the limit; the index equal to it must
    // get no request.
    banners.resize(used);
    EXPECT_EQ(Stored(), Catalogue(banners, {}));
    EXPECT_EQ(Hits("/img/i" + std::to_string(used - 1) + ".png"), 1);
    EXPECT_EQ(Hits("/img/i" + std::to_string(used) + ".png"), 0);
    const auto files = std::distance(std::filesystem::directory_iterator(folder / "crosspromo"), {});
    EXPECT_EQ(static_cast<size_t>(files), used);
}

TEST_F(CatalogueTest, TheCacheKeepsOnlyWhatACatalogueNames) {
    std::filesystem::create_directories(folder / "crosspromo");
    TestSupport::WriteText(folder / "crosspromo/left-over.png", TestSupport::PictureBytes(4, 4, 0));
    StartGood();
    EXPECT_EQ(TestSupport::ListFolder(folder / "crosspromo"), "a.png b.jpg p.png");
    EXPECT_TRUE(log.Has("cross promo : removed 1 cached pictures no catalogue names"));
    // A new catalogue: the old one's pictures go once it is stored.
    SetPicture("/img/n.png", 0x777777);
    // p.png is in both catalogues and survives the change, while a.png and b.jpg are named only by
    // the old one and go.
    SetCatalogue("/promo.json", Catalogue({{Url("/img/n.png"), ""}}, {{Url("/img/p.png"), "https://example.com/p"}}));
    ChangeScene("Game");
    UntilIdle();
    EXPECT_TRUE(log.Has("cross promo : refresh stored json"));
    EXPECT_EQ(TestSupport::ListFolder(folder / "crosspromo"), "n.png p.png");
}

TEST_F(CatalogueTest, PicturesOverTheCataloguesRoomAreAFailedDownload) {
    StartGood();
    // Six pictures of 2048 x 1536 (each allowed, small as files) decode to more
    // pixels than one catalogue may keep.
    std::vector<IconData> big;
    // Each picture has 2048 x 1536 = 3145728 pixels, so the six come to 18874368. Raising the room
    // a catalogue may take beyond that would need more or larger pictures here.
    for (int i = 0; i < 6; ++i) {
        const std::string path = "/img/big" + std::to_string(i) + ".png";
        SetRoute(path, Route::Body(TestSupport::ZeroPng(2048, 1536), "image/png"));
        big.push_back({Url(path), ""});
    }
    SetCatalogue("/promo.json", Catalogue({}, big));
    ChangeScene("Game");
    UntilIdle();
    EXPECT_TRUE(log.HasPart("cross promo : Load Failed: the catalogue's pictures take more than"));
    EXPECT_EQ(Stored(), good);
    // The sixth picture was still asked for: the first five, 15728640 pixels together, did not end
    // the download before it.
    EXPECT_EQ(Hits("/img/big5.png"), 1);
    EXPECT_TRUE(banner->m_icons[0]->Object()->ActiveSelf());
}

TEST_F(CatalogueTest, AnUnreadableStoredCatalogueIsKeptAsideAndRecreated) {
    // Valid JSON of the wrong shape, a number where a list belongs, so this covers the check of
    // types and not only the parser.
    TestSupport::WriteText(folder / "crosspromo.txt", "{\"banners\":7}");
    Start("");
    // No frames have run yet, so setting the old file aside and writing an empty catalogue both
    // happen inside Start.
    EXPECT_EQ(Stored(), R"({"banners":[],"popups":[]})");
    EXPECT_EQ(TestSupport::ReadText(folder / "crosspromo.txt.bad"), "{\"banners\":7}");
    EXPECT_TRUE(log.Has("cross promo : cross promo doesnt exist, create new"));
}

TEST(CrossPromoUtils, FileNamesAndLinks) {
    using CrossPromo::CrossPromoUtils;
    EXPECT_EQ(CrossPromoUtils::GetFileName("https://h/a/b/icon.jpg?raw=1"), "icon.jpg");
    EXPECT_EQ(CrossPromoUtils::GetFileName("icon.png"), "icon.png");
    // Each "?raw=1" is taken out wherever it stands, and the rest is kept: "x?raw=1?raw=1.png"
    // becomes "x.png". Cutting at the first question mark would give "x" instead.
    EXPECT_EQ(CrossPromoUtils::GetFileName("https://h/x?raw=1?raw=1.png"), "x.png");
    EXPECT_EQ(CrossPromoUtils::GetFileName("https://h/dir/"), "");
    EXPECT_TRUE(CrossPromoUtils::IsSafeFileName("icon.png"));
    // The string with a zero byte needs its length of 3 spelled out, or it would end after "a" and
    // be a good name. The last entry, 256 characters, is one more than the 255 that common file
    // systems allow.
    const std::vector<std::string> bad = {"", ".", "..", "a\\b", "a\nb", std::string("a\0b", 3), "C:x", std::string(256, 'a')};
    for (const std::string& name : bad)
        EXPECT_FALSE(CrossPromoUtils::IsSafeFileName(name)) << name;
    EXPECT_TRUE(CrossPromoUtils::IsOpenableLink("https://example.com/game"));
    EXPECT_TRUE(CrossPromoUtils::IsOpenableLink("HTTP://example.com"));
    // Refused here are an empty link, schemes other than http and https, an address with no host,
    // and one containing a space. The loop variable hides the vector of the same name above.
    for (const char* bad : {"", "mailto:a@b.c", "file:///etc/passwd", "javascript:alert(1)", "https://", "https://a b"})
        EXPECT_FALSE(CrossPromoUtils::IsOpenableLink(bad)) << bad;
}

TEST(CrossPromoCatalogue, ReadsTheStoredFormatAndIgnoresUnknownKeys) {
    std::string error;
    // The input leaves out the banner list, puts url before img and adds two unknown keys. Reading
    // gives an empty banner list, and writing it back yields both lists, img first, without the
    // extras.
    auto data = CrossPromo::ReadCatalogue(R"({"popups":[{"url":"u","img":"i","x":1}],"extra":true})", error);
    ASSERT_TRUE(data) << error;
    EXPECT_TRUE(data->banners.empty());
    ASSERT_EQ(data->popups.size(), 1u);
    EXPECT_EQ(data->popups[0], (IconData{"i", "u"}));
    EXPECT_EQ(CrossPromo::WriteCatalogue(*data), R"({"banners":[],"popups":[{"img":"i","url":"u"}]})");
    // "null" parses as JSON but is no object, so it is refused like the empty text. The others
    // have the right keys with the wrong type at each level: the list, its entry, and a field of
    // the entry.
    for (const char* bad : {"", "null", "{\"popups\":{}}", "{\"banners\":[1]}", "{\"banners\":[{\"url\":false}]}"})
        EXPECT_FALSE(CrossPromo::ReadCatalogue(bad, error)) << bad;
}

}  // namespace

TEST_F(CatalogueTest, ACacheFolderThatIsALinkElsewhereIsNeverWrittenThrough) {
    TestSupport::TempFolder elsewhere;
    // The link has to exist before Start, which otherwise finds no folder there and can make a
    // real one. Its target is a second temporary folder, so a picture written through the link
    // would show up in the listing below.
    std::filesystem::create_directory_symlink(elsewhere.Path(), folder / "crosspromo");
    SetCatalogue("/promo.json", Good());
    Start(Url("/promo.json"), 0);
    UntilIdle();
    EXPECT_EQ(TestSupport::ListFolder(elsewhere.Path()), "");
    EXPECT_TRUE(log.HasPart("is a symbolic link, not a folder of ours"));
    EXPECT_EQ(Stored(), R"({"banners":[],"popups":[]})");  // no pictures: the catalogue is not taken
}
