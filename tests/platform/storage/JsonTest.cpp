/*
 * Covers the way from file or text to typed fields and back. Parsing returns either a value or an
 * error that starts with the source's path; a reader then copies the fields into a Record, keeping
 * the default and noting a problem wherever a field does not fit. The writer tests close the loop
 * by parsing written text and reading it into a second Record. Comparing whole records shows that
 * no other field was disturbed.
 */
#include "platform/storage/Json.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/StorageTestSupport.h"

namespace {

using platform::JsonReader;
using platform::JsonWriter;
using platform::MissingFields;
using platform::ParseJsonFile;
using platform::ParseJsonText;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Defaults such as 3, 0.7 and {0} differ from zero and empty, so a reader that cleared a field on
// failure would be noticed.
struct Record {
    bool enabled = true;
    std::int32_t count = 3;
    std::int64_t total = 0;
    float ratio = 0.7f;
    double precise = 0.25;
    std::string name = "default";
    std::vector<std::int32_t> ids = {0};
    std::vector<float> weights = {1.0f};
    std::vector<std::string> tags = {"a"};

    // Compares each member exactly, floats included, so round trips must restore the same bits and
    // not just close values.
    bool operator==(const Record&) const = default;
};

std::vector<std::string> Read(const nlohmann::json& json, Record& record,
                              MissingFields missing = MissingFields::Report) {
    // Field returns the reader, which lets the calls chain; Problems() then gives what all of them
    // found together.
    JsonReader reader(json, "remote.json", missing);
    reader.Field("enabled", record.enabled)
        .Field("count", record.count)
        .Field("total", record.total)
        .Field("ratio", record.ratio)
        .Field("precise", record.precise)
        .Field("name", record.name)
        .Field("ids", record.ids)
        .Field("weights", record.weights)
        .Field("tags", record.tags);
    return reader.Problems();
}

TEST(JsonFileTest, EachFailureHasItsOwnReasonAfterThePath) {
    storage_test::ScratchDir dir;
    auto write = [&](const char* name, const char* text) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is returned.
        std::ofstream(dir / name) << text;
        return dir / name;
    };
    struct Case {
        std::filesystem::path file;
        const char* reason;  // empty: parses
    };
    const Case cases[] = {
        {dir / "missing.json", "file not found"},
        {dir.Path(), "is a folder"},
        {write("empty.json", " \n"), "empty"},
        {write("broken.json", "{\"a\": 1,\n \"b\": }"), "not JSON (parse error at line 2"},
        {write("comment.json", "{} // note"), "not JSON"},
        {write("good.json", "{\"a\": [1, 2]}"), ""},
    };
    for (const auto& c : cases) {
        const auto result = ParseJsonFile(c.file);
        if (*c.reason == '\0') {
            EXPECT_TRUE(result.Ok()) << result.error;
            EXPECT_EQ(result.value["a"][1], 2);
        } else {
            EXPECT_FALSE(result);
            EXPECT_TRUE(result.value.is_null());
            EXPECT_THAT(result.error, StartsWith(c.file.string() + ": "));
            EXPECT_THAT(result.error, HasSubstr(c.reason));
            // The library's exception texts start with a tag holding this word; the reported error
            // must leave it out.
            EXPECT_THAT(result.error, ::testing::Not(HasSubstr("json.exception")));
        }
    }
}

TEST(JsonReaderTest, CompleteRecordReadsEveryKind) {
    Record record;
    // Covers the accepted conversions: 5.0 has no fraction and reads as the integer 5, 2 reads as
    // a float, 9000000000 needs the 64-bit field, and the unknown key causes no problem.
    const auto problems = Read(nlohmann::json::parse(R"({
        "enabled": false, "count": -7, "total": 9000000000, "ratio": 0.5, "precise": 1e-300,
        "name": "x", "ids": [4, 5.0], "weights": [0.5, 2], "tags": [], "unknown": 1})"),
                               record);
    EXPECT_THAT(problems, ElementsAre());
    const Record expected{false, -7, 9000000000, 0.5f, 1e-300, "x", {4, 5}, {0.5f, 2.0f}, {}};
    EXPECT_EQ(record, expected);
}

