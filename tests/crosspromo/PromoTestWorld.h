// A world with the cross promotion running against a loopback catalogue server.
//
// Scenes "Lobby" (the engine: persisters with a CrossPromoPersister, the
// cross-promo system with a banner of four slots and a popup) and "Game" (empty).
// The server answers each path from a route table the test edits while it runs.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "crosspromo/CrossPromoBanner.h"
#include "crosspromo/CrossPromoManager.h"
#include "crosspromo/CrossPromoPersister.h"
#include "crosspromo/CrossPromoPopup.h"
#include "framework/core/QuillonEngine.h"
#include "framework/serialization/GamePersisters.h"
#include "framework/tween/TweenComponents.h"
#include "game/shell/ShellFakes.h"
#include "platform/AssetStore.h"
#include "platform/Clock.h"
#include "platform/EventTrigger.h"
#include "platform/Files.h"
#include "platform/Graphics.h"
#include "platform/Web.h"
#include "platform/World.h"
#include "support/HttpServer.h"
#include "support/LogCapture.h"
#include "support/Pictures.h"
#include "support/TempFolder.h"

namespace PromoTest {

using CrossPromo::CrossPromoBanner;
using CrossPromo::CrossPromoManager;
using CrossPromo::CrossPromoPersister;
using CrossPromo::CrossPromoPopup;
using Platform::SceneObject;

// Runs the cross promotion in a simulated world against a loopback HTTP server whose answers come
// from a table keyed by path. A test fills the table, calls Start to load the lobby, which builds
// the engine from templates, and then steps frames while the download runs. Requests are handled
// off the test's own thread, so the table and the hit counts share one mutex and a request works
// on its own copy of its route. The catalogue and pictures land in a temporary folder, which the
// helpers read back from disk.
constexpr float kFrame = 1.0f / 60.0f;

// One canned answer. Serve looks at location first, so a redirect ignores the other fields; a
// stalled route waits and then falls through to the ordinary answer.
struct Route {
    int status = 200;
    std::string body;
    std::string type = "application/octet-stream";
    std::string location;  // a redirect when set
    bool stall = false;    // answers only when the test ends
    bool cut = false;      // promises more bytes than it sends

