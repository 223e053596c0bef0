/*
 * Drives the pool through a live Engine with a template whose objects carry a Counter, so the
 * tests can tell a reused instance from a newly built one. Register fills the pool, Spawn takes an
 * idle instance or builds one, and Despawn puts it back. Destruction takes effect at an engine
 * step, so tests that destroy objects step the engine before they check the pool's counts.
 */
#include "platform/services/ObjectPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/scene/Scene.h"

namespace platform {
namespace {

// Counts its enables, so reuse (no new Awake) can be told from a new instance.
class Counter final : public Behaviour {
  public:
    // Shared by every instance and alive between tests, so the fixture has to zero it before each
    // one.
    static inline int awakes = 0;
    int enables = 0;

    /// Whether the last OnEnable found the object marked by a preparation.
    bool preparedWhenEnabled = false;
    // Set by the test's prepare callback and never cleared, so it stays true through later
    // enables.
    bool prepared = false;

  protected:
    void Awake() override { ++awakes; }
    void OnEnable() override {
        ++enables;
        // Copies the flag at the moment of enabling; a preparation that runs afterwards leaves
        // this false.
        preparedWhenEnabled = prepared;
    }
};

class ObjectPoolTest : public ::testing::Test {
  protected:
    void SetUp() override { Counter::awakes = 0; }

    Engine engine;
    Template ball{"Ball", [](Transform* parent) {
                      GameObject* g = GameObject::Create("Ball", parent);
                      g->AddComponent<Counter>();
                      return g;
                  }};
};

TEST_F(ObjectPoolTest, APreparationComesBeforeAReusedInstanceWakesAndAfterANewOne) {
    ObjectPool::Register(ball, 1);
    struct Seen {
        bool active;
        glm::vec3 at;
    };
    std::vector<Seen> seen;
    const auto prepare = [&seen](GameObject& g) {
        seen.push_back({g.activeSelf(), g.transform()->position()});
        g.GetComponent<Counter>()->prepared = true;
    };
    // The single registered instance is idle, so this spawn takes it; the next one finds the pool
    // empty and has to build.
    GameObject* reused =
        ObjectPool::Spawn(ball, {1, 2, 3}, glm::quat(1, 0, 0, 0), nullptr, prepare);
    GameObject* made = ObjectPool::Spawn(ball, {4, 5, 6}, glm::quat(1, 0, 0, 0), nullptr, prepare);
    // Stops the test here on a wrong count, since the lines below index both entries.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[0].active) << "the idle one is prepared before it wakes";
    EXPECT_EQ(seen[0].at, glm::vec3(1, 2, 3)) << "and after it is placed";
    EXPECT_TRUE(reused->GetComponent<Counter>()->preparedWhenEnabled);
    EXPECT_TRUE(seen[1].active) << "a new one wakes inside Instantiate";
    EXPECT_EQ(seen[1].at, glm::vec3(4, 5, 6));
    EXPECT_FALSE(made->GetComponent<Counter>()->preparedWhenEnabled);
    EXPECT_TRUE(made->activeInHierarchy() && reused->activeInHierarchy());
}

TEST_F(ObjectPoolTest, DespawnedInstancesAreReusedBeforeNewOnesAreBuilt) {
    ObjectPool::Register(ball, 2);
    EXPECT_EQ(ObjectPool::IdleCount("Ball"), 2);
    EXPECT_EQ(Counter::awakes, 2) << "pre-created instances are built at once";

    GameObject* parent = GameObject::Create("Segment");
    parent->transform()->SetPosition({10, 0, 0});
    std::vector<GameObject*> spawned;
    for (int i = 0; i < 3; ++i)
        spawned.push_back(
            ObjectPool::Spawn(ball, {1, 2, 3}, glm::quat(1, 0, 0, 0), parent->transform()));
    EXPECT_EQ(Counter::awakes, 3) << "two reused, one grown";
    EXPECT_EQ(ObjectPool::InstanceCount("Ball"), 3);
    for (GameObject* g : spawned) {
        EXPECT_TRUE(g->activeInHierarchy());
        EXPECT_EQ(g->transform()->parent(), parent->transform());
        // The parent sits at x = 10, so a position taken as local would come out as x = 11.
        EXPECT_NEAR(g->transform()->position().x, 1.0f, 1e-5f) << "placed in world space";
    }

    ObjectPool::Despawn(spawned[0]);
    ObjectPool::Despawn(spawned[0]);
    EXPECT_FALSE(spawned[0]->activeSelf());
    EXPECT_EQ(ObjectPool::IdleCount("Ball"), 1) << "despawning twice keeps one idle entry";
    GameObject* again = ObjectPool::Spawn("Ball", {4, 5, 6});
    EXPECT_EQ(again, spawned[0]);
    // Three enables: one while Register built the instance, one at its first spawn and one at this
    // spawn.
    EXPECT_EQ(again->GetComponent<Counter>()->enables, 3) << "enabled once per spawn";
    EXPECT_EQ(again->transform()->position(), glm::vec3(4, 5, 6));
}

// Each of the three rounds loses one instance, so 50 - 3 = 47 remain. A round needs only 40, which
// is why nothing new is built before the final loop.
TEST_F(ObjectPoolTest, ManyRoundTripsKeepOneIdleEntryPerInstance) {
    ObjectPool::Register(ball, 50);
    std::vector<GameObject*> out;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 40; ++i)
            out.push_back(ObjectPool::Spawn(ball, {}));
        // The object stays readable until the next step, so the loop below can still pass it to
        // Despawn, which must not make it idle again.
        Destroy(out[5]);  // destroyed while spawned
        for (GameObject* g : out) {
            ObjectPool::Despawn(g);
            ObjectPool::Despawn(g);
        }
        // Carries out the pending destroy. It has to follow the loop, because afterwards out[5]
        // points to a dead object.
        engine.Step(0.0f);
        out.clear();
    }
    EXPECT_EQ(ObjectPool::InstanceCount("Ball"), 47);
    EXPECT_EQ(ObjectPool::IdleCount("Ball"), 47);
    EXPECT_EQ(Counter::awakes, 50) << "nothing was built beyond the first instances";
    std::vector<GameObject*> all;
    // One more than the 47 idle instances, so exactly one is built and the awakes go from 50 to
    // 51.
    for (int i = 0; i < 48; ++i)
        all.push_back(ObjectPool::Spawn(ball, {}));
    // Sorting puts equal pointers side by side, the only duplicates adjacent_find can detect.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "no instance twice";
    EXPECT_EQ(Counter::awakes, 51);
}

