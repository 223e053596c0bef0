/*
 * Reads every outline in the Levels asset folder and checks that it can be played as a pool: a
 * simple clockwise polygon with room around the origin, inside the view and of a reasonable area.
 * ShippedLevels lists the files by the level number in their names, and the generator's own loader
 * then reads each one, so the loader is tested along with the data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "game/level/PolygonGenerator.h"
#include "platform/geometry/Polygon.h"
#include "platform/scene/Resources.h"
#include "tests/support/StorageTestSupport.h"

namespace game {
namespace {

using platform::Polygon;

std::vector<int> ShippedLevels() {
    std::vector<int> levels;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(DRAINFALL_ASSET_DIR) / "Levels")) {
        const std::string name = entry.path().filename().string();
        int level = 0;
        // from_chars stops at the first character that is no digit, so the end pointer is compared
        // as well: a name such as 12a would otherwise pass as 12.
        auto [ptr, ec] = std::from_chars(name.data(), name.data() + name.size(), level);
        EXPECT_TRUE(ec == std::errc() && ptr == name.data() + name.size())
            << "assets/Levels/" << name << " is not named by a level number";
        levels.push_back(level);
    }
    // Directory order is not specified; sorting makes the report run in level order.
    std::sort(levels.begin(), levels.end());
    return levels;
}

float DistanceToBorder(const std::vector<glm::vec2>& corners, glm::vec2 p) {
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // The remainder joins the last corner back to the first.
        glm::vec2 a = corners[i], b = corners[(i + 1) % corners.size()];
        best = std::min(best, glm::distance(p, Polygon::NearestPointOnSegment(a, b, p)));
    }
    return best;
}

// Every shipped outline must read, be a simple polygon around the origin with room for a fish
// there, fit the view that the generated outlines fill, and be a pool of a sensible size.
TEST(HandMadeLevelsTest, EveryShippedOutlineIsAPlayablePool) {
    platform::Resources::SetAssetRoot(DRAINFALL_ASSET_DIR);
    storage_test::WarningRecorder warnings;
    const std::vector<int> levels = ShippedLevels();
    EXPECT_GE(levels.size(), 20u);
    for (int level : levels) {
        SCOPED_TRACE("Levels/" + std::to_string(level));
        EXPECT_GE(level, 3) << "levels 1 and 2 never read a file";
        auto corners = PolygonGenerator::LoadDataFromLocal(level);
        // Stops here when the outline cannot be read, as the checks below dereference it.
        ASSERT_TRUE(corners);
        EXPECT_TRUE(Polygon::IsSimple(*corners));
        EXPECT_TRUE(Polygon::Contains(*corners, {0, 0}));
        EXPECT_GE(DistanceToBorder(*corners, {0, 0}), 2.0f);
        EXPECT_LT(Polygon::SignedArea(*corners), 0.0f) << "clockwise, like generated outlines";
        for (std::size_t i = 0; i < corners->size(); ++i) {
            glm::vec2 c = (*corners)[i];
            EXPECT_TRUE(c.x >= -12.5f && c.x <= 12.5f && c.y >= -16.5f && c.y <= 18.0f)
                << "corner " << i << " (" << c.x << ", " << c.y << ") out of view";
            EXPECT_GE(glm::distance(c, (*corners)[(i + 1) % corners->size()]), 1.5f)
                << "fence " << i << " too short";
        }
        const float area = Polygon::Area(*corners);
        const float measure = PolygonGenerator::CalculateArea(*corners);
        EXPECT_GE(area, 300.0f);
        EXPECT_LE(area, 24.0f * 34.5f);
        // The generator's measure may exceed the true area by up to 30 percent but may not fall
        // below it; the factor 0.9999 only absorbs rounding.
        EXPECT_GE(measure, area * 0.9999f);
        EXPECT_LE(measure, area * 1.3f) << "progress would count far more than the pool";
    }
    EXPECT_TRUE(warnings.lines.empty());
}

}  // namespace
}  // namespace game