    static Route Body(std::string body, std::string type) {
        Route r;
        r.body = std::move(body);
        r.type = std::move(type);
        return r;
    }
    static Route Status(int status) {
        Route r;
        r.status = status;
        return r;
    }
    static Route Redirect(std::string to) {
        Route r;
        r.location = std::move(to);
        return r;
    }
    static Route Stalled(std::string body) {
        Route r = Body(std::move(body), "application/octet-stream");
        r.stall = true;
        return r;
    }
    static Route Cut(std::string body) {
        Route r = Body(std::move(body), "application/octet-stream");
        r.cut = true;
        return r;
    }
};

// Builds the cross-promo system template under holder: a canvas, a banner strip
// with four 100 x 100 slots (each with shake tweens) and a popup of 300 x 400.
inline SceneObject* PromoTemplate(Platform::World& w, SceneObject* holder) {
    using namespace Quillon::Tween;
    SceneObject* tpl = w.CreateObject("CrossPromoManager", holder);
    // Switched off before components are added, so the tree is not active while its fields are
    // still unset. Whoever uses the tree directly, and not as a template, has to switch it on.
    tpl->SetActive(false);
    auto* manager = tpl->AddComponent<CrossPromoManager>();
    SceneObject* canvas = w.CreateObject("PromoCanvas", tpl);
    canvas->AddComponent<Platform::UiCanvas>()->sortOrder = 800;
    canvas->AddComponent<Platform::UiScaler>();

    SceneObject* strip = w.CreateObject("Banner", canvas);
    strip->Rect().sizeDelta = {0, 100};
    auto* banner = strip->AddComponent<CrossPromoBanner>();
    banner->m_position = CrossPromoBanner::Position::top;
    for (int i = 0; i < 4; ++i) {
        SceneObject* slot = w.CreateObject("Slot" + std::to_string(i), strip);
        slot->Rect().sizeDelta = {100, 100};
        // The picture and its shake tweens live on a child, while the slot itself keeps the icon
        // component and the event trigger.
        SceneObject* holderObj = w.CreateObject("PlaceHolder", slot);
        holderObj->Rect().Stretch();
        auto* image = holderObj->AddComponent<Platform::UiImage>();
        // The picture lets the pointer through, so a press reaches the slot, whose own image is
        // clear but still there to be hit.
        image->catchesPointer = false;
        slot->AddComponent<Platform::UiImage>()->color = Platform::Color::Clear();
        for (const char* id : {"tw_shake1", "tw_shake2"}) {
            auto* shake = holderObj->AddComponent<TweenRotation>();
            shake->m_tweenData.m_id = id;
            shake->m_type = TargetType::Rect;
            // Two steps, to 10 and back to 0, so a shake ends with the picture upright again.
            shake->m_rotationData = {RotationData(10, 0.1f, Easing::Linear), RotationData(0, 0.1f, Easing::Linear)};
        }
        auto* icon = slot->AddComponent<CrossPromo::BannerIcon>();
        icon->m_image = image;
        icon->m_placeHolder = &holderObj->Rect();
        slot->AddComponent<Platform::UiEventTrigger>();
        // The push order decides which banner a slot gets: the first banner of the catalogue goes
        // to Slot0.
        banner->m_icons.push_back(icon);
    }

    SceneObject* pop = w.CreateObject("Popup", canvas);
    pop->Rect().sizeDelta = {300, 400};
    // The group sits on the popup's root, so one alpha value covers both the picture and the close
    // button.
    pop->AddComponent<Platform::UiAlphaGroup>();
    auto* popup = pop->AddComponent<CrossPromoPopup>();
    SceneObject* pictureObj = w.CreateObject("Picture", pop);
    pictureObj->Rect().sizeDelta = {300, 400};
    auto* picture = pictureObj->AddComponent<CrossPromo::PopupIcon>();
    picture->m_image = pictureObj->AddComponent<Platform::UiImage>();
    pictureObj->AddComponent<Platform::UiEventTrigger>();
    SceneObject* close = w.CreateObject("Close", pop);
    close->Rect().sizeDelta = {50, 50};
    close->AddComponent<Platform::UiImage>();
    close->AddComponent<Platform::UiEventTrigger>();
    popup->m_icon = picture;
    // Passed as a rect because the popup places the button itself, against the corner of the 300 x
    // 400 picture.
    popup->m_closeButton = &close->Rect();

    manager->m_banner = banner;
    manager->m_popup = popup;
    return tpl;
}

class PromoWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // One pattern takes every GET path; choosing the answer is left to Serve, so routes can
        // change without registering handlers again.
        server.http.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
        ASSERT_TRUE(server.Start());
        Platform::Services& s = world.GetServices();
        s.files = &files;
        s.clock = &clock;
        s.assets = &assets;
        s.urls = &urls;
        s.web = &web;
        world.RegisterScene("Lobby", [this](Platform::World& w) { BuildLobby(w); });
        world.RegisterScene("Game", [](Platform::World& w) { w.CreateObject("GameRoot"); });
    }
    void TearDown() override {
        // Set before the server stops, so a stalled handler leaves its wait loop and does not hold
        // up the shutdown. Stopping here, and not in a destructor, also means no handler runs once
        // the mutex and the routes are destroyed.
        release = true;
        server.Stop();
    }

    // Starts the game on the lobby with this catalogue address and interval.
    void Start(const std::string& url, int interval = 0) {
        // Both values must be set before the scene loads, because BuildLobby copies them into the
        // manager's template during the load.
        m_url = url;
        m_interval = interval;
        // A failed ASSERT leaves this helper but not the calling test, which would go on with null
        // pointers.
        ASSERT_TRUE(world.LoadSceneNow("Lobby"));
        // Taken from the running engine, since the manager that BuildLobby fills in is just the
        // template.
        manager = Quillon::Core::QuillonEngine::Instance()->GetSystem<CrossPromoManager>();
        ASSERT_NE(manager, nullptr);
        persister = manager->Persister();
        ASSERT_NE(persister, nullptr);
        banner = manager->m_banner;
        popup = manager->m_popup;
    }

    // Called at each load of the lobby, but it builds once per engine. Coming back from "Game"
    // therefore keeps the manager, its address and its interval.
    void BuildLobby(Platform::World& w) {
        if (Quillon::Core::QuillonEngine::Instance()) return;  // the engine lives on
        SceneObject* holder = w.CreateObject("Templates");
        SceneObject* persisters = w.CreateObject("GamePersisters", holder);
        persisters->SetActive(false);
        persisters->AddComponent<Quillon::Serialization::GamePersisters>();
        w.CreateObject("CrossPromoPersister", persisters)->AddComponent<CrossPromoPersister>();
        SceneObject* promo = PromoTemplate(w, holder);
        auto* manager = promo->GetComponent<CrossPromoManager>();
        // Both platform fields get the same address, so the tests do not depend on which one the
        // manager reads.
        manager->m_jsonUrlAndroid = m_url;
        manager->m_jsonUrlIOS = m_url;
        manager->m_loadJsonInterval = m_interval;
        // Index 0 is the lobby, the first scene registered in SetUp; "Game" is 1 and is in neither
        // list.
        manager->m_indexSceneBanner = {0};
        manager->m_indexScenePopup = {0};
        auto* engine = w.CreateObject("QuillonEngine")->AddComponent<Quillon::Core::QuillonEngine>();
        engine->m_systemTemplates = {persisters, promo};
    }

    void SetRoute(const std::string& path, Route route) {
        // Tests change routes while the server runs. A request already being served keeps the copy
        // it took, so a new route counts from the next request on.
        std::lock_guard<std::mutex> lock(mutex);
        routes[path] = std::move(route);
    }
    void SetPicture(const std::string& path, uint32_t rgb, const std::string& format = "png") {
        SetRoute(path, Route::Body(TestSupport::PictureBytes(8, 8, rgb, format), "image/" + format));
    }
    void SetCatalogue(const std::string& path, const std::string& json) {
        SetRoute(path, Route::Body(json, "application/json"));
    }
    int Hits(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex);
        // The lookup adds a zero for a path that was not requested, so the answer is then 0. Paths
        // without a route are counted too.
        return hits[path];
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    // Runs frames (a millisecond apart) until no download runs; the frames it took.
    int UntilIdle(int maxFrames = 20000) {
        // At least one frame runs before the check, so a download that begins in that frame is
        // waited for. The pause gives the server real time, as simulated frames would otherwise
        // race ahead of it. A return of maxFrames can mean the download still runs.
        int n = 0;
        do {
            world.Frame(kFrame);
            ++n;
            if (manager->IsDownloading()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (manager->IsDownloading() && n < maxFrames);
        return n;
    }
    // A scene change (to "Game" or back to the lobby), then the download it starts.
    void ChangeScene(const std::string& name) {
        // The load is requested here and takes effect in the frame that follows. The download may
        // still be running on return, so callers go on with UntilIdle when they need its result.
        world.LoadScene(name);
        Frames(1);
    }

    std::string Url(const std::string& path) const { return server.Url(path); }
    std::string Stored() const { return TestSupport::ReadText(folder / "crosspromo.txt"); }
    std::string Cached(const std::string& name) const { return TestSupport::ReadText(folder / ("crosspromo/" + name)); }
    bool IsCached(const std::string& name) const { return std::filesystem::exists(folder / ("crosspromo/" + name)); }

    TestSupport::HttpServer server;
    // Declared before files and assets, which take its path when they are constructed.
    TestSupport::TempFolder folder;
    TestSupport::LogCapture log;
    Platform::Files files{folder.Path()};
    Platform::Clock clock = Platform::Clock::Simulated();
    Platform::AssetStore assets{folder.Path()};
    ShellTest::FakeUrlOpener urls;
    Platform::Web web{Platform::WebLimits{2000, 1500, 5}};
    // Declared after the services it points to, so it is destroyed first, while they still exist.
    Platform::World world;

    CrossPromoManager* manager = nullptr;
    CrossPromoPersister* persister = nullptr;
    CrossPromoBanner* banner = nullptr;
    CrossPromoPopup* popup = nullptr;

private:
    void Serve(const httplib::Request& req, httplib::Response& res) {
        Route route;
        {
            std::lock_guard<std::mutex> lock(mutex);
            // req.path has no query, so "/img/b.jpg?raw=1" is counted and looked up as
            // "/img/b.jpg".
            ++hits[req.path];
            auto it = routes.find(req.path);
            if (it == routes.end()) {
                res.status = 404;
                return;
            }
            // Copied so that the lock ends here. A stalled answer that held it would block
            // SetRoute and Hits on the test's thread.
            route = it->second;
        }
        if (!route.location.empty()) {
            res.set_redirect(route.location);
            return;
        }
        // Waits in naps of 5 ms until TearDown sets release, or for 1000 naps, about 5 seconds,
        // and then answers anyway.
        if (route.stall)
            for (int i = 0; i < 1000 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        res.status = route.status;
        if (route.cut) {
            const std::string body = route.body;
            // Promises 1000 bytes too many: a body of 200 is announced as 1200. The first call
            // sends the 200, the second comes with offset 200 and returns false, which ends the
            // connection early. The lambda owns a copy of the body because it runs after Serve has
            // returned.
            res.set_content_provider(body.size() + 1000, route.type, [body](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset > 0) return false;
                sink.write(body.data(), body.size());
                return true;
            });
            return;
        }
        res.set_content(route.body, route.type.c_str());
    }

    std::mutex mutex;
    std::map<std::string, Route> routes;
    std::map<std::string, int> hits;
    // Atomic because handlers read it in their wait loop without taking the mutex.
    std::atomic<bool> release{false};
    std::string m_url;
    int m_interval = 0;
};

}  // namespace PromoTest
