/*
 * Turns text and files into JSON values, reads typed fields out of objects and writes such objects
 * back as text. A file is checked, read whole and handed to the text parser, which reports bad
 * input in the result's error instead of letting the parser's exception out. The reader sends each
 * field through a converter that returns nothing when the value does not fit; the caller's
 * variable then keeps what it held and a line joins the problem list. On the way out, floats pass
 * through one helper that gives them their short decimal form.
 */
#include "platform/storage/Json.h"

#include "platform/base/Log.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>

#include <fmt/format.h>

namespace platform {
namespace {

using nlohmann::json;

// nlohmann prefixes its messages with "[json.exception.parse_error.101] "; people need the rest.
std::string WithoutExceptionTag(const char* what) {
    std::string_view message(what);
    if (!message.empty() && message.front() == '[') {
        if (auto end = message.find("] "); end != std::string_view::npos) {
            message.remove_prefix(end + 2);
        }
    }
    return std::string(message);
}

// Accepts a number only if it fits Int exactly, whichever of the library's three number kinds
// holds it. The unsigned test must come first: is_number_integer() is also true for unsigned
// values, and reading one above the int64 maximum as signed would turn it negative. For 32 bits,
// 4294967296 gives nothing instead of wrapping to 0.
template <class Int>
std::optional<Int> ToWhole(const json& j) {
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<Int>::max()))
            return std::nullopt;
        return static_cast<Int>(u);
    }
    if (j.is_number_integer()) {
        const auto i = j.get<std::int64_t>();
        if (i < std::numeric_limits<Int>::min() || i > std::numeric_limits<Int>::max()) {
            return std::nullopt;
        }
        return static_cast<Int>(i);
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // The bounds are exact powers of two, so the comparison is exact even for int64.
        const double low = static_cast<double>(std::numeric_limits<Int>::min());
        // The upper bound is excluded: for 32 bits low is -2147483648, so 2147483647.0 passes and
        // 2147483648.0 does not. The negated range also turns NaN away. 3.0 counts as whole, 3.5
        // does not.
        if (!(d >= low && d < -low) || std::trunc(d) != d)
            return std::nullopt;
        return static_cast<Int>(d);
    }
    return std::nullopt;
}

// Whole numbers are accepted too; those beyond 2^53 may be rounded.
std::optional<double> ToDouble(const json& j) {
    if (!j.is_number())
        return std::nullopt;
    return j.get<double>();
}

std::optional<float> ToFloat(const json& j) {
    auto d = ToDouble(j);
    // The range is checked before the cast, because converting a double outside float's range is
    // undefined. 1e39 is refused, while 0.1 is merely rounded to the nearest float.
    if (!d || std::fabs(*d) > static_cast<double>(std::numeric_limits<float>::max())) {
        return std::nullopt;
    }
    return static_cast<float>(*d);
}

// All or nothing: one item that does not convert refuses the whole list, so [1, "x", 3] never
// becomes a shorter list with shifted positions. An empty array gives an empty list, which is a
// valid result.
template <class T, class Convert>
std::optional<std::vector<T>> ToList(const json& j, Convert convert) {
    if (!j.is_array())
        return std::nullopt;
    std::vector<T> list;
    list.reserve(j.size());
    for (const json& item : j) {
        auto converted = convert(item);
        if (!converted)
            return std::nullopt;
        list.push_back(std::move(*converted));
    }
    return list;
}

std::optional<std::string> ToText(const json& j) {
    if (!j.is_string())
        return std::nullopt;
    return j.get<std::string>();
}

}  // namespace

