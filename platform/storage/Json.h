#pragma once
// JSON records: plain structs with a default on every field, read field by field so that one
// bad field never costs the others. Every field that is missing or of the wrong type keeps its
// default and leaves one problem line ("remote.json: field 'x' should be a number") for the
// caller to log. Parsing returns the value or a clear reason, never throws.
//
//     ABTestConfig config;                       // defaults
//     JsonReader r(parsed.value, "remote.json");
//     r.Field("MoveBasedGameplayEnabled", config.MoveBasedGameplayEnabled)
//      .Field("NumberStartingMoveLevel1", config.NumberStartingMoveLevel1);
//     for (const auto& p : r.Problems()) Log::Warning(p);

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

/// JSON text parsed, or the reason it could not be.
struct JsonParseResult {
    nlohmann::json value;  ///< null when parsing failed
    std::string error;     ///< empty on success, else "<context>: <reason>"

    bool Ok() const { return error.empty(); }
    explicit operator bool() const { return Ok(); }
};

/// Arrays and objects may nest this many levels deep in parsed text, no deeper.
inline constexpr int MAX_JSON_DEPTH = 64;

/// Parses `text` (strict JSON: no comments, no trailing commas, nested at most MAX_JSON_DEPTH
/// levels deep). `context` starts the error line, e.g. the resource name.
JsonParseResult ParseJsonText(std::string_view text, std::string_view context);
/// Reads and parses a file; a missing file, a folder, an unreadable file and text that is not
/// JSON each give their own error line starting with the path.
JsonParseResult ParseJsonFile(const std::filesystem::path& file);

/// Whether an absent member counts as a problem (records whose fields are all optional say
/// Allow).
enum class MissingFields { Report, Allow };

/// Reads the members of one JSON object into variables that already hold their defaults.
/// Keeps a reference to `object`: the json must outlive the reader.
class JsonReader final {
  public:
    /// A value that is not an object is one problem; every field then keeps its default.
    JsonReader(const nlohmann::json& object, std::string context,
               MissingFields missing = MissingFields::Report);

    /// Each overload sets `value` when the member exists and has the right type; otherwise
    /// `value` is left alone and a problem is recorded. Whole-number fields accept 3.0 but not
    /// 3.5 or a number out of their range; float fields reject numbers beyond float range.
    /// A list is taken whole or not at all.
    JsonReader& Field(std::string_view name, bool& value);
    JsonReader& Field(std::string_view name, std::int32_t& value);
    JsonReader& Field(std::string_view name, std::int64_t& value);
    JsonReader& Field(std::string_view name, float& value);
    JsonReader& Field(std::string_view name, double& value);
    JsonReader& Field(std::string_view name, std::string& value);
    JsonReader& Field(std::string_view name, std::vector<std::int32_t>& value);
    JsonReader& Field(std::string_view name, std::vector<float>& value);
    JsonReader& Field(std::string_view name, std::vector<std::string>& value);

    /// True when the object has a member `name` (of any type).
    bool Has(std::string_view name) const;
    /// One line per problem, in the order the fields were read.
    const std::vector<std::string>& Problems() const { return problems_; }
    bool Ok() const { return problems_.empty(); }

  private:
    const nlohmann::json* Member(std::string_view name);
    void Problem(std::string_view name, std::string_view what);
    template <class T, class Convert>
    JsonReader& Read(std::string_view name, T& value, std::string_view expected, Convert convert);

    const nlohmann::json& object_;
    std::string context_;
    MissingFields missing_;
    bool isObject_;
    std::vector<std::string> problems_;
};

/// Builds a JSON object field by field, the mirror of JsonReader. Members come out sorted by
/// name (nlohmann's default object). Floats are written with their shortest text (0.7f as
/// 0.7, not 0.699999988079071).
class JsonWriter final {
  public:
    JsonWriter& Field(std::string_view name, bool value);
    JsonWriter& Field(std::string_view name, std::int32_t value);
    JsonWriter& Field(std::string_view name, std::int64_t value);
    JsonWriter& Field(std::string_view name, float value);
    JsonWriter& Field(std::string_view name, double value);
    JsonWriter& Field(std::string_view name, std::string_view value);
    JsonWriter& Field(std::string_view name, const char* value) {
        return Field(name, std::string_view(value));
    }
    JsonWriter& Field(std::string_view name, const std::vector<std::int32_t>& value);
    JsonWriter& Field(std::string_view name, const std::vector<float>& value);
    JsonWriter& Field(std::string_view name, const std::vector<std::string>& value);

    const nlohmann::json& Json() const { return object_; }
    /// Compact text, e.g. {"ToWrap":[0]}. Invalid UTF-8 in texts is replaced, never thrown on.
    std::string Text() const;

  private:
    nlohmann::json object_ = nlohmann::json::object();
};

/// `value` as the double whose shortest text is the float's shortest text, so that JSON
/// written from floats reads as people typed it. Non-finite floats become null (JSON has no
/// NaN or infinity).
nlohmann::json JsonFloat(float value);

/// Compact JSON text of any value; invalid UTF-8 in texts is replaced, never thrown on.
std::string JsonText(const nlohmann::json& value);

}  // namespace platform
