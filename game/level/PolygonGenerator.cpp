/*
 * Produces the corners of a pool's outline, trying its sources in turn: a level file, a fixed
 * outline, then a random polygon. Generate asks LoadDataFromLocal, which passes the text to
 * ParseLevelText; an empty result there means the next source, not an error for the caller.
 * RandomPolygon sorts its corners with ClockwiseComparer before CalculateArea measures them, since
 * the measure depends on the order of the list. File and random corners are 2D until ToOutline
 * lifts them into (x, 0, y).
 */
#include "game/level/PolygonGenerator.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "game/core/GameData.h"
#include "game/core/RemoteConfigLoader.h"
#include "platform/base/Log.h"
#include "platform/base/Mathf.h"
#include "platform/base/Random.h"
#include "platform/geometry/Polygon.h"
#include "platform/scene/Resources.h"

namespace game {
namespace {

constexpr std::string_view REPEAT_PREFIX = "REPEAT ";
constexpr std::string_view WHITESPACE = " \t\r\v\f";

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(WHITESPACE);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(WHITESPACE) - first + 1);
}

// A number as the invariant culture writes it: optional sign, digits with "." as the decimal
// mark, optional exponent, surrounding white space allowed. Nothing for anything else,
// including infinities, NaN and values beyond float range.
std::optional<float> ParseNumber(std::string_view field) {
    std::string text(Trim(field));
    // Both decimal marks become ".": "10,25" reads as 10.25, while "1,000.5" turns into "1.000.5"
    // and fails because characters are left over.
    std::replace(text.begin(), text.end(), ',', '.');
    const char* begin = text.data();
    const char* end = begin + text.size();
    // std::from_chars accepts no leading plus, so it is stepped over, but only before a digit or a
    // point; "+-5" keeps it and is refused below.
    if (begin != end && *begin == '+' && end - begin > 1 &&
        (std::isdigit(static_cast<unsigned char>(begin[1])) || begin[1] == '.'))
        ++begin;
    if (begin == end ||
        !(std::isdigit(static_cast<unsigned char>(*begin)) || *begin == '.' || *begin == '-'))
        return std::nullopt;  // keeps out "inf", "nan" and white space inside the field
    float value = 0.0f;
    auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    // The first-character test lets "-inf" through, and isfinite stops it here; ptr != end refuses
    // trailing text such as "12abc".
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::vector<std::string_view> Split(std::string_view s, char separator) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start <= s.size()) {
        std::size_t at = s.find(separator, start);
        if (at == std::string_view::npos)
            at = s.size();
        // Empty fields are dropped, so "5;;7" yields the two fields "5" and "7". The views point
        // into s and must not outlive its text.
        if (at > start)
            out.push_back(s.substr(start, at - start));
        start = at + 1;
    }
    return out;
}

std::vector<glm::vec3> ToOutline(const std::vector<glm::vec2>& corners) {
    std::vector<glm::vec3> out;
    out.reserve(corners.size());
    for (glm::vec2 c : corners)
        out.push_back({c.x, 0.0f, c.y});
    return out;
}

}  // namespace

int ClockwiseComparer::IsClockwise(glm::vec2 first, glm::vec2 second, glm::vec2 origin) {
    const glm::vec2 d = first - second;
    if (glm::dot(d, d) < 9.9999994e-11f)
        return 0;
    const glm::vec2 a = first - origin, b = second - origin;
    // With x passed first, the angle is 0 along +y and grows clockwise: (-5, 0) gives -90 degrees,
    // (0, 5) gives 0, (5, 0) gives 90 and (0, -5) gives 180, which is also their sorted order
    // about (0, 0).
    const float angleA = std::atan2(a.x, a.y), angleB = std::atan2(b.x, b.y);
    if (angleA < angleB)
        return -1;
    if (angleA > angleB)
        return 1;
    return glm::dot(a, a) < glm::dot(b, b) ? -1 : 1;
}

// Unlike ClockwiseComparer, the order starts at +y and ignores distance: about (0, 0), the point
// (-5, 0) has bearing 270 and comes after (5, 0) at 90.
int PolygonGenerator::IsClockwise(glm::vec2 first, glm::vec2 second, glm::vec2 origin) {
    auto bearing = [origin](glm::vec2 p) {
        float degrees = std::atan2(p.x - origin.x, p.y - origin.y) * 57.29578f;
        return degrees < 0.0f ? degrees + 360.0f : degrees;
    };
    const float a = bearing(first), b = bearing(second);
    return a < b ? -1 : (a > b ? 1 : 0);
}

float PolygonGenerator::CalculateArea(std::span<const glm::vec2> points) {
    const std::size_t n = points.size();
    float sum = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        // Each corner pairs with the one before it, the first with the last. The unit square from
        // (1, 1) to (2, 2) gives 0.5 * (1 + 2 + 2 + 1) = 3 instead of 1, because (0, 0) lies
        // outside it.
        const glm::vec2 p = points[i], q = points[i == 0 ? n - 1 : i - 1];
        sum += std::fabs(p.x * q.y - p.y * q.x);
    }
    return sum * 0.5f;
}