TEST(JsonReaderTest, WrongOrMissingFieldsKeepTheirDefaultsAndAreEachReported) {
    struct Case {
        const char* json;
        std::vector<std::string> problems;  // besides the missing fields
    };
    // The numbers sit just past the limits or well beyond them: 2147483648 and -2147483649 miss
    // the 32-bit range by one, 1e19 exceeds the signed 64-bit maximum of about 9.22e18, and 1e39
    // exceeds the float maximum of about 3.4e38. 18446744073709551615 fits an unsigned 64-bit
    // value, so a plain cast to signed would turn it into -1 unnoticed.
    const Case cases[] = {
        {R"({"enabled": 1})", {"field 'enabled' should be true or false"}},
        {R"({"count": "3"})", {"field 'count' should be a whole number (32-bit)"}},
        {R"({"count": 3.5})", {"field 'count' should be a whole number (32-bit)"}},
        {R"({"count": 2147483648})", {"field 'count' should be a whole number (32-bit)"}},
        {R"({"count": -2147483649})", {"field 'count' should be a whole number (32-bit)"}},
        {R"({"total": 1e19})", {"field 'total' should be a whole number (64-bit)"}},
        {R"({"total": 18446744073709551615})", {"field 'total' should be a whole number (64-bit)"}},
        {R"({"ratio": null})", {"field 'ratio' should be a number (float)"}},
        {R"({"ratio": 1e39})", {"field 'ratio' should be a number (float)"}},
        {R"({"precise": true})", {"field 'precise' should be a number"}},
        {R"({"name": 5})", {"field 'name' should be text"}},
        {R"({"ids": [1, "2"]})", {"field 'ids' should be a list of whole numbers (32-bit)"}},
        {R"({"ids": 1})", {"field 'ids' should be a list of whole numbers (32-bit)"}},
        {R"({"weights": [1, null]})", {"field 'weights' should be a list of numbers (float)"}},
        {R"({"tags": [1]})", {"field 'tags' should be a list of texts"}},
    };
    const char* fields[] = {"enabled", "count",   "total", "ratio", "precise",
                            "name",    "weights", "ids",   "tags"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto json = nlohmann::json::parse(c.json);
        Record record;
        // The table omits the source name, so the lambda, called on the spot, puts it in front of
        // each expected problem.
        EXPECT_THAT(Read(json, record, MissingFields::Allow), ::testing::ElementsAreArray([&] {
                        std::vector<std::string> full;
                        for (const auto& p : c.problems)
                            full.push_back("remote.json: " + p);
                        return full;
                    }()));
        // A list with one bad element is refused whole: [1, "2"] leaves ids at {0}, not at {1}.
        EXPECT_EQ(record, Record{});

        // Reporting missing fields adds one line for each field the text does not have.
        Record again;
        std::size_t missing = 0;
        for (const char* field : fields)
            missing += json.contains(field) ? 0 : 1;
        // For {"count": "3"} that is one wrong field plus eight missing ones, nine lines in all.
        EXPECT_EQ(Read(json, again).size(), c.problems.size() + missing);
    }
}

TEST(JsonReaderTest, NonObjectIsOneProblemAndAllDefaults) {
    Record record;
    // Missing fields are reported by default here, yet an array gives just the one line and none
    // for each field.
    EXPECT_THAT(Read(nlohmann::json::parse("[1, 2]"), record),
                ElementsAre("remote.json: should be an object, is array"));
    EXPECT_EQ(record, Record{});
    EXPECT_THAT(Read(nlohmann::json::parse(R"({})"), record),
                ::testing::Contains("remote.json: field 'count' is missing"));
}

TEST(JsonWriterTest, WritesCompactTextThatReadsBackTheSameRecord) {
    EXPECT_EQ(JsonWriter().Field("ToWrap", std::vector<std::int32_t>{0}).Text(),
              "{\"ToWrap\":[0]}");

    // Picks values that are easily damaged: a total beyond 32 bits, floats with no exact binary
    // form, a two-byte UTF-8 character and an empty string inside a list.
    const Record original{false,       12,     -9000000000,  0.7f,     0.1,
                          "n\xC3\xA9", {3, 1}, {0.1f, 3.0f}, {"x", ""}};
    JsonWriter writer;
    writer.Field("enabled", original.enabled)
        .Field("count", original.count)
        .Field("total", original.total)
        .Field("ratio", original.ratio)
        .Field("precise", original.precise)
        .Field("name", original.name)
        .Field("ids", original.ids)
        .Field("weights", original.weights)
        .Field("tags", original.tags);
    const std::string text = writer.Text();
    // Widened to double, 0.7f would print as 0.699999988079071, so floats must be written in their
    // own shortest form. The comma in the pattern proves that the number ends there.
    EXPECT_THAT(text, HasSubstr("\"ratio\":0.7,"));
    EXPECT_THAT(text, HasSubstr("\"weights\":[0.1,3.0]"));

    const auto parsed = ParseJsonText(text, "written");
    // Without a parsed value the read below would only report follow-on problems.
    ASSERT_TRUE(parsed) << parsed.error;
    Record back;
    EXPECT_THAT(Read(parsed.value, back), ElementsAre());
    EXPECT_EQ(back, original);
}

// JSON has no form for NaN or infinity, so both become null. The bytes FF FE are not valid UTF-8,
// which the JSON library by default answers with an exception when dumping; Text() must not let
// one out.
TEST(JsonWriterTest, ValuesJsonCannotHoldNeverThrow) {
    JsonWriter writer;
    writer.Field("nan", std::numeric_limits<float>::quiet_NaN())
        .Field("inf", std::numeric_limits<double>::infinity())
        .Field("bad", "\xFF\xFE");
    std::string text;
    EXPECT_NO_THROW(text = writer.Text());
    EXPECT_THAT(text, HasSubstr("\"nan\":null"));
    EXPECT_THAT(text, HasSubstr("\"inf\":null"));
}

}  // namespace
