/*
 * Collects pointer events, script strokes and key presses, and turns them once per frame into the
 * touches, mouse state and keys that game code reads. Producers only append to queues; BeginFrame,
 * called by an engine system ahead of the frame, drains them, and the getters then report the same
 * result until the next call. Script strokes pass through the same pointer queue as live input, so
 * both follow the same phase rules. touches_ and changedAt_ run in parallel: an entry added to or
 * erased from one must be added to or erased from the other.
 */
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
    // The touch state is static and outlives the system, so fingers still held are marked for
    // cancelling when the system goes.
    ~InputSystem() override { Input::CancelAll(); }
    int Order() const override { return -1000; }
    void PreFrame() override { Input::BeginFrame(); }
};

bool IsGone(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

// Script frames stop here (about four and a half hours at 60 frames a second), so that a
// tap's up and a drag's last frame stay far inside the range of a frame count.
constexpr int MAX_SCRIPT_FRAME = 1000000;

// Succeeds only when the whole word is consumed, so "12x" is rejected. In that case `out` may
// already hold 12, and callers must not use it after a false result.
template <class T>
bool ParseNumber(std::string_view word, T& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// The returned views point into `line` and are valid only as long as its text. Counting '\r' as a
// blank lets scripts with Windows line endings parse.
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
std::string ParseLine(std::string_view line, std::vector<ScriptStroke>& out) {
    using Kind = ScriptStroke::Kind;
    using Stroke = ScriptStroke;
    auto w = Words(line);
    // A blank line, or one that held only a comment, is no error and adds no stroke.
    if (w.empty())
        return {};
    if (w.size() < 2)
        return "expected '<frame> <down|move|up|tap|drag> ...'";
    int frame = 0;
    if (!ParseNumber(w[0], frame) || frame < 0 || frame > MAX_SCRIPT_FRAME)
        return fmt::format("frame \"{}\" is not a whole number from 0 to {}", Log::Excerpt(w[0]),
                           MAX_SCRIPT_FRAME);
    std::string_view verb = w[1];
    auto finger = [&](int& id) -> std::string {
        if (w.size() < 3 || !ParseNumber(w[2], id) || id < 0)
            return "finger must be a whole number of at least 0";
        return {};
    };
    auto point = [&](std::size_t at, glm::vec2& p) -> std::string {
        // The size test must come first, as it guards the indexing. from_chars also accepts "inf"
        // and "nan", which the finite tests turn away.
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
        // point() has already made sure of five words, so this rejects only extra ones.
        if (w.size() != 5)
            return fmt::format("'{}' takes a finger, x and y", verb);
        Stroke stroke;
        stroke.kind = verb == "tap" ? Kind::Tap : Kind::Single;
        stroke.frame = frame;
        // A tap gets Up here as well, but EventAt never reads the action of a tap.
        stroke.action = verb == "down"   ? PointerAction::Down
                        : verb == "move" ? PointerAction::Move
                                         : PointerAction::Up;
        stroke.fingerId = id;
        stroke.from = a;
        out.push_back(stroke);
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
        // Eight words in all, as in "10 drag 0 0.1 0.2 0.5 0.6 20": frame, verb, finger, two
        // points and the length.
        if (w.size() != 8 || !ParseNumber(w[7], frames) || frames < 1 ||
            frames > MAX_SCRIPT_FRAME) {
            return fmt::format(
                "'drag' takes a finger, x0 y0 x1 y1 and a number of frames from 1 to {}",
                MAX_SCRIPT_FRAME);
        }
        Stroke stroke;
        stroke.kind = Kind::Drag;
        stroke.frame = frame;
        stroke.fingerId = id;
        stroke.from = a;
        stroke.to = b;
        stroke.frames = frames;
        out.push_back(stroke);
        return {};
    }
    return fmt::format("unknown action \"{}\" (down, move, up, tap or drag)", Log::Excerpt(verb));
}

}  // namespace

// Does nothing without a current engine; events then wait in the queue until something calls
// BeginFrame.
void Input::EnsureSystem() {
    if (Engine::HasCurrent())
        Engine::Current().System<InputSystem>();
}

void Input::QueuePointer(int fingerId, PointerAction action, glm::vec2 screenPosition) {
    EnsureSystem();
    queue_.push_back({fingerId, action, screenPosition});
}

// Queued like any other event, so it takes effect at the next BeginFrame and in order with the
// events around it. The finger and position are ignored, because the cancel flag is tested first.
// It leaves out EnsureSystem, so the system's destructor can call it without asking the engine for
// the system again.
void Input::CancelAll() {
    queue_.push_back({0, PointerAction::Up, {}, true});
}

// The frame of the stroke's final event. A tap at frame 10 goes up at 11; a drag at frame 10 over
// 5 frames is down at 10, moves at 11 to 15 and goes up at 16.
int ScriptStroke::LastFrame() const {
    switch (kind) {
        case Kind::Single:
            return frame;
        case Kind::Tap:
            return frame + 1;
        case Kind::Drag:
            return frame + frames + 1;
    }
    return frame;
}

// Computes the stroke's event for one frame from its start alone, without stored progress, and
// returns false outside the stroke's frames. Each frame from the first to the last has exactly one
// event.
bool ScriptStroke::EventAt(int at, ScriptedPointer& out) const {
    const int k = at - frame;
    if (k < 0 || at > LastFrame())
        return false;
    out = {at, PointerAction::Down, fingerId, from};
    switch (kind) {
        case Kind::Single:
            out.action = action;
            break;
        case Kind::Tap:
            out.action = k == 0 ? PointerAction::Down : PointerAction::Up;
            break;
        case Kind::Drag:
            if (k > frames) {
                out.action = PointerAction::Up;
                out.position = to;
            } else if (k > 0) {
                // k runs from 1 to frames, so a drag over 4 frames moves to 0.25, 0.5, 0.75 and 1
                // of the way. The up that follows is at the end point too.
                const float t = static_cast<float>(k) / static_cast<float>(frames);
                out.action = PointerAction::Move;
                out.position = from + (to - from) * t;
            }
            break;
    }
    return true;
}

// Plays one script frame: takes in the strokes that have started, emits their events, drops the
// finished ones and advances the frame. Strokes must be sorted by starting frame, since the first
// loop stops at the first one still to come. `active` is kept in script order instead, so events
// of one frame come out in the order the lines were written, even if a later line started earlier.
void ScriptCursor::Step(std::vector<ScriptedPointer>& out) {
    auto byLine = [this](std::size_t x, std::size_t y) { return lines[x] < lines[y]; };
    for (; next < strokes.size() && strokes[next].frame <= frame; ++next)
        active.insert(std::upper_bound(active.begin(), active.end(), next, byLine), next);
    ScriptedPointer event;
    for (std::size_t i : active)
        if (strokes[i].EventAt(frame, event))
            out.push_back(event);
    // Must run after the events are emitted, as a stroke's last frame still has its up to deliver.
    std::erase_if(active, [this](std::size_t i) { return strokes[i].LastFrame() <= frame; });
    ++frame;
}

// Parses line by line; a bad line is logged with its number and skipped, and the rest still plays.
ScriptCursor Input::ParseStrokes(std::string_view text, std::string_view sourceName) {
    std::vector<ScriptStroke> strokes;
    int lineNumber = 0;
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++lineNumber;
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        if (std::string error = ParseLine(line, strokes); !error.empty())
            Log::WarningF("{}:{}: {}; line skipped", sourceName, lineNumber, error);
    }
    std::vector<std::size_t> order(strokes.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&strokes](std::size_t x, std::size_t y) {
        return strokes[x].frame < strokes[y].frame;
    });
    ScriptCursor cursor;
    cursor.strokes.reserve(strokes.size());
    cursor.lines.reserve(strokes.size());
    for (std::size_t i : order) {
        cursor.strokes.push_back(strokes[i]);
        cursor.lines.push_back(static_cast<int>(i));
    }
    return cursor;
}

