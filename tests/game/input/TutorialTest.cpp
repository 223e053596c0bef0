/*
 * Checks the hand that shows a new player how to draw: it starts hidden, slides over the pool in a
 * loop once shown, and hides again on request.
 */
#include <gtest/gtest.h>

#include "tests/support/InputFixture.h"

namespace input_test {
namespace {

using game::Tutorial;

class TutorialTest : public InputFixture {
  protected:
    void SetUp() override {
        game::RegisterInputTemplates();
        platform::Instantiate(game::TUTORIAL_TEMPLATE);
    }
};

TEST_F(TutorialTest, TheHandSlidesAcrossThePoolAgainAndAgainUntilHidden) {
    Tutorial* tutorial = Tutorial::Instance.get();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_FALSE(tutorial->gameObject()->activeSelf()) << "hidden when created";
    // Hiding what is already hidden must change nothing.
    Tutorial::Hide();
    EXPECT_FALSE(tutorial->gameObject()->activeSelf());

    Tutorial::Show();
    EXPECT_TRUE(tutorial->isActive);
    platform::Transform* hand = tutorial->gesture->transform();
    EXPECT_EQ(hand->localPosition(), glm::vec3(-8.89f, 5.75f, -4.26f));
    Frames(60);
    // From x -8.89 to 10 in two seconds, so 60 frames bring it to about 0.56.
    EXPECT_NEAR(hand->localPosition().x, (-8.89f + 10.0f) * 0.5f, 0.2f)
        << "halfway after one second, linear";
    // 121 frames are just past one round, so the hand is back near its start.
    Frames(61);
    EXPECT_LT(hand->localPosition().x, -8.89f + 1.0f) << "and round again";

    Tutorial::Hide();
    EXPECT_FALSE(tutorial->isActive);
    EXPECT_FALSE(tutorial->gameObject()->activeSelf());
}

}  // namespace
}  // namespace input_test
