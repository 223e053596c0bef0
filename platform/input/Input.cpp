#include "platform/input/Input.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <unordered_set>

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

/// Polls input first thing in every frame.
class InputSystem final : public EngineSystem {
  public:
    ~InputSystem() override { Input::CancelAll(); }
    int Order() const override { return -1000; }
    void PreFrame() override { Input::BeginFrame(); }
};

bool IsGone(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

// Script frames stop here (about four and a half hours at 60 frames a second), so that a
// tap's up and a drag's last move stay in range and a drag's events fit in memory.
constexpr int MAX_SCRIPT_FRAME = 1000000;

template <class T>
bool ParseNumber(std::string_view word, T& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end;
}

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start)
            out.push_back(line.substr(start, i - start));
    }
    return out;
}

/// Reads one script line into `out`; returns an error text, or empty on success.
std::string ParseLine(std::string_view line, std::vector<ScriptedPointer>& out) {
    auto w = Words(line);
    if (w.empty())
        return {};
    if (w.size() < 2)
        return "expected '<frame> <down|move|up|tap|drag> ...'";
    int frame = 0;
    if (!ParseNumber(w[0], frame) || frame < 0 || frame > MAX_SCRIPT_FRAME)
        return fmt::format("frame '{}' is not a whole number from 0 to {}", w[0], MAX_SCRIPT_FRAME);
    std::string_view verb = w[1];
    auto finger = [&](int& id) -> std::string {
        if (w.size() < 3 || !ParseNumber(w[2], id) || id < 0)
            return "finger must be a whole number of at least 0";
        return {};
    };
    auto point = [&](std::size_t at, glm::vec2& p) -> std::string {
        if (w.size() < at + 2 || !ParseNumber(w[at], p.x) || !ParseNumber(w[at + 1], p.y) ||
            !std::isfinite(p.x) || !std::isfinite(p.y)) {
            return "expected x and y as numbers (0..1 of the screen)";
        }
        return {};
    };
    int id = 0;
    glm::vec2 a{0.0f}, b{0.0f};
    if (verb == "down" || verb == "move" || verb == "up" || verb == "tap") {
        if (auto e = finger(id); !e.empty())
            return e;
        if (auto e = point(3, a); !e.empty())
            return e;
        if (w.size() != 5)
            return fmt::format("'{}' takes a finger, x and y", verb);
        if (verb == "tap") {
            out.push_back({frame, PointerAction::Down, id, a});
            out.push_back({frame + 1, PointerAction::Up, id, a});
        } else {
            PointerAction action = verb == "down"   ? PointerAction::Down
                                   : verb == "move" ? PointerAction::Move
                                                    : PointerAction::Up;
            out.push_back({frame, action, id, a});
        }
        return {};
    }
    if (verb == "drag") {
        if (auto e = finger(id); !e.empty())
            return e;
        if (auto e = point(3, a); !e.empty())
            return e;
        if (auto e = point(5, b); !e.empty())
            return e;
        int frames = 0;
        if (w.size() != 8 || !ParseNumber(w[7], frames) || frames < 1 ||
            frames > MAX_SCRIPT_FRAME) {
            return fmt::format(
                "'drag' takes a finger, x0 y0 x1 y1 and a number of frames from 1 to {}",
                MAX_SCRIPT_FRAME);
        }
        out.push_back({frame, PointerAction::Down, id, a});
        for (int i = 1; i <= frames; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(frames);
            out.push_back({frame + i, PointerAction::Move, id, a + (b - a) * t});
        }
        out.push_back({frame + frames + 1, PointerAction::Up, id, b});
        return {};
    }
    return fmt::format("unknown action '{}' (down, move, up, tap or drag)", verb);
}

}  // namespace

void Input::EnsureSystem() {
    if (Engine::HasCurrent())
        Engine::Current().System<InputSystem>();
}

void Input::QueuePointer(int fingerId, PointerAction action, glm::vec2 screenPosition) {
    EnsureSystem();
    queue_.push_back({fingerId, action, screenPosition});
}

void Input::CancelAll() {
    queue_.push_back({0, PointerAction::Up, {}, true});
}

std::vector<ScriptedPointer> Input::ParseScript(std::string_view text,
                                                std::string_view sourceName) {
    std::vector<ScriptedPointer> out;
    int lineNumber = 0;
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++lineNumber;
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        if (std::string error = ParseLine(line, out); !error.empty())
            Log::WarningF("{}:{}: {}; line skipped", sourceName, lineNumber, error);
    }
    std::stable_sort(
        out.begin(), out.end(),
        [](const ScriptedPointer& x, const ScriptedPointer& y) { return x.frame < y.frame; });
    return out;
}

bool Input::LoadScriptText(std::string_view text, std::string_view sourceName) {
    EnsureSystem();
    script_ = ParseScript(text, sourceName);
    scriptNext_ = 0;
    scriptFrame_ = 0;
    scriptActive_ = !script_.empty();
    return true;
}

bool Input::LoadScript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::ErrorF("cannot open the touch script '{}'", path);
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return LoadScriptText(buffer.str(), path);
}

