// The remote configuration file, damaged: every field of every record is either read from the
// file or keeps its default, never some third value, and the quality manager runs on whatever
// tables the file gave it without reading past their ends.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/ABTestConfig.h"
#include "game/core/AdFrequencyConfiguration.h"
#include "game/quality/QualityManager.h"
#include "game/quality/QualityManagerConfig.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/FakePublisherSdk.h"
#include "platform/services/LocalPublisherSdk.h"
#include "platform/storage/Json.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Time.h"
#include "tests/support/Mutator.h"
#include "tests/support/StorageTestSupport.h"

namespace game {
namespace {

using nlohmann::json;

constexpr int ITERATIONS = 3000;
// One case in this many is read through the local SDK from a file, one in this many runs the
// quality manager on its record.
constexpr int FILE_EVERY = 8;
constexpr int QUALITY_EVERY = 4;
constexpr int RECORD_ITERATIONS = 700;

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What a member should read as for a field whose default is `def`, or nothing when it must
// keep the default: the same kind of value, whole numbers in 32-bit range for whole-number
// fields, numbers in float range for float fields, lists taken whole or not at all.
std::optional<json> ReadAs(const json& def, const json& member) {
    if (def.is_boolean())
        return member.is_boolean() ? std::optional<json>(member) : std::nullopt;
    if (def.is_number_integer()) {
        if (!member.is_number())
            return std::nullopt;
        const double d = member.get<double>();
        if (member.is_number_unsigned() && member.get<std::uint64_t>() > INT32_MAX)
            return std::nullopt;
        if (member.is_number_integer() && !member.is_number_unsigned()) {
            const auto i = member.get<std::int64_t>();
            if (i < INT32_MIN || i > INT32_MAX)
                return std::nullopt;
            return json(static_cast<std::int32_t>(i));
        }
        if (!(d >= INT32_MIN && d <= INT32_MAX) || std::trunc(d) != d)
            return std::nullopt;
        return json(static_cast<std::int32_t>(d));
    }
    if (def.is_number_float()) {
        if (!member.is_number())
            return std::nullopt;
        const double d = member.get<double>();
        if (std::fabs(d) > std::numeric_limits<float>::max())
            return std::nullopt;
        return platform::JsonFloat(static_cast<float>(d));
    }
    if (def.is_array()) {
        if (!member.is_array() || def.empty())
            return std::nullopt;
        json list = json::array();
        for (const json& item : member) {
            auto read = ReadAs(def.front(), item);
            if (!read)
                return std::nullopt;
            list.push_back(*read);
        }
        return list;
    }
    ADD_FAILURE() << "a field of an unknown kind: " << def.dump();
    return std::nullopt;
}

// The record named T::REMOTE_KEY in a parsed file, when the file holds one as an object.
template <class T>
const json* RecordIn(const json* file) {
    if (!file || !file->is_object())
        return nullptr;
    auto it = file->find(T::REMOTE_KEY);
    return it != file->end() && it->is_object() ? &*it : nullptr;
}

template <class T>
void ExpectReadOrDefault(const json* object, const T& record) {
    const json defaults = T{}.ToJson();
    const json got = record.ToJson();
    ASSERT_EQ(got.size(), defaults.size());
    for (const auto& [name, def] : defaults.items()) {
        std::optional<json> expected;
        if (object) {
            if (auto it = object->find(name); it != object->end())
                expected = ReadAs(def, *it);
        }
        EXPECT_EQ(got.at(name), expected.value_or(def))
            << T::REMOTE_KEY << "." << name
            << (expected ? " should be read" : " keeps its default");
    }
}

// A value of any kind a hand-edited record may hold, leaning towards the edges of the ranges
// and towards short and odd tables.
json OddValue(fuzz::Mutator& m, int depth = 0) {
    switch (m.Below(depth > 0 ? 4 : 6)) {
        case 0: {
            const json wholes[] = {
                0, -1, 1, 2, 3, 7, 60, INT32_MIN, INT32_MAX, 4294967296LL, 10000000000000000000ULL};
            return wholes[m.Below(std::size(wholes))];
        }
        case 1: {
            const json reals[] = {0.0,    -0.0,   -0.5,  0.05,   1.5,   2.0,
                                  3.4e38, 3.5e38, 1e300, -1e300, 5e-324};
            return reals[m.Below(std::size(reals))];
        }
        case 2:
            return m.OneIn(2);
        case 3: {
            const json others[] = {nullptr, "", "1", "true", json::object()};
            return others[m.Below(std::size(others))];
        }
        default: {  // a table, mostly of numbers
            json list = json::array();
            const std::size_t n = m.Below(6);
            for (std::size_t i = 0; i < n; ++i)
                list.push_back(m.OneIn(12) ? OddValue(m, depth + 1) : json(m.Below(5000)));
            return list;
        }
    }
}

class FuzzRemoteConfig : public ::testing::Test {
  protected:
    FuzzRemoteConfig() { platform::Log::SetStderrEnabled(false); }

