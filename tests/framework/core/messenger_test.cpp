// Typed broadcasts through the messenger and the engine's global messenger.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/core/CMessenger.h"
#include "framework/core/QuillonEngine.h"
#include "platform/World.h"

using Quillon::Generic::CMessenger;
using Quillon::Generic::IObserver;

namespace {

// Checks that a messenger routes each broadcast by the exact type of its argument, and that the
// engine offers the same service for global events. The recording observers append what they
// receive to got, so comparing got with a list shows which events arrived, how often and in what
// order. Registration is by address, and delivery follows the order in which observers were added.
struct IntObserver : IObserver<int> {
    std::vector<int> got;
    void ReceiveMessage(const int& ev) override { got.push_back(ev); }
};
struct TextObserver : IObserver<std::string> {
    std::vector<std::string> got;
    void ReceiveMessage(const std::string& ev) override { got.push_back(ev); }
};
// One registration serves both event types. The two overloads tag their entries and share one
// list, so the list also shows the order across types.
struct BothObserver : IObserver<int>, IObserver<std::string> {
    std::vector<std::string> got;
    void ReceiveMessage(const int& ev) override { got.push_back("int " + std::to_string(ev)); }
    void ReceiveMessage(const std::string& ev) override { got.push_back("text " + ev); }
};
struct Throwing : IObserver<int> {
    void ReceiveMessage(const int&) override { throw std::runtime_error("observer failed"); }
};

TEST(Messenger, BroadcastReachesOnlyObserversOfExactlyThatType) {
    CMessenger m;
    IntObserver ints;
    TextObserver texts;
    BothObserver both;
    m.AddObserver(&texts);
    m.AddObserver(&ints);
    m.AddObserver(&both);

    m.BroadcastMessage(5);
    // The explicit std::string matters: a bare literal is a character array, which is another type
    // than the one TextObserver listens for.
    m.BroadcastMessage(std::string("hi"));
    m.BroadcastMessage(short{7});  // a short is not an int event
    m.BroadcastMessage(2.5f);

    EXPECT_EQ(ints.got, (std::vector<int>{5}));
    EXPECT_EQ(texts.got, (std::vector<std::string>{"hi"}));
    EXPECT_EQ(both.got, (std::vector<std::string>{"int 5", "text hi"}));
}

TEST(Messenger, AddingTwiceDeliversOnceAndRemovingReportsPresence) {
    CMessenger m;
    IntObserver a;
    IntObserver absent;
    m.AddObserver(&a);
    m.AddObserver(&a);
    m.BroadcastMessage(1);
    EXPECT_EQ(a.got, (std::vector<int>{1}));
    EXPECT_EQ(m.Count(), 1u);

    // An address that was never added reports false. One removal is enough for an observer added
    // twice, so the second removal of a reports false as well.
    EXPECT_FALSE(m.RemoveObserver(&absent));
    EXPECT_TRUE(m.RemoveObserver(&a));
    EXPECT_FALSE(m.RemoveObserver(&a));
    m.BroadcastMessage(2);
    EXPECT_EQ(a.got, (std::vector<int>{1}));
}

TEST(Messenger, AThrowingObserverStopsThePassAndTheErrorReachesTheCaller) {
    CMessenger m;
    IntObserver before, after;
    Throwing bad;
    m.AddObserver(&before);
    m.AddObserver(&bad);
    m.AddObserver(&after);
    // The throwing observer sits between the two recorders: before has already got 3 when the
    // exception leaves the loop, and after is never reached.
    EXPECT_THROW(m.BroadcastMessage(3), std::runtime_error);
    EXPECT_EQ(before.got, (std::vector<int>{3}));
    EXPECT_TRUE(after.got.empty());
    // The set is intact afterwards.
    EXPECT_EQ(m.Count(), 3u);
}

TEST(Messenger, EngineCarriesGlobalEvents) {
    Platform::World world;
    auto* engine = world.CreateObject("engine")->AddComponent<Quillon::Core::QuillonEngine>();
    world.Frame(1 / 60.0f);
    IntObserver ints;
    TextObserver texts;
    engine->AddGlobalObserver(&ints);
    engine->AddGlobalObserver(&texts);
    engine->BroadcastGlobalEvent(9);
    // Removing between the two broadcasts means 9 arrives and 10 does not. The text observer stays
    // empty because both events are ints.
    EXPECT_TRUE(engine->RemoveGlobalObserver(&ints));
    engine->BroadcastGlobalEvent(10);
    EXPECT_EQ(ints.got, (std::vector<int>{9}));
    EXPECT_TRUE(texts.got.empty());
}

}  // namespace
