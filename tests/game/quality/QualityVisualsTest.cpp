// What the quality level changes in what is drawn: the simplified meshes and the tall-screen
// field of view.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/quality/CameraFix.h"
#include "game/quality/MeshSwitcher.h"
#include "game/quality/QualityManager.h"
#include "game/quality/QualityManagerConfig.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/QualitySettings.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/services/FakePublisherSdk.h"
#include "platform/services/PublisherSdk.h"
#include "tests/support/CoreTestSupport.h"

namespace {

using game::MeshSwitcher;
using platform::QualitySettings;

// Builds a real quality manager beside a model with a mesh switcher. Its measuring is kept off, so
// the level changes only when a test sets it, and OnQualityChanged is raised by hand.
class MeshSwitcherTest : public ::testing::Test {
  protected:
    /// A quality manager with this configuration and a switcher over a model of its own.
    MeshSwitcher* Make(nlohmann::json config, bool withSimplified = true) {
        auto sdk = std::make_shared<platform::FakePublisherSdk>(
            platform::FakePublisherSdk::Script{.init = platform::FakePublisherSdk::Init::Never});
        config["monitoringStartDelay"] = 1000;  // no measuring: the tests set the level
        sdk->remoteRecords[game::QualityManagerConfig::REMOTE_KEY] = config;
        platform::PublisherSdk::SetInstance(sdk);
        platform::GameObject::Create("Quality")->AddComponent<game::QualityManager>();
        auto* model = platform::GameObject::Create("Model");
        model->AddComponent<platform::MeshFilter>()->mesh = base;
        auto* switcher = model->AddComponent<MeshSwitcher>();
        // Assigned after AddComponent, which is early enough: the mesh is judged after the first
        // engine step, when the object starts.
        if (withSimplified)
            switcher->simplifiedMesh = simple;
        return switcher;
    }
    platform::MeshPtr Shown(MeshSwitcher* s) {
        return s->GetComponent<platform::MeshFilter>()->mesh;
    }

    core_test::CleanGameState clean;
    platform::Engine engine;
    // Two separate empty meshes. The tests compare pointers, so the contents do not matter.
    platform::MeshPtr base = std::make_shared<platform::Mesh>();
    platform::MeshPtr simple = std::make_shared<platform::Mesh>();
};

TEST_F(MeshSwitcherTest, TheMeshOfTheLevelWhenTheObjectStarts) {
    // With qualityLevelToSimplify at 1 the threshold itself is included: levels 0 and 1 show the
    // simplified mesh and level 2 the full one. Without a simplified mesh the base mesh must stay,
    // or the model would vanish.
    struct Case {
        const char* what;
        bool switchMeshes;
        int level;
        bool withSimplified;
        bool simplified;
    } cases[] = {
        {"switching off", false, 0, true, false},
        {"below the threshold", true, 0, true, true},
        {"at the threshold", true, 1, true, true},
        {"above the threshold", true, 2, true, false},
        {"no simplified mesh", true, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QualitySettings::SetQualityLevel(c.level);
        MeshSwitcher* s = Make({{"switchMeshes", c.switchMeshes}, {"qualityLevelToSimplify", 1}},
                               c.withSimplified);
        QualitySettings::SetQualityLevel(c.level);  // whatever the manager chose at start-up
        engine.Step(0.0f);
        EXPECT_EQ(Shown(s), c.simplified ? simple : base);
        s->CheckQualityLevel();
        EXPECT_EQ(Shown(s), c.simplified ? simple : base) << "a second check changes nothing";
        // Both objects go and a step completes it before the next case. A manager left over would
        // still be the one in charge, with the configuration of the previous case.
        platform::Destroy(s->gameObject());
        platform::Destroy(game::QualityManager::Instance()->gameObject());
        engine.Step(0.0f);
    }
}

// Each pass starts simplified at level 0 and then jumps to level 2. With switchDuringPlay on, the
// event brings the base mesh back; with it off, the mesh chosen at the start stays.
TEST_F(MeshSwitcherTest, AChangeDuringPlayCountsOnlyWhenAskedAndWhileEnabled) {
    for (bool duringPlay : {true, false}) {
        SCOPED_TRACE(duringPlay ? "switchDuringPlay on" : "switchDuringPlay off");
        MeshSwitcher* s = Make({{"switchMeshes", true},
                                {"switchDuringPlay", duringPlay},
                                {"qualityLevelToSimplify", 1}});
        QualitySettings::SetQualityLevel(0);
        engine.Step(0.0f);
        ASSERT_EQ(Shown(s), simple);
        QualitySettings::SetQualityLevel(2);
        // Setting the level directly is not enough here; the switcher is told through the
        // manager's event.
        game::QualityManager::Instance()->OnQualityChanged.Invoke();
        EXPECT_EQ(Shown(s), duringPlay ? base : simple);

        s->SetEnabled(false);
        // Level 0 would call for the simplified mesh again, so in the first pass a disabled
        // switcher that still listened would be seen changing from base to simple.
        QualitySettings::SetQualityLevel(0);
        game::QualityManager::Instance()->OnQualityChanged.Invoke();
        EXPECT_EQ(Shown(s), duringPlay ? base : simple) << "a disabled switcher never reacts";
        // Enabled again so that it is listening when it is destroyed, the case in which it has to
        // unsubscribe by itself.
        s->SetEnabled(true);
        // The scene goes; the manager, which outlives scenes, changes quality afterwards.
        platform::Destroy(s->gameObject());
        engine.Step(0.0f);
        // Would call into a destroyed switcher if the subscription had outlived it.
        game::QualityManager::Instance()->OnQualityChanged.Invoke();
        platform::Destroy(game::QualityManager::Instance()->gameObject());
        engine.Step(0.0f);
    }
}

// The aspect is width divided by height, so smaller means taller. The limit keeps the old angle:
// 0.5622189 stays at 60 degrees, while 0.5622188, the next case below it, gets 52.
TEST(CameraFixTest, TallScreensGetAFieldOfViewOf52Degrees) {
    struct Case {
        float aspect;
        float fieldOfView;
    } cases[] = {{0.5622189f, 60.0f}, {0.5622188f, 52.0f}, {0.4615f, 52.0f}, {0.75f, 60.0f}};
    for (const Case& c : cases) {
        platform::Engine engine;
        platform::Camera* camera =
            platform::GameObject::Create("Camera")->AddComponent<platform::Camera>();
        camera->fieldOfView = 60.0f;
        game::CameraFix::Fix(*camera, c.aspect);
        EXPECT_FLOAT_EQ(camera->fieldOfView, c.fieldOfView) << "aspect " << c.aspect;
    }
}

}  // namespace
