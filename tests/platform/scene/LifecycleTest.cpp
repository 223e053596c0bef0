/*
 * Records the moments the engine calls on behaviours and compares them with the exact order
 * expected. Recorder components append lines to one shared log, tests clear it to cut off the
 * setup, and engine.Step drives a frame. Destroy takes effect at the end of a frame and
 * DestroyImmediate at once, and many of the tests turn on that difference. Others count updates,
 * watch references to destroyed objects or search for objects by type.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Scene.h"

namespace platform {
namespace {

// Shared by all recorders, so it shows how the moments of different objects interleave, which a
// log per object could not.
std::vector<std::string> g_log;

class Recorder : public Behaviour {
  public:
    // The placeholder shows up in the log when a moment runs before the tag is set.
    std::string tag = "?";

  protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

  private:
    // Joins tag and moment into one line, such as "r:Awake".
    void Note(const char* moment) const {
        std::string line = tag;
        line += ':';
        line += moment;
        g_log.push_back(std::move(line));
    }
};

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override { g_log.clear(); }
    // The tag is set only after AddComponent returns, so moments that run inside that call are
    // logged under "?". Tests that compare the whole log clear it after calling this or build
    // their object from a Template.
    Recorder* Make(const std::string& tag, Transform* parent = nullptr) {
        auto* g = GameObject::Create(tag, parent);
        auto* r = g->AddComponent<Recorder>();
        r->tag = tag;
        return r;
    }
    // The test framework makes a new fixture for each test, so every test has its own engine and
    // its object counts start afresh.
    Engine engine;
};

using Log = std::vector<std::string>;

TEST_F(LifecycleTest, MomentsOfOneObjectInOrder) {
    // A template wakes after it is wired, so the tag is known in Awake.
    Template t{"R", [](Transform* parent) {
                   auto* g = GameObject::Create("R", parent);
                   g->AddComponent<Recorder>()->tag = "r";
                   return g;
               }};
    GameObject* g = Instantiate(t);
    EXPECT_EQ(g_log, (Log{"r:Awake", "r:OnEnable"}));
    g_log.clear();
    // A step of 0.02 is long enough for one FixedUpdate. Steps of 0 elsewhere run Update without
    // it.
    engine.Step(0.02f);
    EXPECT_EQ(g_log, (Log{"r:Start", "r:FixedUpdate", "r:Update"}));
    g_log.clear();
    g->SetActive(false);
    // Switching off and on again repeats OnDisable and OnEnable only; Awake and Start do not come
    // a second time.
    g->SetActive(true);
    EXPECT_EQ(g_log, (Log{"r:OnDisable", "r:OnEnable"}));
    g_log.clear();
    Destroy(g);
    EXPECT_TRUE(g_log.empty()) << "destruction waits for the end of the frame";
    engine.Step(0.0f);
    EXPECT_EQ(g_log, (Log{"r:OnDisable", "r:OnDestroy"}));
}

TEST_F(LifecycleTest, ChildrenFollowTheirParentsActivity) {
    struct Case {
        const char* what;
        bool childActive;
        Log expected;
    };
    for (const Case& c : {Case{"active child", true, {"p:OnDisable", "c:OnDisable"}},
                          Case{"inactive child", false, {"p:OnDisable"}}}) {
        g_log.clear();
        Recorder* p = Make("p");
        Recorder* child = Make("c", p->transform());
        // In the second case the child is already inactive, so switching off the parent changes
        // nothing for it and it gets no OnDisable.
        child->gameObject()->SetActive(c.childActive);
        g_log.clear();
        p->gameObject()->SetActive(false);
        EXPECT_EQ(g_log, c.expected) << c.what;
        EXPECT_FALSE(child->gameObject()->activeInHierarchy()) << c.what;
        // Removes the pair at once, as no frame runs between the cases to finish a deferred
        // Destroy.
        DestroyImmediate(p->gameObject());
    }
}

TEST_F(LifecycleTest, CreatedInactiveWakesOnFirstActivation) {
    Template t{"R", [](Transform* parent) {
                   auto* g = GameObject::Create("R", parent);
                   g->AddComponent<Recorder>()->tag = "r";
                   // Switched off while the template is still being wired, so the object has never
                   // been active when Instantiate returns and even Awake must wait.
                   g->SetActive(false);
                   return g;
               }};
    GameObject* g = Instantiate(t);
    engine.Step(0.02f);
    EXPECT_TRUE(g_log.empty());
    g->SetActive(true);
    EXPECT_EQ(g_log, (Log{"r:Awake", "r:OnEnable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourAwakesButDoesNotStartOrUpdate) {
    Template t{"R", [](Transform* parent) {
                   auto* g = GameObject::Create("R", parent);
                   auto* r = g->AddComponent<Recorder>();
                   r->tag = "r";
                   // Awake depends on the object being active, OnEnable also on the behaviour
                   // being enabled. So only Awake is logged until the behaviour is switched on.
                   r->SetEnabled(false);
                   return g;
               }};
    GameObject* g = Instantiate(t);
    engine.Step(0.02f);
    EXPECT_EQ(g_log, (Log{"r:Awake"}));
    g_log.clear();
    g->GetComponent<Recorder>()->SetEnabled(true);
    // The zero step advances no time, so Start and Update run but no FixedUpdate appears in the
    // expected log.
    engine.Step(0.0f);
    EXPECT_EQ(g_log, (Log{"r:OnEnable", "r:Start", "r:Update"}));
}

TEST_F(LifecycleTest, RefReadsEmptyOnceTheObjectIsGone) {
    Recorder* r = Make("r");
    Ref<Recorder> ref(r);
    Ref<GameObject> objRef(r->gameObject());
    Destroy(r->gameObject());
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    engine.Step(0.0f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objRef);
    EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(LifecycleTest, DestroyDuringUpdateIsDeferredAndSafe) {
    // Each object destroys the next one in its Update: a destroyed object gets no further
    // Update, so k0, k2 and k4 run and k1 and k3 go at the end of the frame.
    struct Killer : Behaviour {
        Ref<GameObject> victim;
        int* updates = nullptr;
        void Update() override {
            ++*updates;
            if (victim)
                Destroy(victim.get());
        }
    };
    int updates = 0;
    std::vector<GameObject*> objs;
    for (int i = 0; i < 5; ++i)
        objs.push_back(GameObject::Create("k" + std::to_string(i)));
    // A second loop, because each object needs the next one to exist already. The last has no
    // successor and keeps an empty victim.
    for (int i = 0; i < 5; ++i) {
        auto* k = objs[i]->AddComponent<Killer>();
        k->updates = &updates;
        if (i + 1 < 5)
            k->victim = objs[i + 1];
    }
    engine.Step(0.0f);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(engine.ObjectCount(), 3u);
}

TEST_F(LifecycleTest, UpdatesKeepCreationOrderAcrossDestroysAndNewObjects) {
    std::vector<Recorder*> r;
    for (const char* tag : {"a", "b", "c", "d", "e"})
        r.push_back(Make(tag));
    // Returns the tags updated since the last call, in order, and empties the log. "a:Update"
    // becomes "a", while lines such as "a:Start" are dropped.
    const auto updates = [] {
        Log out;
        for (const std::string& line : g_log)
            if (line.ends_with(":Update"))
                out.push_back(line.substr(0, line.find(':')));
        g_log.clear();
        return out;
    };
    engine.Step(0.0f);
    EXPECT_EQ(updates(), (Log{"a", "b", "c", "d", "e"}));
    Destroy(r[1]->gameObject());
    Destroy(r[3]->gameObject());
    engine.Step(0.0f);
    EXPECT_EQ(updates(), (Log{"a", "c", "e"}))
        << "gone at the end of the frame they were destroyed";
    Make("f");
    Destroy(r[0]->gameObject());
    engine.Step(0.0f);
    EXPECT_EQ(updates(), (Log{"c", "e", "f"}));
    // A second frame without changes checks that the order still holds after the destroyed entries
    // have gone.
    engine.Step(0.0f);
    EXPECT_EQ(updates(), (Log{"c", "e", "f"}));
    r[2]->SetEnabled(false);
    // Destroys only the recorder of "e", not its object, so "e" stops updating but still counts as
    // an object at the end.
    Destroy(r[4]);
    Make("g");
    engine.Step(0.0f);
    EXPECT_EQ(updates(), (Log{"f", "g"}));
    // Enabled again, "c" returns to its place by creation, ahead of "f" and "g", and does not go
    // to the end.
    r[2]->SetEnabled(true);
    engine.Step(0.0f);
    EXPECT_EQ(updates(), (Log{"c", "f", "g"}));
    EXPECT_EQ(engine.ObjectCount(), 4u) << "c, e (its recorder removed), f and g";
}

TEST_F(LifecycleTest, DelayedDestroyUsesScaledTime) {
    Recorder* r = Make("r");
    Ref<Recorder> ref(r);
    Destroy(r->gameObject(), 0.5f);
    Time::SetTimeScale(0.0f);
    // A whole second passes with the time scale at zero, so none of it counts towards the delay of
    // 0.5.
    engine.RunSeconds(1.0f);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(1.0f);
    engine.RunSeconds(0.45f);
    EXPECT_TRUE(ref);
    // Scaled time now totals 0.45 + 0.1 = 0.55 seconds, just past the delay.
    engine.RunSeconds(0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAParentTakesItsChildren) {
    Recorder* p = Make("p");
    Recorder* c = Make("c", p->transform());
    Ref<Recorder> childRef(c);
    g_log.clear();
    Destroy(p->gameObject());
    engine.Step(0.0f);
    EXPECT_FALSE(childRef);
    // The whole family is disabled before any member is destroyed, and the parent comes before the
    // child in both rounds.
    EXPECT_EQ(g_log, (Log{"p:OnDisable", "c:OnDisable", "p:OnDestroy", "c:OnDestroy"}));
}

TEST_F(LifecycleTest, FindObjectOfTypeSkipsInactiveUnlessAsked) {
    Recorder* a = Make("a");
    a->gameObject()->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Recorder>(true), a);
    // The inactive "a" was made earlier, so finding "b" shows that the search passes over it and
    // goes on.
    Recorder* b = Make("b");
    EXPECT_EQ(FindObjectOfType<Recorder>(), b);
}

// Objects that go away before their first frame, or while other objects start, must leave
// nothing behind in the start queue (under the sanitizers a stale entry is a use-after-free).
class Killer : public Behaviour {
  public:
    // A plain pointer, so the victim must still exist when Start runs.
    GameObject* victim = nullptr;

  protected:
    // Destroys at once, in the middle of the engine's round of Start calls, while the victim is
    // still waiting for its own turn.
    void Start() override {
        g_log.push_back("killer:Start");
        DestroyImmediate(victim);
    }
};

TEST_F(LifecycleTest, DestroyedBeforeTheFirstFrameNeverStarts) {
    Recorder* gone = Make("gone");
    auto* killer = GameObject::Create("killer")->AddComponent<Killer>();
    // Made after the killer, so the victim is still queued when the killer starts. "stays" comes
    // after both and shows that the round carries on past the removed entry.
    killer->victim = Make("victim")->gameObject();
    Make("stays");
    DestroyImmediate(gone->gameObject());
    g_log.clear();
    engine.Step(0.02f);
    EXPECT_EQ(g_log, (Log{"killer:Start", "victim:OnDisable", "victim:OnDestroy", "stays:Start",
                          "stays:FixedUpdate", "stays:Update"}));
}

// The engine skips the per-frame moments of types that do not declare them; every way of
// declaring one must still be called.
struct Counts {
    int fixed = 0, update = 0, late = 0;
};
class CountsBase : public Behaviour {
  public:
    // Must be set before the first step, since the moments below write through it unchecked.
    Counts* counts = nullptr;

  protected:
    void FixedUpdate() override { ++counts->fixed; }
    void Update() override { ++counts->update; }
};
class InheritsCounts : public CountsBase {};  // declares nothing itself
// Declares its moment as public, where the other behaviours keep theirs protected; the engine must
// notice it either way.
class PublicLate : public Behaviour {
  public:
    Counts* counts = nullptr;
    void LateUpdate() override { ++counts->late; }
};
// Declares no moments and sits between the two counting components, so skipping it must not make
// the engine miss its neighbours.
class Quiet : public Behaviour {};

TEST_F(LifecycleTest, EveryDeclaredPerFrameMomentIsCalled) {
    Counts inherited, own;
    auto* g = GameObject::Create("g");
    g->AddComponent<InheritsCounts>()->counts = &inherited;
    g->AddComponent<Quiet>();
    g->AddComponent<PublicLate>()->counts = &own;
    engine.Step(0.02f);
    engine.Step(0.02f);
    EXPECT_EQ(inherited.update, 2);
    EXPECT_EQ(inherited.fixed, 2);
    EXPECT_EQ(own.late, 2);
}

}  // namespace
}  // namespace platform
