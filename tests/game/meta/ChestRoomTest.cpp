// One visit to the chest room, with taps on its real chests and buttons: a key per chest, the
// rewards paid and saved once, the video offer and the no-thanks button after it, the video's
// refill, and the close after the last chest. The room keeps to real time throughout.

#include <algorithm>
#include <numeric>

#include "tests/game/meta/ChestRoomFixture.h"

namespace meta_test {
namespace {

class ChestRoomTest : public ChestRoomFixture {
  protected:
    /// Opens the room with three keys and waits for the chests to pop in.
    void OpenRoom() {
        MakeManager();
        SaveKeys(3, 8);
        game::ChestRoomKeysManager::Instance()->TryOpenChestRoom([this] { ++closed; });
        Seconds(1.5f);
        ASSERT_EQ(View()->chestArea->chests.size(), 9u);
    }
    /// Taps chest `i` and waits until it has shown its reward.
    void OpenChest(std::size_t i) {
        Tap(ChestAt(i));
        Seconds(game::Chest::REVEAL_SECONDS + 0.1f);
    }
    static int OpenedChests() {
        const auto& chests = View()->chestArea->chests;
        return static_cast<int>(std::count_if(chests.begin(), chests.end(),
                                              [](const auto& c) { return c && c->IsOpen(); }));
    }
    static bool VideoShown() { return Shown(Room()->rvButton); }
    static bool NoThanksShown() { return Shown(Room()->noThanksButton); }

    int closed = 0;
};

TEST_F(ChestRoomTest, ThreeKeysOpenThreeChestsThenTheVideoAtOnceAndNoThanksThreeSecondsLater) {
    // The game's time is stopped (the level waits behind the room): the room keeps to real time.
    game::TimeHolds::Take(game::TimeHold::Pause);
    OpenRoom();
    EXPECT_EQ(Keys()->LitKeys(), 3);
    EXPECT_FALSE(VideoShown());
    EXPECT_FALSE(NoThanksShown());
    const int diamonds = game::GameData::diamonds();
    TakeSounds();
    Tap(ChestAt(0));
    Seconds(game::Chest::REVEAL_SECONDS + 0.05f);
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"Bonus"}) << "the chest opens";
    Seconds(0.1f);
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"Star"}) << "the big gem follows";
    int paid = ChestAt(0)->content.Amount;
    for (std::size_t i = 1; i < 3; ++i) {
        const int before = game::GameData::diamonds();
        OpenChest(i);
        EXPECT_TRUE(ChestAt(i)->IsRevealed());
        EXPECT_GT(game::GameData::diamonds(), before);
        EXPECT_EQ(game::GameData::diamonds() - before, ChestAt(i)->content.Amount);
        paid += ChestAt(i)->content.Amount;
    }
    EXPECT_EQ(Keys()->LitKeys(), 0);
    EXPECT_EQ(OpenedChests(), 3);
    EXPECT_EQ(game::GameData::diamonds(), diamonds + paid);
    clean.Restart();
    EXPECT_EQ(game::GameData::diamonds(), diamonds + paid) << "saved at once";
    EXPECT_TRUE(VideoShown()) << "no key left, chests left: the video at once";
    EXPECT_FALSE(NoThanksShown());
    Seconds(2.8f);
    EXPECT_FALSE(NoThanksShown());
    Seconds(0.3f);
    EXPECT_TRUE(NoThanksShown());

    Tap(ButtonOf(Room()->noThanksButton.get()));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Room()->IsShown());
    EXPECT_FALSE(Room()->gameObject()->activeSelf());
    EXPECT_EQ(game::GameData::diamonds(), diamonds + paid) << "the diamonds granted stay";
}

