/*
 * Checks how PolygonGenerator turns a level's text file of corners into an outline, and what it
 * does when the file can't be used. Each test writes files into a scratch asset folder and reads
 * them back through LoadDataFromLocal, which gives the (x, y) corners or nothing, or through
 * Generate, which gives (x, 0, y) points and can fall back to a fixed or random outline. A
 * recorder in the fixture shows whether a read logged a warning, so the case loops clear it before
 * each case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "game/level/PolygonGenerator.h"
#include "platform/base/Random.h"
#include "platform/scene/Resources.h"
#include "tests/support/StorageTestSupport.h"

namespace game {
namespace {

using Corners = std::vector<glm::vec2>;

// Level files in a scratch asset folder for the length of a test.
class LevelFileTest : public ::testing::Test {
  protected:
    // The old root is copied in the initializer list, before the body replaces it, so the
    // destructor has something to put back. The Levels folder must exist first, because opening a
    // file for writing doesn't create its parent folders.
    LevelFileTest() : saved_(platform::Resources::AssetRoot()) {
        std::filesystem::create_directories(dir_.Path() / "Levels");
        platform::Resources::SetAssetRoot(dir_.Path());
    }
    // Runs before the members are destroyed, so the asset root no longer points at the scratch
    // folder when dir_ goes away.
    ~LevelFileTest() override { platform::Resources::SetAssetRoot(saved_); }

    // Replaces any earlier file of that level, which lets a loop reuse one number. The stream is a
    // temporary and closes at the end of the statement, so the next read finds the whole text.
    // Binary mode keeps \r\n as written.
    void Write(int level, const std::string& text) {
        std::ofstream(dir_.Path() / "Levels" / std::to_string(level), std::ios::binary) << text;
    }

    storage_test::ScratchDir dir_;
    storage_test::WarningRecorder warnings;

  private:
    std::filesystem::path saved_;
};

const std::string kSquare = "-10;-10\n10;-10\n10;10\n-10;10\n";

// A level file of `n` corners around a circle of radius 15.
std::string Circle(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) {
        const double a = 6.283185307179586 * i / n;
        text += std::to_string(15 * std::cos(a)) + ";" + std::to_string(15 * std::sin(a)) + "\n";
    }
    return text;
}

TEST_F(LevelFileTest, RepeatLinesStayAsTheOrigin) {
    Write(7, "REPEAT 2\n" + kSquare);
    auto corners = PolygonGenerator::LoadDataFromLocal(7);
    ASSERT_TRUE(corners);
    EXPECT_EQ(*corners, (Corners{{0, 0}, {-10, -10}, {10, -10}, {10, 10}, {-10, 10}}));
    auto outline = PolygonGenerator::Generate(7, 0, true);
    ASSERT_EQ(outline.size(), 5u);
    EXPECT_EQ(outline[0], glm::vec3(0, 0, 0));
    EXPECT_EQ(outline[2], glm::vec3(10, 0, -10)) << "(x, y) handed over as (x, 0, y)";
    EXPECT_TRUE(warnings.lines.empty());
}

TEST_F(LevelFileTest, LineFormats) {
    struct Case {
        const char* line;
        bool readable;
        glm::vec2 corner;
    };
    // Either a comma or a point works as the decimal mark, but not both in one number. Spaces
    // around a number, a leading plus, an exponent, an empty field and a third field are accepted.
    // The 1e99 line fails because the value is beyond the range of a float.
    const Case cases[] = {
        {"3,5;-2,25", true, {3.5f, -2.25f}},
        {"-10.5;12", true, {-10.5f, 12}},
        {"10,25;-3", true, {10.25f, -3}},
        {" 1.5 ; 2\r", true, {1.5f, 2}},
        {"+1;.5", true, {1, 0.5f}},
        {"1e1;-2E-1", true, {10, -0.2f}},
        {"1;2;extra", true, {1, 2}},
        {"1;;2", true, {1, 2}},
        {"abc", false, {}},
        {"1", false, {}},
        {"1;x", false, {}},
        {"1;2x", false, {}},
        {"1.2.3;4", false, {}},
        {"1,000.5;2", false, {}},
        {"nan;1", false, {}},
        {"inf;1", false, {}},
        {"1e99;0", false, {}},
        {"1 2;3", false, {}},
        {"REPEAT", false, {}},
        {"repeat 2", false, {}},
    };
    for (const Case& c : cases) {
        warnings.lines.clear();
        // The square alone is a valid outline, so a refusal can only come from the line under
        // test.
        Write(9, kSquare + c.line + "\n");
        auto corners = PolygonGenerator::LoadDataFromLocal(9);
        ASSERT_EQ(corners.has_value(), c.readable) << c.line;
        if (c.readable) {
            ASSERT_EQ(corners->size(), 5u) << c.line;
            EXPECT_FLOAT_EQ(corners->back().x, c.corner.x) << c.line;
            EXPECT_FLOAT_EQ(corners->back().y, c.corner.y) << c.line;
            EXPECT_TRUE(warnings.lines.empty()) << c.line;
        } else {
            ASSERT_EQ(warnings.lines.size(), 1u) << c.line;
            EXPECT_NE(warnings.lines[0].find("Levels/9, line 5"), std::string::npos)
                << warnings.lines[0];
        }
    }
}

TEST_F(LevelFileTest, WindowsLineEndsAndBlankLinesRead) {
    // A line holding just \r counts as blank, also ahead of the first corner.
    Write(5, "\r\n-10;-10\r\n\r\n10;-10\r\n10;10\r\n");
    auto corners = PolygonGenerator::LoadDataFromLocal(5);
    ASSERT_TRUE(corners);
    EXPECT_EQ(*corners, (Corners{{-10, -10}, {10, -10}, {10, 10}}));
}

TEST_F(LevelFileTest, UnreadableFilesAreTreatedAsMissing) {
    struct Case {
        const char* name;
        std::string text;
        const char* logged;  // part of the one warning
    };
    // Corners are counted by place, so 1;1 given twice counts once. The sliver has a base of 20
    // and a height of 0.001, and half their product is 0.01. A 7 by 7 square (49) is refused and
    // the 8 by 8 one below (64) is read, so the smallest area allowed lies above 49 and no higher
    // than 64.
    const Case cases[] = {
        {"bad line", "-10;-10\n10;-10\nten;10\n-10;10\n", "Levels/3, line 3: expected two"},
        {"empty file", "", "Levels/3: 0 distinct corners"},
        {"two corners", "1;1\n2;2\n", "Levels/3: 2 distinct corners"},
        {"three lines, two places", "1;1\n2;2\n1;1\n", "Levels/3: 2 distinct corners"},
        {"on one line", "0;0\n1;1\n2;2\n", "Levels/3: the corners enclose no area"},
        {"a sliver", "-10;0\n10;0\n0;0.001\n", "Levels/3: the corners enclose 0.01 square units"},
        {"a tiny square", "0;0\n7;0\n7;7\n0;7\n", "Levels/3: the corners enclose 49 square units"},
        {"too many corners", Circle(257), "Levels/3, line 257: more than 256 corners"},
        {"binary junk", "0;0\n" + std::string("\x01\xFF;", 3) + std::string(100000, 'x'),
         "found \"\\x01\\xFF;xxxx"},
    };
    for (const Case& c : cases) {
        warnings.lines.clear();
        Write(3, c.text);
        EXPECT_FALSE(PolygonGenerator::LoadDataFromLocal(3)) << c.name;
        // The generator falls back to the fixed outline of level 3.
        auto outline = PolygonGenerator::Generate(3, 0, true);
        ASSERT_EQ(outline.size(), 4u) << c.name;
        EXPECT_EQ(outline[0], glm::vec3(0, 0, -16)) << c.name;
        ASSERT_EQ(warnings.lines.size(), 2u) << c.name << ": one line per read";
        EXPECT_NE(warnings.lines[0].find(c.logged), std::string::npos) << warnings.lines[0];
        EXPECT_LT(warnings.lines[0].size(), 200u) << "untrusted text is quoted short";
    }
    // The largest and the smallest files allowed are read.
    for (const std::string& text : {Circle(256), std::string("0;0\n8;0\n8;8\n0;8\n")}) {
        Write(3, text);
        EXPECT_TRUE(PolygonGenerator::LoadDataFromLocal(3));
    }
    // A level without a fixed outline falls back to a random one, quietly when it has no file.
    warnings.lines.clear();
    platform::Random::InitState(1);
    EXPECT_GT(PolygonGenerator::CalculateArea([] {
                  std::vector<glm::vec2> c;
                  for (glm::vec3 p : PolygonGenerator::Generate(12, 0, true))
                      c.push_back({p.x, p.z});
                  return c;
              }()),
              450.0f);
    EXPECT_TRUE(warnings.lines.empty());
}

TEST_F(LevelFileTest, FileIsReadOnlyForTheFirstPoolWithTheSwitchOn) {
    Write(3, kSquare);
    // Both outlines have four corners, so the first corner has to tell the file, (-10, -10), from
    // the fixed outline, (0, -16).
    EXPECT_EQ(PolygonGenerator::Generate(3, 0, true).size(), 4u);
    EXPECT_EQ(PolygonGenerator::Generate(3, 0, true)[0], glm::vec3(-10, 0, -10)) << "the file";
    EXPECT_EQ(PolygonGenerator::Generate(3, 0, false)[0], glm::vec3(0, 0, -16)) << "switch off";
    EXPECT_EQ(PolygonGenerator::Generate(3, 1, true)[0], glm::vec3(0, 0, -16)) << "second pool";
    Write(8, kSquare);
    // The seed keeps this random outline the same on every run.
    platform::Random::InitState(99);
    auto later = PolygonGenerator::Generate(8, 2, true);
    EXPECT_NE(later[0], glm::vec3(-10, 0, -10)) << "later pools are random";
}

}  // namespace
}  // namespace game
