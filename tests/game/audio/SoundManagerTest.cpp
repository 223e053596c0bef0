/*
 * Checks that the sound manager starts the right clips, obeys the saved sound and music switches,
 * and limits repeats with time locks. A test calls a static play function and then reads the
 * platform's record of started plays, so what was audible is judged from that record. The fixture
 * registers the manager's template, because the tests obtain the manager through Instance() and do
 * not build it themselves. The engine supplies the clock on which locks run out, so a test moves
 * it forward between two plays.
 */
#include "game/audio/SoundManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scenes/CoreTemplates.h"
#include "platform/audio/Audio.h"
#include "platform/scene/Scene.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/CoreTestSupport.h"

namespace {

using game::SoundManager;
using platform::Audio;
using platform::PlayKind;

class SoundManagerTest : public ::testing::Test {
  protected:
    SoundManagerTest() { game::RegisterSoundManagerTemplate(); }

    /// One-shot plays since the last call.
    std::vector<std::string> TakeOneShots() {
        std::vector<std::string> names;
        for (const auto& r : Audio::PlayedForTests())
            if (r.kind == PlayKind::OneShot)
                names.push_back(r.clipName);
        // Emptying the record makes the next count start from here. The names were copied out of
        // it beforehand.
        Audio::ResetForTests();
        return names;
    }