// Expands a whole script at once, with positions left as fractions of the screen.
std::vector<ScriptedPointer> Input::ParseScript(std::string_view text,
                                                std::string_view sourceName) {
    ScriptCursor cursor = ParseStrokes(text, sourceName);
    std::vector<ScriptedPointer> out;
    while (!cursor.Done()) {
        // Nothing happens between strokes: go straight to the next one.
        if (cursor.active.empty())
            cursor.frame = std::max(cursor.frame, cursor.strokes[cursor.next].frame);
        cursor.Step(out);
    }
    return out;
}

// Replaces any script already playing. Returns true even if every line was skipped; only
// LoadScript reports failure, for a file it cannot open.
bool Input::LoadScriptText(std::string_view text, std::string_view sourceName) {
    EnsureSystem();
    script_ = ParseStrokes(text, sourceName);
    scriptActive_ = !script_.Done();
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

// Plays one script frame per BeginFrame call, so a script counts frames and not seconds. Positions
// are scaled by the screen size of the moment: x 0.5 on a width of 800 becomes 400. The events
// join the end of the queue, behind any put off from the frame before.
void Input::ApplyScriptEvents() {
    if (!scriptActive_)
        return;
    const glm::vec2 screen = screenSize_;
    scriptFrameEvents_.clear();
    script_.Step(scriptFrameEvents_);
    for (const ScriptedPointer& e : scriptFrameEvents_)
        queue_.push_back({e.fingerId, e.action, e.position * screen});
    if (script_.Done())
        scriptActive_ = false;
}

void Input::QueueKey(KeyCode key) {
    EnsureSystem();
    keysQueued_.push_back(key);
}

bool Input::GetKeyDown(KeyCode key) {
    return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

// Builds the frame's input in a fixed order: keys, aging of last frame's touches, script events,
// then the queue. Script events must be added before the queue is read to count in this frame.
void Input::BeginFrame() {
    const double now = Time::unscaledTimeAsDouble();
    // Keys queued since the last call become this frame's keys, and the clear drops the previous
    // ones, so a press is reported for one frame.
    keysDown_.swap(keysQueued_);
    keysQueued_.clear();
    // Touches that ended last frame are gone; the rest hold still until an event says otherwise.
    for (std::size_t i = touches_.size(); i-- > 0;) {
        // Walking from the back keeps the indices still to be visited valid after an erase.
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
    // Once one event of a finger is put off, its later ones must wait too, or they would overtake
    // it. Down, up, down queued together take three frames: the first begins the touch, the second
    // ends it and the third begins a new one.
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
        // Finger 0 drives the mouse, and a move without a touch still shifts the pointer.
        if (e.fingerId == 0)
            mousePosition_ = e.position;
        if (deferred.contains(e.fingerId)) {
            later.push_back(e);
            continue;
        }
        int index = indexOf(e.fingerId);
        Touch* t = index >= 0 ? &touches_[static_cast<std::size_t>(index)] : nullptr;
        // The touch has ended or been cancelled but stays listed for this frame. A new down waits
        // until the entry is erased; moves and ups are dropped.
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
                // Several moves in a frame add up: from 0 to 3 and then 5 gives a delta of 5. A
                // move to the same place leaves the touch stationary, and a finger that is not
                // down is ignored.
                if (t && e.position != t->position) {
                    t->deltaPosition += e.position - t->position;
                    t->position = e.position;
                    // A touch that began this frame keeps Began, so readers do not miss its start.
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
                // An up may arrive at a new position, and that last stretch counts in the delta.
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                t->phase = TouchPhase::Ended;
                changedAt_[static_cast<std::size_t>(index)] = now;
                break;
        }
    }
    // Replaced only now, because the loop above was reading queue_.
    queue_ = std::move(later);
    for (std::size_t i = 0; i < touches_.size(); ++i) {
        // Time since the touch last changed: 0 in a frame where it did, growing while it rests.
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

// Null when the finger has no touch. The pointer reaches into touches_, so it must not be kept
// past the next BeginFrame, which may erase or move entries.
const Touch* Input::FindTouch(int fingerId) {
    for (const Touch& t : touches_)
        if (t.fingerId == fingerId)
            return &t;
    return nullptr;
}

// Only button 0 exists, standing for finger 0; other buttons read as not pressed. In the frame the
// touch ends this is already false while GetMouseButtonUp is true, and a cancelled touch counts as
// released too.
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

// Clears touches, queues, script and keys, but leaves the screen size as it was set.
void Input::ResetForTests() {
    touches_.clear();
    changedAt_.clear();
    queue_.clear();
    script_ = {};
    scriptFrameEvents_.clear();
    scriptActive_ = false;
    mousePosition_ = glm::vec2{0.0f};
    keysQueued_.clear();
    keysDown_.clear();
}

}  // namespace platform