JsonParseResult ParseJsonText(std::string_view text, std::string_view context) {
    JsonParseResult result;
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        result.error = std::string(context) + ": empty, expected JSON";
        return result;
    }
    // Copying or printing a value recurses once per level, so a deep enough text would exhaust
    // the stack long after parsing: values below the limit are skipped and the text turned down.
    bool tooDeep = false;
    // The outermost object or array starts at depth 0, so exactly MAX_JSON_DEPTH levels are let
    // through. With a limit of 3, [[[1]]] passes and the fourth bracket of [[[[1]]]] sets the
    // flag. Only starts are tested, as plain values add no level.
    const json::parser_callback_t limitDepth = [&tooDeep](int depth, json::parse_event_t event,
                                                          json&) {
        if (depth < MAX_JSON_DEPTH || (event != json::parse_event_t::object_start &&
                                       event != json::parse_event_t::array_start)) {
            return true;
        }
        tooDeep = true;
        return false;
    };
    try {
        result.value = json::parse(text.begin(), text.end(), limitDepth);
    } catch (const json::exception& e) {
        result.value = nullptr;
        // The parser's message quotes the text it choked on, which may be anything and of any
        // length.
        result.error = std::string(context) + ": not JSON (" +
                       Log::Excerpt(WithoutExceptionTag(e.what()), 160) + ")";
        return result;
    }
    // Skipping the deep values does not make the parse fail, so the flag has to. The value is
    // dropped as well, so that no caller takes the incomplete remainder for the whole. Text that
    // is both too deep and malformed is reported as not JSON, by the catch above.
    if (tooDeep) {
        result.value = nullptr;
        result.error = fmt::format("{}: nested more than {} levels deep", context, MAX_JSON_DEPTH);
    }
    return result;
}

JsonParseResult ParseJsonFile(const std::filesystem::path& file) {
    JsonParseResult result;
    const std::string name = file.string();
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) {
        result.error = name + ": file not found";
        return result;
    }
    // Tested before opening, because on some systems a folder opens as a stream and fails only
    // when read.
    if (std::filesystem::is_directory(status)) {
        result.error = name + ": is a folder, not a file";
        return result;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        result.error = name + ": cannot be read (" + std::strerror(errno) + ")";
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Only a real read error counts here. An empty file sets the fail bit on the output stream,
    // which is ignored, and ParseJsonText then reports it as empty.
    if (in.bad()) {
        result.error = name + ": cannot be read (" + std::strerror(errno) + ")";
        return result;
    }
    return ParseJsonText(text.view(), name);
}

JsonReader::JsonReader(const nlohmann::json& object, std::string context, MissingFields missing)
    : object_(object),
      context_(std::move(context)),
      missing_(missing),
      isObject_(object.is_object()) {
    // Reported once here; Member then returns nullptr without a word, so a wrong root does not add
    // a further line for each field.
    if (!isObject_) {
        problems_.push_back(context_ + ": should be an object, is " + object.type_name());
    }
}

// A member that is present but null is returned like any other. It then fails its conversion and
// is reported as the wrong type, even when missing fields are not reported.
const nlohmann::json* JsonReader::Member(std::string_view name) {
    if (!isObject_)
        return nullptr;
    auto it = object_.find(name);
    if (it == object_.end()) {
        if (missing_ == MissingFields::Report)
            Problem(name, "is missing");
        return nullptr;
    }
    return &*it;
}

void JsonReader::Problem(std::string_view name, std::string_view what) {
    problems_.push_back(context_ + ": field '" + std::string(name) + "' " + std::string(what));
}

// Tells presence only: a null or wrongly typed member counts, and no problem is recorded.
bool JsonReader::Has(std::string_view name) const {
    return isObject_ && object_.find(name) != object_.end();
}

// The value is assigned only after a successful conversion, so a field that is missing or does not
// fit leaves the caller's default untouched. A text under "speed" read as a float adds "field
// 'speed' should be a number (float)" after the context.
template <class T, class Convert>
JsonReader& JsonReader::Read(std::string_view name, T& value, std::string_view expected,
                             Convert convert) {
    if (const json* member = Member(name)) {
        if (auto converted = convert(*member)) {
            value = std::move(*converted);
        } else {
            Problem(name, "should be " + std::string(expected));
        }
    }
    return *this;
}

JsonReader& JsonReader::Field(std::string_view name, bool& value) {
    // Strict: 0, 1 and "true" are refused.
    return Read(name, value, "true or false", [](const json& j) -> std::optional<bool> {
        if (!j.is_boolean())
            return std::nullopt;
        return j.get<bool>();
    });
}

