/*
 * Reads one JSON object into a small record whose members carry defaults, and hands reading
 * problems back through a list the caller may supply.
 */
#pragma once
// A record type for the remote-configuration tests, read the way the game's records are.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/storage/Json.h"

namespace services_test {

struct TuningRecord {
    static constexpr const char* REMOTE_KEY = "TuningRecord";

    bool enabled = true;
    std::int32_t moves = 10;
    float ratio = 0.2f;
    std::vector<std::int32_t> steps{0, 1500, 3500};

    static TuningRecord FromJson(const nlohmann::json& object, std::vector<std::string>* problems) {
        TuningRecord r;
        platform::JsonReader reader(object, REMOTE_KEY, platform::MissingFields::Allow);
        reader.Field("enabled", r.enabled)
            .Field("moves", r.moves)
            .Field("ratio", r.ratio)
            .Field("steps", r.steps);
        // Null means the caller does not want the messages; otherwise they are appended, so
        // entries from earlier reads stay.
        if (problems)
            problems->insert(problems->end(), reader.Problems().begin(), reader.Problems().end());
        return r;
    }
    // Compares all members, with `ratio` matched exactly and `steps` by length and order.
    bool operator==(const TuningRecord&) const = default;
};

}  // namespace services_test
