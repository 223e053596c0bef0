// Keys: when a key is due, collecting one (saved at once, also across a kill), the key row, and
// the rule that opens the chest room.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "game/meta/KeyCollectable.h"
#include "platform/physics/Collider.h"
#include "tests/game/meta/ChestRoomFixture.h"

namespace meta_test {
namespace {

using game::ChestRoomKeysManager;

// Adds a key that needs no ball or level, and a reading of the key row as a list of flags.
class ChestRoomKeysTest : public ChestRoomFixture {
  protected:
    game::KeyCollectable* MakeKey() {
        return platform::Instantiate(game::KEY_TEMPLATE)->GetComponent<game::KeyCollectable>();
    }
    /// The lit icons of the key row, left to right.
    static std::vector<bool> LitIcons() {
        std::vector<bool> lit;
        const game::KeyCanvas* row = KeyRow();
        for (std::size_t i = 0; i < row->EnableKeys.size(); ++i) {
            // The two lists run in parallel, one entry per slot. EXPECT is needed here because
            // ASSERT cannot be used in a function that returns a value.
            EXPECT_NE(row->EnableKeys[i]->activeSelf(), row->DisabledKeys[i]->activeSelf())
                << "slot " << i << " shows exactly one icon";
            lit.push_back(row->EnableKeys[i]->activeSelf());
        }
        return lit;
    }
};

TEST_F(ChestRoomKeysTest, AKeyIsDueFromLevelThreeOnceTheWaitAfterTheLastKeyIsOver) {
    struct Case {
        int keys, lastLevel;
        bool enabled;
        int level;
        bool due;
    };
    // With no keys, level 3 is the first that is due. With one key from level 4 the next is due on
    // 5; with two keys from level 4, not on 5 but on 6. Three keys do not stop a further one.
    // Switched off, no key is due even on level 40.
    const Case cases[] = {
        {0, 0, true, 1, false},  {0, 0, true, 2, false},   {0, 0, true, 3, true},
        {1, 4, true, 4, false},  {1, 4, true, 5, true},    {2, 4, true, 5, false},
        {2, 4, true, 6, true},   {3, 6, true, 8, true},    {0, 0, false, 3, false},
        {1, 4, false, 5, false}, {0, 0, false, 40, false},
    };
    // One manager serves all the rows, which works only because it looks at the saved values and
    // the switch on each call.
    ChestRoomKeysManager* keys = MakeManager();
    for (const Case& c : cases) {
        // Names the row in a failure message; the EXPECT below lets the remaining rows run.
        SCOPED_TRACE(testing::Message()
                     << c.keys << " keys, last on " << c.lastLevel
                     << (c.enabled ? "" : ", switched off") << ", level " << c.level);
        SaveKeys(c.keys, c.lastLevel);
        game::RemoteConfigLoader::ABTestConfig.ChestRoomEnabled = c.enabled;
        EXPECT_EQ(keys->ShouldSpawnKey(c.level), c.due);
    }
}

TEST_F(ChestRoomKeysTest, TheFirstKeyOnLevelFourIsCountedOnceAndLightsOneIconForThreeRealSeconds) {
    ChestRoomKeysManager* keys = MakeManager();
    // Set before collecting, since DoCollect is given no level and the saved one must come out as
    // 4.
    game::GameData::level = 4;
    game::KeyCollectable* key = MakeKey();
    Frames(1);
    EXPECT_TRUE(key->ParticleGlow->activeSelf());
    EXPECT_FALSE(KeyRow()->Root->activeSelf());

    // The game's time stops (an advert, say): the row keeps to real time.
    game::TimeHolds::Take(game::TimeHold::WinAdvert);
    key->DoActivate();
    EXPECT_FALSE(key->ParticleGlow->activeSelf());
    // Drops whatever has played so far, so that the next list holds only the sounds of the two
    // DoCollect calls.
    TakeSounds();
    key->DoCollect();
    key->DoCollect();
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"Chime"}) << "one chime";
    EXPECT_EQ(keys->CurrentKeys(), 1) << "collected twice, counted once";
    EXPECT_EQ(keys->LastCollectedKeyLevel(), 4);
    EXPECT_TRUE(key->ParticleGetKey->activeSelf()) << "the burst";
    EXPECT_FALSE(key->Collider->enabled());
    EXPECT_TRUE(KeyRow()->Root->activeSelf());
    EXPECT_EQ(LitIcons(), (std::vector<bool>{true, false, false}));
    // The two waits bracket the three seconds: 174 frames with the row still up, then 12 more, 186
    // in all, with it gone. The margin on each side keeps the test from hanging on one exact
    // frame.
    Seconds(2.9f);
    EXPECT_TRUE(KeyRow()->Root->activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(KeyRow()->Root->activeSelf());
}

TEST_F(ChestRoomKeysTest, ARowOfThreeSlotsShowsAllLitForFiveKeys) {
    ChestRoomKeysManager* keys = MakeManager();
    // The fifth key is added through the manager, as SaveKeys alone would not light the row. The
    // count goes on past the three slots while the row stops at all lit. No frame is stepped in
    // between, so the row must update within the call.
    SaveKeys(4, 10);
    keys->ComputeKeyCollected(12);
    EXPECT_EQ(keys->CurrentKeys(), 5);
    EXPECT_EQ(LitIcons(), (std::vector<bool>{true, true, true}));
}

TEST_F(ChestRoomKeysTest, ACollectedKeySurvivesAKillRightAfter) {
    // Taken before the fork, so that parent and child work on the same file.
    const std::filesystem::path file = clean.SettingsFile();
    // The parent lets go of the file; the child opens it as the game would, collects a key
    // and is killed before anything else is saved.
    platform::PlayerPrefs::ResetForTests();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::PlayerPrefs::ResetForTests(file);
        // A bare object with the manager is enough here: the child tests saving, not the panel or
        // the row.
        auto* keys = platform::GameObject::Create("Keys")->AddComponent<ChestRoomKeysManager>();
        keys->ComputeKeyCollected(6);
        // SIGKILL cannot be caught and runs no destructors or exit handlers, so only what
        // ComputeKeyCollected has already written can survive.
        raise(SIGKILL);
        // Reached only if the signal did not end the child; the parent then sees a normal exit and
        // fails.
        _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Both checks are needed: a child that crashed would also have ended by a signal, but a
    // different one.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
    // The values must come from the file the child wrote, not from the parent's memory.
    clean.Restart();
    EXPECT_EQ(platform::PlayerPrefs::GetInt(ChestRoomKeysManager::TOTAL_COLLECTED_KEY), 1);
    EXPECT_EQ(platform::PlayerPrefs::GetInt(ChestRoomKeysManager::LAST_COLLECTED_KEY_LEVEL), 6);
}

TEST_F(ChestRoomKeysTest, ThreeKeysAreSpentWhenTheRoomOpensTwoKeepItShut) {
    ChestRoomKeysManager* keys = MakeManager();
    int closed = 0;
    SaveKeys(2, 6);
    // Each call adds one to the counter, so it shows both whether and when the callback ran.
    keys->TryOpenChestRoom([&] { ++closed; });
    EXPECT_EQ(closed, 1) << "not enough keys: the callback at once";
    EXPECT_EQ(keys->CurrentKeys(), 2);
    EXPECT_FALSE(ChestRoomKeysManager::IsChestRoomOpen());
    EXPECT_FALSE(Room()->IsShown());

    SaveKeys(3, 8);
    ASSERT_TRUE(keys->HasEnoughKey());
    keys->TryOpenChestRoom([&] { ++closed; });
    EXPECT_EQ(keys->CurrentKeys(), 0) << "spent as the room opens";
    // Reading the count after a restart shows that the spending was saved and not just held in
    // memory.
    clean.Restart();
    EXPECT_EQ(keys->CurrentKeys(), 0) << "and saved so";
    // Only the count is spent; the last level stays, and the wait for the next key is measured
    // from it.
    EXPECT_EQ(keys->LastCollectedKeyLevel(), 8);
    EXPECT_TRUE(ChestRoomKeysManager::IsChestRoomOpen());
    EXPECT_TRUE(Room()->IsShown());
    // Still 1 from the refused attempt: with the room open, the callback is held back until the
    // player leaves.
    EXPECT_EQ(closed, 1);

    // Leaving at once, without a chest opened, gives the keys back no more.
    Room()->OnNoThanksClicked();
    // Leaving runs the held callback within the click itself, with no frame stepped.
    EXPECT_EQ(closed, 2);
    EXPECT_FALSE(ChestRoomKeysManager::IsChestRoomOpen());
    EXPECT_EQ(keys->CurrentKeys(), 0);
}

}  // namespace
}  // namespace meta_test
