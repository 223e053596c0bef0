#pragma once
// The outline of one pool: its corners in fence order. An outline comes from a hand-made level
// file ("Levels/N" among the text assets), from the fixed outlines of levels 3 and 4, or from a
// random polygon drawn from the shared generator (seeded per level, so a level's first pool is
// the same on every play). Corners are (x, y) on the pool plane, handed over as (x, 0, y).
//
// A level file holds one corner per line, "x;y", with "." or "," as the decimal mark
// ("-10.5;12", "10,25;-3"); fields after the second are ignored. A line beginning "REPEAT "
// stands for the corner (0, 0). A file with a line that holds no two numbers, with fewer than
// three distinct corners or more than MAX_LEVEL_FILE_CORNERS corners, or whose corners enclose
// less than MIN_LEVEL_FILE_AREA (or an area too large to measure in floats), is treated as
// missing: one warning names the file (and the line, with a short excerpt of it), and the
// outline comes from the next source. The hand-made levels have up to 28 corners and enclose
// 350 to 720 square units.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace game {

/// Orders points clockwise around an origin (x to the right, y upwards), starting just past
/// the -y direction and going through -x, +y and +x; at equal bearings the nearer point first.
class ClockwiseComparer {
  public:
    explicit ClockwiseComparer(glm::vec2 origin) : m_Origin(origin) {}

    glm::vec2 origin() const { return m_Origin; }
    void origin(glm::vec2 value) { m_Origin = value; }

    /// -1 when `first` comes before `second`, 1 when after, 0 for the same point.
    int Compare(glm::vec2 first, glm::vec2 second) const {
        return IsClockwise(first, second, m_Origin);
    }
    /// For std::sort.
    bool operator()(glm::vec2 first, glm::vec2 second) const { return Compare(first, second) < 0; }

    /// Compares the angles atan2(dx, dy) of the two points seen from `origin`, in (-pi, pi];
    /// points closer than 0.00001 compare equal.
    static int IsClockwise(glm::vec2 first, glm::vec2 second, glm::vec2 origin);

  private:
    glm::vec2 m_Origin;
};

class PolygonGenerator final {
  public:
    PolygonGenerator() = delete;

    static constexpr int MIN_CORNERS = 4;
    static constexpr int MAX_CORNERS_EXCLUSIVE = 10;
    /// A random outline is drawn again until its area measure exceeds this (units squared).
    static constexpr float MIN_AREA = 450.0f;
    /// A level file with more corners than this is refused (building a pool costs about the
    /// square of its corners, so a file of many thousands would stall the game).
    static constexpr int MAX_LEVEL_FILE_CORNERS = 256;
    /// A level file whose corners enclose less than this (units squared) is refused: no pool
    /// that small can be cut down to pass it.
    static constexpr float MIN_LEVEL_FILE_AREA = 50.0f;
    /// Corners of one random outline are at least this far apart (units).
    static constexpr float MIN_CORNER_DISTANCE = 1.0f;

    /// The outline of the current pool, from GameData.level, GameData.segmentsPassed and the
    /// switch HandMadeLevelsEnabled. `index` is unused and kept for the builder's call.
    static std::vector<glm::vec3> Generate(int index = 0);
    /// The same from explicit inputs. Draws from the shared random generator.
    static std::vector<glm::vec3> Generate(int level, int segmentsPassed,
                                           bool handMadeLevelsEnabled);

    /// The corners of the text asset "Levels/<currentLevel>", or nothing when the level has no
    /// readable file (see the header comment for what counts as unreadable).
    static std::optional<std::vector<glm::vec2>> LoadDataFromLocal(int currentLevel);
    /// Reads level file text; `source` names the file in the warning of an unreadable one.
    static std::optional<std::vector<glm::vec2>> ParseLevelText(std::string_view text,
                                                                std::string_view source);

    /// The area measure: half the sum over the sides of |x_i * y_(i-1) - y_i * x_(i-1)|, the
    /// triangles each side forms with (0, 0). The true area when every corner is seen from the
    /// origin in turn around it; larger otherwise. 0 for no points.
    static float CalculateArea(std::span<const glm::vec2> points);

    /// Compares the compass bearings of two points seen from `origin`: atan2(dx, dy) in
    /// degrees, moved into [0, 360). -1, 0 or 1.
    static int IsClockwise(glm::vec2 first, glm::vec2 second, glm::vec2 origin);

    /// A random outline: 4 to 9 corners, x in [-12, 12], y in [-16.5, 18], sorted clockwise
    /// about (0, 0), with an area measure above MIN_AREA.
    static std::vector<glm::vec2> RandomPolygon();
};

}  // namespace game
