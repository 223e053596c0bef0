/*
 * Tests the static PlayerPrefs facade over one shared SettingsStore: where its file lies, when
 * writes become visible outside, and how a reset empties it. Since that store outlives a single
 * test, each test ends with a reset.
 */
#include "platform/storage/PlayerPrefs.h"

#include <gtest/gtest.h>

#include "platform/base/Application.h"
#include "tests/support/StorageTestSupport.h"

namespace {

using platform::PlayerPrefs;
using platform::SettingsStore;

class PlayerPrefsTest : public ::testing::Test {
  protected:
    // Runs before dir_ is destroyed, so the facade has left the scratch file by then.
    void TearDown() override { PlayerPrefs::ResetForTests(); }

    storage_test::ScratchDir dir_;
};

TEST_F(PlayerPrefsTest, DefaultFileIsInTheDataFolder) {
    const std::filesystem::path previous = platform::Application::DataDir();
    platform::Application::SetDataDir(dir_.Path());
    EXPECT_EQ(PlayerPrefs::DefaultFile(), dir_ / "settings.db");
    const auto result = PlayerPrefs::Open();
    // The data folder is process-wide and is put back right after opening; the store keeps the
    // file it opened, as the last check shows.
    platform::Application::SetDataDir(previous);
    EXPECT_TRUE(result.IsPersistent()) << result.detail;
    EXPECT_EQ(PlayerPrefs::Store().File(), dir_ / "settings.db");
}

TEST_F(PlayerPrefsTest, FacadeWritesReachTheFileOnlyOnSave) {
    const auto file = dir_ / "settings.db";
    PlayerPrefs::ResetForTests(file);
    SettingsStore observer;
    // A second store on the same file sees only what was saved, and later reads new values without
    // reopening.
    observer.Open(file);

    PlayerPrefs::SetInt("level", 12);
    PlayerPrefs::SetFloat("Sound", 0.25f);
    PlayerPrefs::SetString("skinsUnlocked", "{\"ToWrap\":[0,2]}");
    EXPECT_EQ(PlayerPrefs::GetInt("level", 1), 12);
    EXPECT_TRUE(PlayerPrefs::HasKey("Sound"));
    EXPECT_FALSE(observer.HasKey("level"));

    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(observer.GetInt("level", 1), 12);
    // 0.25 is exact in binary, so plain equality works.
    EXPECT_EQ(observer.GetFloat("Sound", 1.0f), 0.25f);
    EXPECT_EQ(observer.GetString("skinsUnlocked", ""), "{\"ToWrap\":[0,2]}");

    PlayerPrefs::DeleteKey("Sound");
    PlayerPrefs::Save();
    EXPECT_FALSE(observer.HasKey("Sound"));
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    EXPECT_FALSE(observer.HasKey("level"));
}

TEST_F(PlayerPrefsTest, ResetForTestsStartsFromAnEmptyMemoryStore) {
    PlayerPrefs::ResetForTests();
    PlayerPrefs::SetInt("level", 5);
    PlayerPrefs::Save();
    // Even a saved value must vanish, because the store is only in memory.
    PlayerPrefs::ResetForTests();
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    EXPECT_FALSE(PlayerPrefs::Store().IsPersistent());
}

}  // namespace