TEST_F(ObjectPoolTest, DestroyedInstancesAreForgotten) {
    GameObject* parent = GameObject::Create("Segment");
    GameObject* a = ObjectPool::Spawn(ball, {}, glm::quat(1, 0, 0, 0), parent->transform());
    GameObject* b = ObjectPool::Spawn(ball, {});
    ObjectPool::Despawn(b);
    Destroy(parent);  // takes the spawned instance with it, as a scene load would
    Destroy(b);       // and an idle one destroyed by hand
    engine.Step(0);
    EXPECT_EQ(ObjectPool::InstanceCount("Ball"), 0);
    EXPECT_EQ(ObjectPool::IdleCount("Ball"), 0);
    // With both instances gone, the pool has to build a fresh one instead of handing out the stale
    // pointer it held for b.
    GameObject* c = ObjectPool::Spawn(ball, {});
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->activeInHierarchy());
    (void)a;
}

TEST_F(ObjectPoolTest, IdleInstancesSurviveASceneLoad) {
    ObjectPool::Register(ball, 1);
    engine.DestroySceneObjects();
    EXPECT_EQ(ObjectPool::IdleCount("Ball"), 1);
}

TEST_F(ObjectPoolTest, DespawnOfAForeignObjectDestroysIt) {
    GameObject* stranger = GameObject::Create("Stranger");
    ObjectPool::Despawn(stranger);
    // No step has run since Despawn, so the object can still be asked about its state.
    EXPECT_TRUE(stranger->IsDestroyed());
    EXPECT_FALSE(ObjectPool::IsPooled(stranger));
}

}  // namespace
}  // namespace platform