std::vector<glm::vec2> PolygonGenerator::RandomPolygon() {
    using platform::Random;
    for (;;) {
        const int n = Random::Range(MIN_CORNERS, MAX_CORNERS_EXCLUSIVE);
        std::vector<glm::vec2> points;
        points.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            glm::vec2 p;
            bool tooClose = true;
            while (tooClose) {
                // Clamped rather than drawn from the narrower range: many corners land on the
                // edges of the range, which gives the pools their straight sides.
                p.x = platform::Mathf::Clamp(Random::Range(-16.0f, 16.0f), -12.0f, 12.0f);
                // Of the 40 units drawn from, 4 lie above 18 and 1.5 below -16.5, so about 10% of
                // the draws land on the top edge and 4% on the bottom one.
                p.y = platform::Mathf::Clamp(Random::Range(-18.0f, 22.0f), -16.5f, 18.0f);
                tooClose = std::any_of(points.begin(), points.end(), [p](glm::vec2 q) {
                    return glm::distance(p, q) < MIN_CORNER_DISTANCE;
                });
            }
            points.push_back(p);
        }
        std::sort(points.begin(), points.end(), ClockwiseComparer({0.0f, 0.0f}));
        // The corner range covers 24 * 34.5 = 828 square units, so the measure must exceed roughly
        // 54% of that; a failure starts over with a new corner count.
        if (CalculateArea(points) > MIN_AREA)
            return points;
    }
}

std::vector<glm::vec3> PolygonGenerator::Generate(int /*index*/) {
    return Generate(GameData::level, GameData::segmentsPassed,
                    RemoteConfigLoader::ABTestConfig.HandMadeLevelsEnabled);
}

std::vector<glm::vec3> PolygonGenerator::Generate(int level, int segmentsPassed,
                                                  bool handMadeLevelsEnabled) {
    // The file applies only while no segment has been passed; the fixed outlines of levels 3 and 4
    // below have no such limit.
    if (handMadeLevelsEnabled && segmentsPassed == 0) {
        if (auto corners = LoadDataFromLocal(level))
            return ToOutline(*corners);
    }
    if (level == 3)
        return {{0, 0, -16}, {-12.27267f, 0, -0.6429691f}, {0, 0, 16}, {12.0634f, 0, -0.5087023f}};
    // The fifth corner lies inside the shape of the other four, so this outline is concave and its
    // list order must be kept.
    if (level == 4)
        return {{12.87515f, 0, -11.018f},
                {-12.85567f, 0, -10.97035f},
                {-10.81549f, 0, 15.93133f},
                {10.86427f, 0, 15.93299f},
                {-3.594248f, 0, 1.573427f}};
    return ToOutline(RandomPolygon());
}

std::optional<std::vector<glm::vec2>> PolygonGenerator::LoadDataFromLocal(int currentLevel) {
    const std::string path = "Levels/" + std::to_string(currentLevel);
    std::optional<std::string> text = platform::Resources::LoadText(path);
    if (!text)
        return std::nullopt;
    return ParseLevelText(*text, path);
}

std::optional<std::vector<glm::vec2>> PolygonGenerator::ParseLevelText(std::string_view text,
                                                                       std::string_view source) {
    std::vector<glm::vec2> corners;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (Trim(line).empty())
            continue;  // blank lines (also "\r" alone in a file with Windows line ends)
        // REPEAT lines count towards the limit, blank ones do not.
        if (corners.size() >= static_cast<std::size_t>(MAX_LEVEL_FILE_CORNERS)) {
            platform::Log::WarningF(
                "{}, line {}: more than {} corners, more than a pool may have; the level file is "
                "ignored",
                source, lineNumber, MAX_LEVEL_FILE_CORNERS);
            return std::nullopt;
        }
        // The untrimmed line is tested, so an indented REPEAT falls through to the number check
        // and is refused.
        if (line.starts_with(REPEAT_PREFIX)) {
            corners.push_back({0.0f, 0.0f});
            continue;
        }
        const std::vector<std::string_view> fields = Split(line, ';');
        std::optional<float> x, y;
        if (fields.size() >= 2) {
            x = ParseNumber(fields[0]);
            y = ParseNumber(fields[1]);
        }
        if (!x || !y) {
            platform::Log::WarningF(
                "{}, line {}: expected two numbers as x;y, found \"{}\"; the level file is "
                "ignored",
                source, lineNumber, platform::Log::Excerpt(Trim(line)));
            return std::nullopt;
        }
        corners.push_back({*x, *y});
    }

    // Used only for counting: repeated corners stay in the returned list.
    std::vector<glm::vec2> distinct;
    for (glm::vec2 c : corners)
        if (std::find(distinct.begin(), distinct.end(), c) == distinct.end())
            distinct.push_back(c);
    if (distinct.size() < 3) {
        platform::Log::WarningF(
            "{}: {} distinct corners, a pool needs at least 3; the level file is ignored", source,
            distinct.size());
        return std::nullopt;
    }
    // Corners far out of any pool's range can make the area overflow: no measurable area.
    const float area = platform::Polygon::Area(corners);
    // Written as a negated test so that NaN is refused along with zero and infinity.
    if (!(area > 0.0f && std::isfinite(area))) {
        platform::Log::WarningF("{}: the corners enclose no area; the level file is ignored",
                                source);
        return std::nullopt;
    }
    if (area < MIN_LEVEL_FILE_AREA) {
        platform::Log::WarningF(
            "{}: the corners enclose {:.3g} square units, too small to play (at least {}); the "
            "level file is ignored",
            source, area, MIN_LEVEL_FILE_AREA);
        return std::nullopt;
    }
    return corners;
}

}  // namespace game
