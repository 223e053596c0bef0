// Level outline files, damaged every way a hand or a tool can damage them: each one is either
// turned down with a warning that names it, or read as an outline a pool can be built on.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/level/PolygonGenerator.h"
#include "platform/geometry/Polygon.h"
#include "platform/scene/Resources.h"
#include "tests/support/Mutator.h"
#include "tests/support/StorageTestSupport.h"

namespace game {
namespace {

using Corners = std::vector<glm::vec2>;

constexpr int ITERATIONS = 4000;
// One case in this many also goes through the file loader.
constexpr int FILE_EVERY = 16;
constexpr int FUZZ_LEVEL = 900;

std::vector<std::string> HandMadeLevels() {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(DRAINFALL_ASSET_DIR) / "Levels")) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        out.push_back(text.str());
    }
    std::sort(out.begin(), out.end());  // directory order differs between machines
    return out;
}

class FuzzLevelFile : public ::testing::Test {
  protected:
    FuzzLevelFile() : savedRoot_(platform::Resources::AssetRoot()) {
        std::filesystem::create_directories(dir_.Path() / "Levels");
        platform::Resources::SetAssetRoot(dir_.Path());
    }
    ~FuzzLevelFile() override { platform::Resources::SetAssetRoot(savedRoot_); }

    // Checks one case; returns whether it was read.
    bool Check(const std::string& text, int iteration) {
        SCOPED_TRACE(::testing::Message() << "case " << iteration << ": \"" << text << "\"");
        warnings_.lines.clear();
        const std::optional<Corners> corners = PolygonGenerator::ParseLevelText(text, "Levels/x");
        if (!corners) {
            EXPECT_EQ(warnings_.lines.size(), 1u) << "a file turned down says so once";
            if (!warnings_.lines.empty()) {
                EXPECT_EQ(warnings_.lines[0].rfind("Levels/x", 0), 0u) << warnings_.lines[0];
            }
        } else {
            EXPECT_TRUE(warnings_.lines.empty());
            ExpectBuildable(*corners);
        }
        if (iteration % FILE_EVERY == 0) {
            std::ofstream(dir_.Path() / "Levels" / std::to_string(FUZZ_LEVEL), std::ios::binary)
                << text;
            EXPECT_EQ(PolygonGenerator::LoadDataFromLocal(FUZZ_LEVEL), corners);
        }
        return corners.has_value();
    }

    static void ExpectBuildable(const Corners& corners) {
        ASSERT_GE(corners.size(), 3u);
        for (glm::vec2 c : corners)
            ASSERT_TRUE(std::isfinite(c.x) && std::isfinite(c.y)) << c.x << ";" << c.y;
        Corners distinct;
        for (glm::vec2 c : corners)
            if (std::find(distinct.begin(), distinct.end(), c) == distinct.end())
                distinct.push_back(c);
        EXPECT_GE(distinct.size(), 3u);
        const float area = platform::Polygon::Area(corners);
        EXPECT_TRUE(std::isfinite(area) && area > 0.0f) << "area " << area;
    }

    storage_test::ScratchDir dir_;
    storage_test::WarningRecorder warnings_;

  private:
    std::filesystem::path savedRoot_;
};

TEST_F(FuzzLevelFile, MutatedHandMadeLevels) {
    const std::vector<std::string> seeds = HandMadeLevels();
    ASSERT_FALSE(seeds.empty());
    std::vector<std::string> tokens = fuzz::CommonTokens();
    tokens.insert(tokens.end(), {"REPEAT 2\n", "0;0\n", "-12;-16\n", "12;17", ";;", "1,5"});
    fuzz::Mutator mutator(0x1E7E1F11Eull, tokens);
    fuzz::CaseStream cases(mutator, seeds);
    int read = 0;
    for (int i = 0; i < ITERATIONS && !HasFailure(); ++i) {
        if (Check(cases.Next(), i)) {
            cases.Keep();
            ++read;
        }
    }
    // Both ways out are taken, or the fuzzing says little.
    EXPECT_GT(read, ITERATIONS / 20);
    EXPECT_LT(read, ITERATIONS - ITERATIONS / 20);
}

// Cases the fuzzing found, kept so they stay fixed: corners so far out that the outline's
// area overflows a float, which left a pool with an endless area (and a level that cannot be
// won) instead of falling back to the next outline.
TEST_F(FuzzLevelFile, OutlinesTooLargeToMeasureAreTurnedDown) {
    const std::string cases[] = {
        "99999999999999999999999999999991;-15\n-11;17\n11;17\n11;9999999",
        "3e38;3e38\n-3e38;3e38\n0;-3e38\n",
        "3e38;0\n-3e38;1e38\n0;-2e38\n3e38;3e38\n",
    };
    int i = 0;
    for (const std::string& text : cases)
        EXPECT_FALSE(Check(text, FILE_EVERY * i++));
}

}  // namespace
}  // namespace game