    void Check(const std::string& text, int iteration) {
        SCOPED_TRACE(::testing::Message() << "case " << iteration << ": " << text);
        // The game's own parse edge: nlohmann's, with a limit on nesting.
        const platform::JsonParseResult parsed = platform::ParseJsonText(text, "remote.json");
        const json* file = parsed ? &parsed.value : nullptr;

        const json* ab = RecordIn<ABTestConfig>(file);
        const json* ads = RecordIn<AdFrequencyConfiguration>(file);
        const json* quality = RecordIn<QualityManagerConfig>(file);
        const auto abRecord = ab ? ABTestConfig::FromJson(*ab, nullptr) : ABTestConfig{};
        const auto adsRecord =
            ads ? AdFrequencyConfiguration::FromJson(*ads, nullptr) : AdFrequencyConfiguration{};
        const auto qualityRecord =
            quality ? QualityManagerConfig::FromJson(*quality, nullptr) : QualityManagerConfig{};
        ExpectReadOrDefault(ab, abRecord);
        ExpectReadOrDefault(ads, adsRecord);
        ExpectReadOrDefault(quality, qualityRecord);

        if (iteration % FILE_EVERY == 0)
            CheckLocalSdk(text, file != nullptr && file->is_object(), abRecord, adsRecord,
                          qualityRecord);
        if (iteration % QUALITY_EVERY == 0)
            RunQualityManager(quality ? *quality : json::object(), iteration);
    }

    // The same file through the local SDK: the same records, and a warning for a file that is
    // not an object of records.
    void CheckLocalSdk(const std::string& text, bool isObject, const ABTestConfig& ab,
                       const AdFrequencyConfiguration& ads, const QualityManagerConfig& quality) {
        const std::filesystem::path path = dir_ / "remote.json";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        warnings_.lines.clear();
        const platform::LocalPublisherSdk sdk({.remoteConfigFile = path, .reportDir = dir_.Path()});
        if (!isObject) {
            ASSERT_EQ(warnings_.lines.size(), 1u);
            EXPECT_NE(warnings_.lines[0].find(path.string()), std::string::npos);
        }
        EXPECT_EQ(sdk.GetRemoteConfig<ABTestConfig>(), ab);
        EXPECT_EQ(sdk.GetRemoteConfig<AdFrequencyConfiguration>(), ads);
        EXPECT_EQ(sdk.GetRemoteConfig<QualityManagerConfig>(), quality);
    }

    // A few frames of the quality manager on the record. Half the cases measure at once in short
    // windows, so that its tables are looked up on the way up and down.
    void RunQualityManager(json record, int iteration) {
        fuzz::Mutator pick(static_cast<std::uint64_t>(iteration));
        if (pick.OneIn(2)) {
            record["monitoringStartDelay"] = 0;
            record["framerateCheckWindowSeconds"] = 0.05;
            record["idleTimeAfterQualityChange"] = 0;
        }
        const int memory[] = {256, 1024, 2048, 4096, 65536};
        platform::DeviceInfo::OverrideSystemMemoryMB(memory[pick.Below(5)]);
        platform::QualitySettings::ResetForTests();
        platform::Screen::ResetForTests();
        platform::Application::targetFrameRate = -1;
        platform::PlayerPrefs::DeleteAll();
        if (pick.OneIn(2)) {
            const int saved[] = {-3, 0, 1, 2, 9};
            platform::PlayerPrefs::SetInt(QualityManager::QUALITY_LEVEL_KEY, saved[pick.Below(5)]);
        }
        auto sdk = std::make_shared<platform::FakePublisherSdk>(platform::FakePublisherSdk::Script{
            .init = pick.OneIn(2) ? platform::FakePublisherSdk::Init::Now
                                  : platform::FakePublisherSdk::Init::Never});
        sdk->remoteRecords[QualityManagerConfig::REMOTE_KEY] = record;
        platform::PublisherSdk::SetInstance(sdk);

        platform::Template t{"Quality", [](platform::Transform* parent) {
                                 auto* go = platform::GameObject::Create("Quality", parent);
                                 go->AddComponent<QualityManager>()->isDebugEnabled = true;
                                 return go;
                             }};
        // A disabled manager destroys its own object once the SDK reports in.
        const platform::Ref<platform::GameObject> go = platform::Instantiate(t);
        const float frame = pick.OneIn(2) ? 0.01f : 0.2f;
        for (int i = 0; i < 8; ++i)
            engine_.Step(i % 4 == 3 ? 0.2f : frame);

        const int level = platform::QualitySettings::GetQualityLevel();
        EXPECT_GE(level, 0);
        EXPECT_LT(level, platform::QualitySettings::count());
        EXPECT_GT(platform::Screen::width(), 0);
        EXPECT_GT(platform::Screen::height(), 0);
        const auto& targets = QualityManagerConfig::FromJson(record, nullptr).targetFPS;
        const int fps = platform::Application::targetFrameRate;
        EXPECT_TRUE(fps == -1 || std::find(targets.begin(), targets.end(), fps) != targets.end())
            << "target frame rate " << fps;
        if (go)
            platform::Destroy(go.get());
        engine_.Step(0.01f);
        platform::PublisherSdk::ResetForTests();
    }