TEST_F(ChestRoomTest, TapsWithoutALitKeyOrOnAnOpenChestChangeNothing) {
    OpenRoom();
    // Two chests tapped in the same frame with one key left: one key, one chest.
    OpenChest(0);
    OpenChest(1);
    const int diamonds = game::GameData::diamonds();
    const glm::vec2 a = CentreOf(ChestAt(2)), b = CentreOf(ChestAt(3));
    platform::Input::QueuePointer(0, platform::PointerAction::Down, a);
    platform::Input::QueuePointer(1, platform::PointerAction::Down, b);
    Frames(1);
    platform::Input::QueuePointer(0, platform::PointerAction::Up, a);
    platform::Input::QueuePointer(1, platform::PointerAction::Up, b);
    Frames(1);
    Seconds(1.0f);
    EXPECT_EQ(OpenedChests(), 3);
    EXPECT_EQ(ChestAt(2)->IsOpen() + ChestAt(3)->IsOpen(), 1);
    const game::Chest* opened = ChestAt(2)->IsOpen() ? ChestAt(2) : ChestAt(3);
    EXPECT_EQ(game::GameData::diamonds(), diamonds + opened->content.Amount);
    EXPECT_EQ(Room()->RewardsLeft().size(), 10u - 3u);

    // No key lit: a tap leaves a closed chest closed; an open chest pays nothing again.
    const int after = game::GameData::diamonds();
    OpenChest(4);
    OpenChest(0);
    EXPECT_FALSE(ChestAt(4)->IsOpen());
    EXPECT_EQ(OpenedChests(), 3);
    EXPECT_EQ(game::GameData::diamonds(), after);
    EXPECT_EQ(Room()->RewardsLeft().size(), 7u);
}

TEST_F(ChestRoomTest, AWatchedVideoRelightsTheKeysAFailedOneChangesNothing) {
    OpenRoom();
    for (std::size_t i = 0; i < 3; ++i)
        OpenChest(i);
    ASSERT_TRUE(VideoShown());

    sdk->script.rewardEarned = false;
    Tap(ButtonOf(Room()->rvButton.get()));
    EXPECT_EQ(sdk->rewardedVideos.back(), "ChestRoom");
    EXPECT_EQ(Keys()->LitKeys(), 0);
    EXPECT_TRUE(VideoShown()) << "closed early: the offer stays";
    Seconds(3.1f);
    EXPECT_TRUE(NoThanksShown()) << "and no-thanks follows after its delay";

    sdk->script.rewardEarned = true;
    Tap(ButtonOf(Room()->rvButton.get()));
    EXPECT_EQ(Keys()->LitKeys(), 3);
    EXPECT_FALSE(VideoShown());
    EXPECT_FALSE(NoThanksShown());
    OpenChest(3);
    EXPECT_TRUE(ChestAt(3)->IsRevealed()) << "the player goes on";
    EXPECT_EQ(closed, 0);
}

TEST_F(ChestRoomTest, TheLastChestClosesTheRoomOneSecondLaterWithEveryRewardPaidOnce) {
    OpenRoom();
    const std::vector<game::RewardInfo> list = Room()->RewardsLeft();
    ASSERT_EQ(list.size(), 10u) << "the ordinary rewards and the best one";
    EXPECT_EQ(std::count_if(list.begin(), list.end(),
                            [](const game::RewardInfo& r) { return r.Amount == 250; }),
              1);
    const int diamonds = game::GameData::diamonds();
    for (std::size_t i = 0; i < 9; ++i) {
        if (Keys()->LitKeys() == 0) {
            sdk->script.rewardEarned = true;
            Tap(ButtonOf(Room()->rvButton.get()));
        }
        OpenChest(i);
    }
    int expected = 0;
    for (std::size_t i = 0; i < 9; ++i)
        expected += list[i].Amount;
    EXPECT_EQ(game::GameData::diamonds(), diamonds + expected) << "the list in order, once each";
    EXPECT_EQ(Room()->RewardsLeft().size(), 1u);
    EXPECT_FALSE(VideoShown()) << "no chest left: no offer";
    Seconds(0.3f);
    EXPECT_TRUE(Room()->IsShown());
    EXPECT_EQ(closed, 0);
    Seconds(0.7f);
    EXPECT_FALSE(Room()->IsShown());
    EXPECT_EQ(closed, 1);
    Seconds(2.0f);
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace meta_test
