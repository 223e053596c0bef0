/*
 * Drives game objects, coroutines, events, scenes and resources through their public calls and
 * checks what has happened after a set stretch of frames. Most tests build their objects first and
 * then advance time by hand through the fixture's engine, so a wait or a delay ends inside such an
 * advance and not between two statements. Routines, scheduled calls and handlers report by writing
 * to locals of the test through pointers or reference captures, and the assertions read those
 * locals afterwards. The event test needs no frames and uses no engine.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/scene/Scene.h"

namespace platform {
namespace {

class SceneTest : public ::testing::Test {
  protected:
    // GoogleTest constructs a new fixture for each test, so each one starts with its own engine
    // and no frame run yet.
    Engine engine;
};

struct Host : Behaviour {};

// The log comes in by pointer because the routine lives on after StartCoroutine returns; what it
// points to has to outlive the routine.
Routine Waiter(std::vector<std::string>* log, bool real) {
    log->push_back("begin");
    if (real) {
        co_await WaitForSecondsRealtime{0.5f};
    } else {
        co_await WaitForSeconds{0.5f};
    }
    log->push_back("end");
}

TEST_F(SceneTest, RoutineWaitsFollowTheirClock) {
    struct Case {
        bool real;
        bool endsWhilePaused;
    };
    // With the scaled wait the log still has one line after a second at time scale 0 and gets its
    // second line in the 0.6 s at scale 1. The real-time wait of 0.5 s is over within the paused
    // second.
    for (Case c : {Case{false, false}, Case{true, true}}) {
        auto* host = GameObject::Create("h")->AddComponent<Host>();
        std::vector<std::string> log;
        host->StartCoroutine(Waiter(&log, c.real));
        EXPECT_EQ(log.size(), 1u) << "runs at once until its first wait";
        Time::SetTimeScale(0.0f);
        engine.RunSeconds(1.0f);
        EXPECT_EQ(log.size() == 2, c.endsWhilePaused) << "real=" << c.real;
        Time::SetTimeScale(1.0f);
        engine.RunSeconds(0.6f);
        EXPECT_EQ(log.size(), 2u);
        // Removed at once rather than at a later frame, so the next case starts without this host.
        DestroyImmediate(host->gameObject());
    }
}

// Counts once when started and once in each later frame, so after 3 frames n is 4. It has no end
// of its own and runs until something outside stops it.
Routine Counter(int* n) {
    for (;;) {
        ++*n;
        co_await NextFrame{};
    }
}

Routine Outer(std::vector<int>* order) {
    order->push_back(1);
    // The pointer goes in as an argument, not as a capture, so the inner routine keeps it in its
    // own coroutine frame and does not depend on the lambda object.
    co_await [](std::vector<int>* o) -> Routine {
        o->push_back(2);
        co_await NextFrame{};
        o->push_back(3);
    }(order);
    order->push_back(4);
}

TEST_F(SceneTest, RoutinesStopByHandleOnDeactivationAndWithTheirObject) {
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    int a = 0, b = 0, c = 0;
    Coroutine ca = host->StartCoroutine(Counter(&a));
    host->StartCoroutine(Counter(&b));
    engine.RunFrames(3);
    EXPECT_EQ(a, 4);
    host->StopCoroutine(ca);
    engine.RunFrames(2);
    EXPECT_EQ(a, 4);
    // Stopping by handle touches one routine only: the other one on the same host went on from 4
    // to 6.
    EXPECT_EQ(b, 6);
    // Switching the object back on does not revive its routines; a surviving counter would reach 8
    // in the two frames that follow.
    host->gameObject()->SetActive(false);
    host->gameObject()->SetActive(true);
    engine.RunFrames(2);
    EXPECT_EQ(b, 6) << "deactivation stops the object's routines";
    host->StartCoroutine(Counter(&c));
    Destroy(host->gameObject());
    engine.RunFrames(3);
    // The single count is the one made inside StartCoroutine; the destroyed object's routine gets
    // no further frame.
    EXPECT_EQ(c, 1);
    // The scheduler has let go of all three routines, not merely stopped resuming them.
    EXPECT_EQ(engine.scheduler().RoutineCount(), 0u);
}

TEST_F(SceneTest, SubRoutineRunsInsideItsCaller) {
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    std::vector<int> order;
    host->StartCoroutine(Outer(&order));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // One step is enough for both 3 and 4, because the caller goes on in the same frame in which
    // the inner routine ends.
    engine.Step(0.02f);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(SceneTest, RoutineThatStopsItselfIsSafe) {
    struct Self : Behaviour {
        Coroutine me;
        int runs = 0;
        Routine Run() {
            for (;;) {
                // The first pass runs inside StartCoroutine, before its result is stored in me, so
                // the stop has to wait for the second pass, when the handle is set.
                if (++runs == 2)
                    StopCoroutine(me);
                // The pass that stopped the routine still runs on to this wait, so the routine
                // must stay alive until it suspends here; it is then not resumed.
                co_await NextFrame{};
            }
        }
    };
    auto* s = GameObject::Create("s")->AddComponent<Self>();
    s->me = s->StartCoroutine(s->Run());
    // Left alone, the routine would reach 6 runs in these frames.
    engine.RunFrames(5);
    EXPECT_EQ(s->runs, 2);
}

TEST_F(SceneTest, ScheduledCallsRunOnTimeRepeatAndCancelByName) {
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    int once = 0, repeated = 0, cancelled = 0;
    host->Invoke(
        "once", [&] { ++once; }, 0.1f);
    host->InvokeRepeating(
        "tick", [&] { ++repeated; }, 0.0f, 0.25f);
    host->Invoke(
        "never", [&] { ++cancelled; }, 0.2f);
    EXPECT_TRUE(host->IsInvoking("never"));
    host->CancelInvoke("never");
    EXPECT_FALSE(host->IsInvoking("never"));
    // Ends 0.05 s after the repeat due at 1.0 and well before the one due at 1.25, so rounding in
    // the frame steps cannot change the count.
    engine.RunSeconds(1.05f);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeated, 5);  // at 0, 0.25, 0.5, 0.75, 1.0
    EXPECT_EQ(cancelled, 0);
    Destroy(host->gameObject());
    engine.RunSeconds(1.0f);
    EXPECT_EQ(repeated, 5) << "calls die with their object";
}

TEST(EventTest, RaiseSeesASnapshot) {
    Event<int> e;
    std::vector<std::string> calls;
    Event<int>::Handle second = 0;
    // The handler takes second by reference, since the handle is assigned only after this Add
    // returns; a copy would hold 0.
    e.Add([&](int v) {
        calls.push_back("first " + std::to_string(v));
        e.Remove(second);
        e.Add([&](int w) { calls.push_back("late " + std::to_string(w)); });
    });
    second = e.Add([&](int v) { calls.push_back("second " + std::to_string(v)); });
    e.Invoke(1);
    // The second handler is already removed when its turn comes, yet this raise still calls it,
    // and the late one has to wait for the next raise.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1"}));
    calls.clear();
    e.Invoke(2);
    // The first handler adds another late one during this raise too, but only the one from the
    // raise before is heard.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "late 2"}));
    int owner = 0;
    // The address of owner serves as a key for removing handlers in bulk; its value is not used.
    e.Add([](int) {}, &owner);
    EXPECT_TRUE(e.RemoveOwner(&owner));
    EXPECT_FALSE(e.RemoveOwner(&owner));
}

TEST_F(SceneTest, SceneLoadKeepsSurvivorsAndBuildsAtTheEndOfTheFrame) {
    int built = 0;
    bool startedBeforeDrawn = false;
    struct Starter : Behaviour {
        // Set after AddComponent has returned, so Start must run later than that call or it would
        // write through null.
        bool* started = nullptr;
        void Start() override { *started = true; }
    };
    SceneManager::RegisterScene("A", [&] {
        ++built;
        GameObject::Create("scene object")->AddComponent<Host>();
        GameObject::Create("starter")->AddComponent<Starter>()->started = &startedBeforeDrawn;
    });
    auto* keeper = GameObject::Create("keeper");
    DontDestroyOnLoad(keeper);
    auto* goner = GameObject::Create("goner");
    // These references turn false once their object is gone, which makes them usable after the
    // load, when the raw goner pointer no longer is.
    Ref<GameObject> keeperRef(keeper), gonerRef(goner);
    SceneManager::LoadScene("A");
    EXPECT_EQ(built, 0);
    // A step of no length is enough: the load waits for the end of a frame, not for time to pass.
    engine.Step(0.0f);
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(startedBeforeDrawn) << "a new scene sets itself up before its first drawing";
    EXPECT_TRUE(keeperRef);
    EXPECT_FALSE(gonerRef);
    EXPECT_NE(GameObject::Find("scene object"), nullptr);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "A");
    // An unknown name queues nothing, so no later frame tries to load it.
    SceneManager::LoadScene("no such scene");
    EXPECT_FALSE(SceneManager::HasPendingLoad());
}

// A second polymorphic base placed first, so that the component part does not start at the
// object's address.
struct Listener {
    virtual ~Listener() = default;
    int heard = 0;
};
struct Speaker : Behaviour {};
// Also counts as a Speaker, so lookups by that base have to find it.
struct LoudSpeaker final : Listener, Speaker {};
struct Quiet final : Component {};

TEST_F(SceneTest, ComponentCastAgreesWithDynamicCast) {
    GameObject* g = GameObject::Create("g");
    // The order matters: the plain Speaker at index 1 is added before the loud one, and the single
    // lookup below expects the first match.
    std::vector<Component*> components = {g->transform(), g->AddComponent<Speaker>(),
                                          g->AddComponent<LoudSpeaker>(), g->AddComponent<Quiet>(),
                                          g->AddComponent<Host>()};
    // Twice: the first answer is worked out, the second remembered.
    for (int pass = 0; pass < 2; ++pass)
        for (Component* c : components) {
            // The language's own cast is the reference, including its null for a component of
            // another type.
            EXPECT_EQ(ComponentCast<Transform>(c), dynamic_cast<Transform*>(c));
            EXPECT_EQ(ComponentCast<Behaviour>(c), dynamic_cast<Behaviour*>(c));
            EXPECT_EQ(ComponentCast<Speaker>(c), dynamic_cast<Speaker*>(c));
            EXPECT_EQ(ComponentCast<LoudSpeaker>(c), dynamic_cast<LoudSpeaker*>(c));
            EXPECT_EQ(ComponentCast<const Quiet>(c), dynamic_cast<const Quiet*>(c));
        }
    auto* loud = g->GetComponent<LoudSpeaker>();
    ASSERT_NE(loud, nullptr);
    // Shows that the two addresses really differ; without that offset the casts above would agree
    // even if no pointer were adjusted.
    EXPECT_NE(static_cast<void*>(loud), static_cast<void*>(static_cast<Component*>(loud)));
    EXPECT_EQ(g->GetComponent<Speaker>(), components[1]);
    EXPECT_EQ(g->GetComponents<Speaker>().size(), 2u);
    EXPECT_EQ(ComponentCast<Speaker>(static_cast<Component*>(nullptr)), nullptr);
}

TEST_F(SceneTest, TemplatesByNameAndTextAssets) {
    Resources::RegisterTemplate(
        "Thing", [](Transform* parent) { return GameObject::Create("Thing", parent); });
    GameObject* root = GameObject::Create("root");
    GameObject* t = Instantiate("Thing", root->transform());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->transform()->parent(), root->transform());
    EXPECT_EQ(Instantiate("Unknown"), nullptr);

    auto dir = std::filesystem::temp_directory_path() / "drainfall-resources-test";
    std::filesystem::create_directories(dir / "Levels");
    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before it is loaded.
    std::ofstream(dir / "Levels" / "7") << "1 2\n";
    // The asset root is shared by the whole process, so it is saved here and put back at the end.
    auto oldRoot = Resources::AssetRoot();
    Resources::SetAssetRoot(dir);
    EXPECT_EQ(Resources::LoadText("Levels/7").value_or(""), "1 2\n");
    EXPECT_FALSE(Resources::LoadText("Levels/8").has_value());
    EXPECT_FALSE(Resources::LoadText("../etc/passwd").has_value());
    Resources::SetAssetRoot(oldRoot);
}

}  // namespace
}  // namespace platform
