// Web requests against a real loopback server: results, errors, caps, redirects,
// and frames that keep running while a request hangs.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/Web.h"
#include "platform/World.h"
#include "support/HttpServer.h"

namespace {

using Platform::Web;
using Platform::WebRequest;
using TestSupport::HttpServer;

// Polls until the request is done; the number of polls it took.
int PollUntilDone(Web& web, const WebRequest& request, int maxPolls = 20000) {
    int polls = 0;
    // The limit turns a hung request into a failed test: 20000 polls with a sleep of 1 ms are at
    // least 20 seconds. Callers check the result themselves, because this returns either way.
    while (!request.Done() && polls < maxPolls) {
        web.Poll();
        ++polls;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return polls;
}

// Starts a loopback server for each test, with one route for each kind of answer.
class WebTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.http.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        server.http.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no", "text/plain");
        });
        server.http.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            // Twice the usual cap of 1024 in these tests, and exactly the cap in
            // ExactlyTheCapPasses.
            res.set_content(std::string(2048, 'x'), "text/plain");
        });
        server.http.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
        server.http.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            // A redirect from HTTP to a local file, which the client must refuse to follow.
            res.set_redirect("file:///etc/passwd");
        });
        // Each number redirects to the next, /loop/0 to /loop/1 and so on, so the chain never ends
        // by itself.
        server.http.Get(R"(/loop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_redirect("/loop/" + std::to_string(std::stoi(req.matches[1]) + 1));
        });
        server.http.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
            // Promises 1000 bytes, sends 10, then hangs up.
            res.set_content_provider(1000, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
                // The first call has offset 0 and sends ten bytes; the next has offset 10, and
                // returning false breaks off the response.
                if (offset > 0) return false;
                sink.write("0123456789", 10);
                return true;
            });
        });
        server.http.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            // Holds the answer for up to 3 seconds (300 times 10 ms), or until TearDown sets
            // release.
            for (int i = 0; i < 300 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("late", "text/plain");
        });
        ASSERT_TRUE(server.Start());
    }
    // Frees a handler still waiting in /stall, so stopping the server need not sit out the rest of
    // its wait.
    void TearDown() override { release = true; }

    // Declared before the server and so destroyed after it: handlers read this flag while the
    // server is still running.
    std::atomic<bool> release{false};
    HttpServer server;
};

// libcurl costs megabytes resident: a game that never makes a request never loads it.
// (The first test of this program to make a request: only this file's tests make any.)
TEST_F(WebTest, LibcurlIsLoadedWithTheFirstRequest) {
    // RTLD_NOLOAD gives a handle only if the library is already in the process, so asking does not
    // load it.
    auto loaded = [] { return dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD) != nullptr; };
    ASSERT_FALSE(loaded());
    {
        // Neither making the service nor polling it without requests may load the library.
        Web idle;
        idle.Poll();
    }
    EXPECT_FALSE(loaded());
    Web web;
    auto r = web.Get(server.Url("/ok"), 1024);
    // Get itself loads the library, before the first poll.
    EXPECT_TRUE(loaded());
    PollUntilDone(web, *r);
    EXPECT_TRUE(r->Ok()) << r->Error();
    EXPECT_EQ(r->Body(), "hello");
}

TEST_F(WebTest, BodyOfA200) {
    Web web;
    auto request = web.Get(server.Url("/ok"), 1024);
    EXPECT_FALSE(request->Done());  // nothing happens before a poll
    PollUntilDone(web, *request);
    ASSERT_TRUE(request->Ok()) << request->Error();
    EXPECT_EQ(request->Body(), "hello");
    EXPECT_EQ(request->Status(), 200);
    // A finished request no longer counts as running, even while the caller still holds it.
    EXPECT_EQ(web.Running(), 0u);
}

TEST_F(WebTest, FailuresCarryAClearError) {
    struct Case {
        std::string url;
        size_t cap;
        std::string error;  // a part of the expected error text
    };
    const std::vector<Case> cases = {
        {server.Url("/missing"), 1024, "HTTP 404"},
        {server.Url("/big"), 1024, "response larger than 1024 bytes"},
        {server.Url("/to-file"), 1024, "file"},
        {server.Url("/loop/0"), 1024, "redirect"},
        {server.Url("/cut"), 1024, "transfer closed"},
        {"http://127.0.0.1:" + std::to_string(TestSupport::ClosedPort()) + "/x", 1024, "onnect"},
        {"file:///etc/hostname", 1024, "file"},
        {"ftp://127.0.0.1/x", 1024, "ftp"},
        {"not a url", 1024, ""},
    };
    // One service runs all the cases in turn, so a failed request must not spoil the next.
    Web web;
    for (const Case& c : cases) {
        auto request = web.Get(c.url, c.cap);
        PollUntilDone(web, *request);
        ASSERT_TRUE(request->Done()) << c.url;
        EXPECT_FALSE(request->Ok()) << c.url;
        EXPECT_NE(request->Error().find(c.error), std::string::npos) << c.url << ": " << request->Error();
        EXPECT_FALSE(request->Error().empty()) << c.url;
        // Holds even where bytes did arrive, such as the 404 page's "no" or the ten bytes of /cut:
        // a failure never hands out a partial body.
        EXPECT_TRUE(request->Body().empty()) << c.url;
    }
}

TEST_F(WebTest, FollowsAFewRedirects) {
    Web web;
    auto moved = web.Get(server.Url("/moved"), 1024);
    // Both requests run side by side on one service, so polling for the first also moves this one
    // along.
    auto five = web.Get(server.Url("/loop/0"), 1024);
    PollUntilDone(web, *moved);
    PollUntilDone(web, *five);
    ASSERT_TRUE(moved->Ok()) << moved->Error();
    EXPECT_EQ(moved->Body(), "hello");
    EXPECT_FALSE(five->Ok());  // an endless chain stops after five hops
}

TEST_F(WebTest, ExactlyTheCapPasses) {
    Web web;
    // The body is as long as the cap, 2048 bytes: the cap is the largest size allowed, not the
    // first one refused.
    auto request = web.Get(server.Url("/big"), 2048);
    PollUntilDone(web, *request);
    ASSERT_TRUE(request->Ok()) << request->Error();
    EXPECT_EQ(request->Body().size(), 2048u);
}

TEST_F(WebTest, FramesRunWhileARequestStallsUntilItTimesOut) {
    Platform::World world;
    Web web(Platform::WebLimits{1000, 400, 5});
    // The test never calls Poll: the request can only finish because World::Frame polls the
    // service set here.
    world.GetServices().web = &web;
    auto request = web.Get(server.Url("/stall"), 1024);
    int frames = 0;
    while (!request->Done() && frames < 5000) {
        world.Frame(1.0f / 60.0f);
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(request->Done());
    EXPECT_FALSE(request->Ok());
    // Leaves out the first letter so that either capitalisation matches.
    EXPECT_NE(request->Error().find("imed out"), std::string::npos) << request->Error();
    // 400 ms of waiting at about 2 ms a frame: many frames, none held up by the request.
    EXPECT_GT(frames, 20);
}

TEST_F(WebTest, DroppingTheServiceEndsItsRequests) {
    // Shared with the service, so the request can still be read after the service is gone.
    std::shared_ptr<const WebRequest> request;
    {
        Web web;
        request = web.Get(server.Url("/stall"), 1024);
        web.Poll();
    }
    // Destroying the service has to finish its open requests, or a holder waiting for Done would
    // wait for ever.
    EXPECT_TRUE(request->Done());
    EXPECT_EQ(request->Error(), "cancelled");
}

}  // namespace