    storage_test::ScratchDir dir_;
    storage_test::WarningRecorder warnings_;
    platform::Engine engine_;
};

TEST_F(FuzzRemoteConfig, MutatedExampleConfiguration) {
    // The assets folder sits beside the docs folder.
    const std::string example = ReadText(std::filesystem::path(DRAINFALL_ASSET_DIR).parent_path() /
                                         "docs" / "remote-config.example.json");
    const json parsed = json::parse(example);
    std::vector<std::string> seeds = {example, parsed.dump()};
    for (const auto& [key, record] : parsed.items())
        seeds.push_back(json{{key, record}}.dump(1));

    std::vector<std::string> tokens = fuzz::CommonTokens();
    for (const auto& [key, record] : parsed.items()) {
        tokens.push_back("\"" + key + "\":");
        for (const auto& [name, value] : record.items())
            tokens.push_back("\"" + name + "\":");
    }
    tokens.insert(tokens.end(), {"false", "[]", "{}", "[0]", "1.5", "-1", "3.0", "1e400", "-0.0",
                                 "4294967296", "[1,\"x\"]", "\"10\"", ",\"x\":{}",
                                 std::string(16, '['), "{\"a\":{\"a\":{\"a\":{\"a\":"});
    fuzz::Mutator mutator(0xC0F16ull, tokens);
    fuzz::CaseStream cases(mutator, seeds);
    int parsedCases = 0;
    for (int i = 0; i < ITERATIONS && !HasFailure(); ++i) {
        const std::string text = cases.Next();
        Check(text, i);
        if (platform::ParseJsonText(text, "remote.json")) {
            cases.Keep();
            ++parsedCases;
        }
    }
    EXPECT_GT(parsedCases, ITERATIONS / 20) << "most cases should still be JSON";
}

// The records themselves, with members dropped, added or given odd values; every case runs the
// quality manager.
TEST_F(FuzzRemoteConfig, RecordsWithOddMembers) {
    const json example =
        json::parse(ReadText(std::filesystem::path(DRAINFALL_ASSET_DIR).parent_path() / "docs" /
                             "remote-config.example.json"));
    fuzz::Mutator mutator(0x0DDC0F16ull);
    for (int i = 0; i < RECORD_ITERATIONS && !HasFailure(); ++i) {
        json file = example;
        const std::size_t edits = 1 + mutator.Below(5);
        for (std::size_t e = 0; e < edits; ++e) {
            auto record = file.begin();
            std::advance(record, static_cast<std::ptrdiff_t>(mutator.Below(file.size())));
            if (record->empty() || mutator.OneIn(10)) {
                (*record)["extra"] = OddValue(mutator);
                continue;
            }
            auto member = record->begin();
            std::advance(member, static_cast<std::ptrdiff_t>(mutator.Below(record->size())));
            if (mutator.OneIn(6))
                record->erase(member);
            else
                *member = OddValue(mutator);
        }
        Check(file.dump(), i * QUALITY_EVERY);
    }
}

// Found while fuzzing: a file nested this deep parsed, then the copy of its record
// overflowed the stack. Such text is now turned down whole; 64 levels still read.
TEST_F(FuzzRemoteConfig, DeeplyNestedFileIsTurnedDown) {
    auto nested = [](int depth) {
        return R"({"QualityManagerConfig":{"targetFPS":)" + std::string(depth, '[') +
               std::string(depth, ']') + R"(,"maxQualityLevel":1}})";
    };
    const std::filesystem::path path = dir_ / "remote.json";
    for (const auto& [depth, read] :
         {std::pair{200000, false}, std::pair{platform::MAX_JSON_DEPTH - 2, true},
          std::pair{platform::MAX_JSON_DEPTH - 1, false}}) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << nested(depth);
        warnings_.lines.clear();
        const platform::LocalPublisherSdk sdk({.remoteConfigFile = path, .reportDir = dir_.Path()});
        EXPECT_EQ(sdk.GetRemoteConfig<QualityManagerConfig>().maxQualityLevel, read ? 1 : 2)
            << depth;
        if (!read) {
            ASSERT_EQ(warnings_.lines.size(), 1u) << depth;
            EXPECT_NE(warnings_.lines[0].find("levels deep"), std::string::npos)
                << warnings_.lines[0];
        }
    }
}

}  // namespace
}  // namespace game