JsonReader& JsonReader::Field(std::string_view name, std::int32_t& value) {
    return Read(name, value, "a whole number (32-bit)", ToWhole<std::int32_t>);
}

JsonReader& JsonReader::Field(std::string_view name, std::int64_t& value) {
    return Read(name, value, "a whole number (64-bit)", ToWhole<std::int64_t>);
}

JsonReader& JsonReader::Field(std::string_view name, float& value) {
    return Read(name, value, "a number (float)", ToFloat);
}

JsonReader& JsonReader::Field(std::string_view name, double& value) {
    return Read(name, value, "a number", ToDouble);
}

JsonReader& JsonReader::Field(std::string_view name, std::string& value) {
    return Read(name, value, "text", ToText);
}

JsonReader& JsonReader::Field(std::string_view name, std::vector<std::int32_t>& value) {
    return Read(name, value, "a list of whole numbers (32-bit)",
                [](const json& j) { return ToList<std::int32_t>(j, ToWhole<std::int32_t>); });
}

JsonReader& JsonReader::Field(std::string_view name, std::vector<float>& value) {
    return Read(name, value, "a list of numbers (float)",
                [](const json& j) { return ToList<float>(j, ToFloat); });
}

JsonReader& JsonReader::Field(std::string_view name, std::vector<std::string>& value) {
    return Read(name, value, "a list of texts",
                [](const json& j) { return ToList<std::string>(j, ToText); });
}

// Finds the shortest decimal text that reads back as the same float, then parses that text as a
// double. 0.2f gives "0.2" and so the double 0.2, which prints as 0.2. JSON has no infinity or
// NaN, so those become null.
nlohmann::json JsonFloat(float value) {
    if (!std::isfinite(value))
        return nullptr;
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    // The plainly widened value stays as the fallback if no text could be made.
    double shortest = static_cast<double>(value);
    if (ec == std::errc())
        std::from_chars(text, end, shortest);
    return shortest;
}

std::string JsonText(const nlohmann::json& value) {
    // One line without indentation, with non-ASCII characters left as UTF-8. Invalid UTF-8 is
    // replaced; the library's default handler would throw.
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

JsonWriter& JsonWriter::Field(std::string_view name, bool value) {
    // Writing a name again replaces its earlier value, here and in the other overloads.
    object_[std::string(name)] = value;
    return *this;
}

JsonWriter& JsonWriter::Field(std::string_view name, std::int32_t value) {
    object_[std::string(name)] = value;
    return *this;
}

JsonWriter& JsonWriter::Field(std::string_view name, std::int64_t value) {
    object_[std::string(name)] = value;
    return *this;
}

JsonWriter& JsonWriter::Field(std::string_view name, float value) {
    object_[std::string(name)] = JsonFloat(value);
    return *this;
}

JsonWriter& JsonWriter::Field(std::string_view name, double value) {
    // Doubles need no shortening, only the same null for infinity and NaN. Read back, that null is
    // a reported problem and the reader's default stays.
    object_[std::string(name)] = std::isfinite(value) ? json(value) : json(nullptr);
    return *this;
}

JsonWriter& JsonWriter::Field(std::string_view name, std::string_view value) {
    object_[std::string(name)] = std::string(value);
    return *this;
}

JsonWriter& JsonWriter::Field(std::string_view name, const std::vector<std::int32_t>& value) {
    object_[std::string(name)] = value;
    return *this;
}

JsonWriter& JsonWriter::Field(std::string_view name, const std::vector<float>& value) {
    // Starts as an array so that an empty vector is written as [] and not null. Items are
    // converted one by one, since assigning the vector directly would store the widened floats.
    json list = json::array();
    for (float f : value)
        list.push_back(JsonFloat(f));
    object_[std::string(name)] = std::move(list);
    return *this;
}

JsonWriter& JsonWriter::Field(std::string_view name, const std::vector<std::string>& value) {
    object_[std::string(name)] = value;
    return *this;
}

std::string JsonWriter::Text() const {
    return JsonText(object_);
}

}  // namespace platform
