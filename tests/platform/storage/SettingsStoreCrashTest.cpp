// A writer process killed at random moments: every Save() it finished must survive, whole.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>

#include "platform/storage/SettingsStore.h"
#include "tests/support/StorageTestSupport.h"

namespace {

using platform::SettingsStore;
using platform::StoreOpenStatus;

constexpr int KEYS_PER_SAVE = 20;

// Child process: each generation writes the same number into every key of a batch, plus one
// key of its own, saves, and only then reports the generation on the pipe.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& file, int reportFd) {
    SettingsStore store;
    if (!store.Open(file).IsPersistent())
        _exit(3);
    for (std::int32_t generation = store.GetInt("generation", -1) + 1;; ++generation) {
        const std::string text = std::to_string(generation);
        for (int k = 0; k < KEYS_PER_SAVE; ++k) {
            const std::string key = std::to_string(k);
            store.SetInt("int" + key, generation);
            store.SetFloat("float" + key, static_cast<float>(generation) + 0.5f);
            store.SetString("text" + key, text);
        }
        store.SetInt("own" + text, generation);
        store.SetInt("generation", generation);
        if (!store.Save())
            _exit(2);
        if (write(reportFd, &generation, sizeof generation) != sizeof generation)
            _exit(4);
    }
}

// Reads one generation number from the pipe; false at end of the pipe.
bool ReadReport(int fd, std::int32_t& generation) {
    return read(fd, &generation, sizeof generation) == sizeof generation;
}

TEST(SettingsStoreCrashTest, KilledWriterNeverLosesOrTearsACompletedSave) {
    storage_test::ScratchDir dir;
    storage_test::WarningRecorder warnings;
    const std::filesystem::path file = dir / "settings.db";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(0, 25);

    std::int32_t lastReported = -1;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteUntilKilled(file, fds[1]);
        }
        close(fds[1]);

        // Kill only once the child is inside its save loop, at a random point of it.
        std::int32_t generation = -1;
        const bool started = ReadReport(fds[0], generation);
        if (started) {
            lastReported = generation;
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        while (ReadReport(fds[0], generation))
            lastReported = generation;
        close(fds[0]);
        ASSERT_TRUE(started) << "writer exited early, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status));

        SettingsStore store;
        const auto opened = store.Open(file);
        ASSERT_EQ(opened.status, StoreOpenStatus::Opened) << opened.detail;
        const std::int32_t saved = store.GetInt("generation", -1);
        // The kill may land after a commit but before its report: one more is fine.
        ASSERT_GE(saved, lastReported);
        ASSERT_LE(saved, lastReported + 1);
        for (int k = 0; k < KEYS_PER_SAVE; ++k) {
            const std::string key = std::to_string(k);
            EXPECT_EQ(store.GetInt("int" + key, -1), saved) << key;
            EXPECT_EQ(store.GetFloat("float" + key, -1.0f), static_cast<float>(saved) + 0.5f);
            EXPECT_EQ(store.GetString("text" + key, ""), std::to_string(saved));
        }
        for (std::int32_t g = 0; g <= saved; ++g) {
            ASSERT_EQ(store.GetInt("own" + std::to_string(g), -1), g);
        }
        ASSERT_FALSE(store.HasKey("own" + std::to_string(saved + 1)));
        lastReported = saved;
    }
    EXPECT_TRUE(warnings.lines.empty());
}

}  // namespace