bool Input::IsScriptPlaying() {
    return scriptActive_;
}

void Input::ApplyScriptEvents() {
    if (!scriptActive_)
        return;
    const glm::vec2 screen = screenSize_;
    while (scriptNext_ < script_.size() && script_[scriptNext_].frame <= scriptFrame_) {
        const ScriptedPointer& e = script_[scriptNext_++];
        queue_.push_back({e.fingerId, e.action, e.position * screen});
    }
    ++scriptFrame_;
    if (scriptNext_ >= script_.size())
        scriptActive_ = false;
}

void Input::QueueKey(KeyCode key) {
    EnsureSystem();
    keysQueued_.push_back(key);
}

bool Input::GetKeyDown(KeyCode key) {
    return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

void Input::BeginFrame() {
    const double now = Time::unscaledTimeAsDouble();
    keysDown_.swap(keysQueued_);
    keysQueued_.clear();
    // Touches that ended last frame are gone; the rest hold still until an event says otherwise.
    for (std::size_t i = touches_.size(); i-- > 0;) {
        if (IsGone(touches_[i].phase)) {
            touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
            changedAt_.erase(changedAt_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2{0.0f};
    }
    ApplyScriptEvents();

    // A finger that would begin and end (or end and begin again) within one frame keeps its
    // later events for the next frame, so every phase is seen once.
    std::vector<Queued> later;
    std::unordered_set<int> deferred;
    auto indexOf = [](int fingerId) -> int {
        for (std::size_t i = 0; i < touches_.size(); ++i)
            if (touches_[i].fingerId == fingerId)
                return static_cast<int>(i);
        return -1;
    };
    for (const Queued& e : queue_) {
        if (e.cancel) {
            for (std::size_t i = 0; i < touches_.size(); ++i) {
                touches_[i].phase = TouchPhase::Canceled;
                changedAt_[i] = now;
            }
            continue;
        }
        if (e.fingerId == 0)
            mousePosition_ = e.position;
        if (deferred.contains(e.fingerId)) {
            later.push_back(e);
            continue;
        }
        int index = indexOf(e.fingerId);
        Touch* t = index >= 0 ? &touches_[static_cast<std::size_t>(index)] : nullptr;
        if (t && IsGone(t->phase)) {
            if (e.action == PointerAction::Down) {
                deferred.insert(e.fingerId);
                later.push_back(e);
            }
            continue;
        }
        switch (e.action) {
            case PointerAction::Down:
                if (!t) {
                    Touch fresh;
                    fresh.fingerId = e.fingerId;
                    fresh.position = fresh.rawPosition = e.position;
                    fresh.phase = TouchPhase::Began;
                    touches_.push_back(fresh);
                    changedAt_.push_back(now);
                    break;
                }
                [[fallthrough]];  // a second down of a finger that is down is a move
            case PointerAction::Move:
                if (t && e.position != t->position) {
                    t->deltaPosition += e.position - t->position;
                    t->position = e.position;
                    if (t->phase != TouchPhase::Began)
                        t->phase = TouchPhase::Moved;
                    changedAt_[static_cast<std::size_t>(index)] = now;
                }
                break;
            case PointerAction::Up:
                if (!t)
                    break;
                if (t->phase == TouchPhase::Began) {
                    deferred.insert(e.fingerId);
                    later.push_back(e);
                    break;
                }
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                t->phase = TouchPhase::Ended;
                changedAt_[static_cast<std::size_t>(index)] = now;
                break;
        }
    }
    queue_ = std::move(later);
    for (std::size_t i = 0; i < touches_.size(); ++i) {
        touches_[i].deltaTime = static_cast<float>(now - changedAt_[i]);
        if (touches_[i].fingerId == 0)
            mousePosition_ = touches_[i].position;
    }
}

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) {
        Log::ErrorF("Input::GetTouch({}) with {} touches", index, touchCount());
        return {};
    }
    return touches_[static_cast<std::size_t>(index)];
}

const Touch* Input::FindTouch(int fingerId) {
    for (const Touch& t : touches_)
        if (t.fingerId == fingerId)
            return &t;
    return nullptr;
}

bool Input::GetMouseButton(int button) {
    const Touch* t = button == 0 ? FindTouch(0) : nullptr;
    return t && !IsGone(t->phase);
}

bool Input::GetMouseButtonDown(int button) {
    const Touch* t = button == 0 ? FindTouch(0) : nullptr;
    return t && t->phase == TouchPhase::Began;
}

bool Input::GetMouseButtonUp(int button) {
    const Touch* t = button == 0 ? FindTouch(0) : nullptr;
    return t && IsGone(t->phase);
}

void Input::SetScreenSize(int width, int height) {
    screenSize_ = {static_cast<float>(width), static_cast<float>(height)};
}

void Input::ResetForTests() {
    touches_.clear();
    changedAt_.clear();
    queue_.clear();
    script_.clear();
    scriptNext_ = 0;
    scriptFrame_ = 0;
    scriptActive_ = false;
    mousePosition_ = glm::vec2{0.0f};
    keysQueued_.clear();
    keysDown_.clear();
}

}  // namespace platform