    // Members are built in this order and destroyed in reverse, so the engine lives wholly inside
    // the clean state. The constructor body registers the template after both exist.
    core_test::CleanGameState clean_;
    platform::Engine engine_;
};

TEST_F(SoundManagerTest, MadeOnceFromItsTemplateWithEveryClip) {
    SoundManager* sm = SoundManager::Instance();
    ASSERT_NE(sm, nullptr);
    EXPECT_EQ(SoundManager::Instance(), sm);
    EXPECT_TRUE(sm->gameObject()->survivesSceneLoad());
    for (const auto& clip : {sm->click, sm->whoosh, sm->gameLose, sm->gameWin, sm->hitFence,
                             sm->splash, sm->fenceHighlight, sm->star, sm->musicSource.clip})
        EXPECT_TRUE(clip && clip->frames() > 0);
    // Each set needs at least two clips; the test of the set lock plays ballsPop.clips[1] and
    // depends on it.
    for (const auto* set : {&sm->ballsPop, &sm->ballBonus, &sm->slice})
        EXPECT_GT(set->size(), 1u);
    EXPECT_TRUE(sm->musicSource.loop);
}

TEST_F(SoundManagerTest, SwitchesAreSavedAndReadAtCreation) {
    EXPECT_TRUE(SoundManager::IsSoundEnabled()) << "first start: both on";
    EXPECT_TRUE(SoundManager::IsMusicEnabled());
    SoundManager::Instance()->hasSound(false);
    SoundManager::Instance()->hasMusic(false);
    clean_.Restart();
    // The fallback passed here is 1, so a 0 can only come from a stored value.
    EXPECT_EQ(platform::PlayerPrefs::GetInt("Sound", 1), 0);
    EXPECT_EQ(platform::PlayerPrefs::GetInt("Music", 1), 0);

    // With the old manager gone, the switches must come from the saved values and not from its
    // fields.
    platform::DestroyImmediate(SoundManager::Instance()->gameObject());
    EXPECT_FALSE(SoundManager::IsSoundEnabled());
    EXPECT_FALSE(SoundManager::IsMusicEnabled());
}

TEST_F(SoundManagerTest, EffectsFollowTheSoundSwitch) {
    SoundManager* sm = SoundManager::Instance();
    SoundManager::PlayOneShot(sm->click);
    SoundManager::PlayOneShot(sm->gameLose, 0.15f);
    SoundManager::PlayOneShot(sm->slice);
    // An assertion, because the next checks index the second and third plays.
    ASSERT_EQ(Audio::PlayedForTests().size(), 3u);
    EXPECT_FLOAT_EQ(Audio::PlayedForTests()[1].volume, 0.15f);
    // rfind with position 0 matches only at the start of the name, so whichever clip of the set
    // was picked passes.
    EXPECT_EQ(Audio::PlayedForTests()[2].clipName.rfind("Slice", 0), 0u);
    Audio::ResetForTests();

    sm->hasSound(false);
    SoundManager::PlayOneShot(sm->click);
    SoundManager::PlayOneShot(sm->ballBonus);
    EXPECT_TRUE(Audio::PlayedForTests().empty());
}

TEST_F(SoundManagerTest, ALockedClipStartsAtMostOncePerLockTime) {
    SoundManager* sm = SoundManager::Instance();
    const auto pop = sm->ballsPop.clips[0];
    SoundManager::PlayOneShotTimeLock(pop, 0.05f, 0.75f);
    engine_.Step(0.03f);
    // Only 0.03 s of the 0.05 s lock have gone by, so this play is dropped and one remains.
    SoundManager::PlayOneShotTimeLock(pop, 0.05f, 0.75f);
    EXPECT_EQ(TakeOneShots().size(), 1u);

    SoundManager::PlayOneShot(pop);  // the plain form ignores locks
    EXPECT_EQ(TakeOneShots().size(), 1u);

    engine_.Step(0.03f);  // 0.06 s after the first play
    // The lock still counts from the first play. Had the dropped or the plain play at 0.03 s
    // renewed it, it would last until 0.08 s and this call would be silent.
    SoundManager::PlayOneShotTimeLock(pop, 0.05f);
    EXPECT_EQ(TakeOneShots().size(), 1u);
}

TEST_F(SoundManagerTest, ASetIsLockedAsAWhole) {
    SoundManager* sm = SoundManager::Instance();
    SoundManager::PlayOneShotTimeLock(sm->ballsPop, 0.05f);
    for (int i = 0; i < 5; ++i)
        SoundManager::PlayOneShotTimeLock(sm->ballsPop, 0.05f);
    SoundManager::PlayOneShotTimeLock(sm->ballsPop.clips[1], 0.05f);  // its own lock
    // Six calls for the set give one play, and the single clip gives the second, even if the set
    // happened to pick that same clip.
    EXPECT_EQ(TakeOneShots().size(), 2u);
    EXPECT_TRUE(sm->IsLocked(SoundManager::LockKey(sm->ballsPop)));
}

TEST_F(SoundManagerTest, WithSoundOffALockedPlayNeitherSoundsNorLocks) {
    SoundManager* sm = SoundManager::Instance();
    sm->hasSound(false);
    SoundManager::PlayOneShotTimeLock(sm->star, 1.0f);
    // No time passes before the sound is switched on again, so a lock taken by the muted call
    // would swallow the next play.
    EXPECT_FALSE(sm->IsLocked(SoundManager::LockKey(sm->star)));
    sm->hasSound(true);
    SoundManager::PlayOneShotTimeLock(sm->star, 1.0f);
    EXPECT_EQ(TakeOneShots().size(), 1u);
}

TEST_F(SoundManagerTest, LocksHoldWhileTimeIsStopped) {
    SoundManager* sm = SoundManager::Instance();
    const int key = SoundManager::LockKey(sm->splash);
    SoundManager::PlayOneShotTimeLock(sm->splash, 0.05f);
    platform::Time::SetTimeScale(0.0f);
    engine_.RunSeconds(2.0f);
    EXPECT_TRUE(sm->IsLocked(key)) << "the lock runs on scaled time";
    SoundManager::PlayOneShotTimeLock(sm->splash, 0.05f);
    EXPECT_EQ(TakeOneShots().size(), 1u);
    platform::Time::SetTimeScale(1.0f);
    // The four frames must add up to at least 0.05 s of scaled time for the lock to run out.
    engine_.RunFrames(4);
    EXPECT_FALSE(sm->IsLocked(key));
}

TEST_F(SoundManagerTest, MusicFollowsTheMusicSwitch) {
    SoundManager* sm = SoundManager::Instance();
    sm->hasMusic(false);
    SoundManager::PlayBackgroundMusic();
    EXPECT_TRUE(Audio::PlayedForTests().empty());
    sm->hasMusic(true);
    SoundManager::PlayBackgroundMusic();
    // Exactly one record: switching the music on and asking for it start it once between them.
    ASSERT_EQ(Audio::PlayedForTests().size(), 1u);
    EXPECT_EQ(Audio::PlayedForTests()[0].kind, PlayKind::Music);
    EXPECT_EQ(Audio::PlayedForTests()[0].clipId, sm->musicSource.clip->id());
}

}  // namespace
