#pragma once
// Touches and the mouse. The window's event pump queues pointer events (SDL finger events, and
// the mouse as finger 0); once per frame, before anything else runs, the engine's input system
// turns the queue into this frame's touches with their phases:
//   Began       the finger went down this frame;
//   Moved       it moved this frame;
//   Stationary  it is down and did not move;
//   Ended       it went up this frame (the touch is gone next frame);
//   Canceled    the window lost it (focus lost, or the engine stopped).
// A finger that goes down and up between two frames is still seen as Began for one frame and
// Ended the next, so nothing a player does is lost. Positions are screen pixels, origin at the
// bottom-left, y up (the same space as the interface and camera rays).
//
// Scripted touches (`--touches FILE`, and tests) replay a text file, one event per line:
//   <frame> down <finger> <x> <y>
//   <frame> move <finger> <x> <y>
//   <frame> up   <finger> <x> <y>
//   <frame> tap  <finger> <x> <y>                        down at <frame>, up the frame after
//   <frame> drag <finger> <x0> <y0> <x1> <y1> <frames>   down at (x0,y0) at <frame>, one move per
//                                                        frame reaching (x1,y1) after <frames>
//                                                        frames, up there the frame after
// <frame> counts the frames run since the script was loaded, from 0 to 1,000,000 (a drag's
// <frames> too). x and y are fractions of the screen from the bottom-left corner (0..1), so a
// script works at any window size; x and y that are not finite numbers make the line
// unreadable. Text after `#` is a comment; blank lines are ignored. A line that cannot be read
// is reported in the log with its line number and skipped. Lines need not be in frame order.
// A loaded script keeps one entry per line and makes each frame's events as that frame comes,
// so a long drag costs no more memory than a tap.

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace platform {

enum class PointerAction { Down, Move, Up };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// The few keys a desktop build listens to (development panels, leaving a screen).
enum class KeyCode { Escape, Space, Return, Backquote, F1, F2, F3, F4 };

struct Touch {
    int fingerId = 0;
    /// Screen pixels, origin bottom-left, y up.
    glm::vec2 position{0.0f};
    /// Where the finger went down.
    glm::vec2 rawPosition{0.0f};
    /// Movement since the last frame.
    glm::vec2 deltaPosition{0.0f};
    /// Real seconds since the touch last changed.
    float deltaTime = 0.0f;
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

/// One event of a touch script, in normalised screen units.
struct ScriptedPointer {
    int frame = 0;
    PointerAction action = PointerAction::Down;
    int fingerId = 0;
    glm::vec2 position{0.0f};  ///< 0..1 of the screen from the bottom-left
};

/// One readable script line: a single event, a tap or a drag.
struct ScriptStroke {
    enum class Kind { Single, Tap, Drag };
    Kind kind = Kind::Single;
    int frame = 0;                               ///< the first frame it acts in
    PointerAction action = PointerAction::Down;  ///< Single only
    int fingerId = 0;
    glm::vec2 from{0.0f};
    glm::vec2 to{0.0f};  ///< Drag only
    int frames = 0;      ///< Drag only: frames of movement
    int LastFrame() const;
    /// The event it makes at `frame`, if any.
    bool EventAt(int frame, ScriptedPointer& out) const;
};

/// Plays strokes frame by frame; strokes of the same frame act in line order.
struct ScriptCursor {
    std::vector<ScriptStroke> strokes;  // sorted by first frame, in line order within one
    std::vector<int> lines;             // parallel to strokes: the line order
    std::size_t next = 0;
    std::vector<std::size_t> active;  // started and not finished, in line order
    int frame = 0;
    bool Done() const { return next >= strokes.size() && active.empty(); }
    /// Appends this frame's events to `out` and moves on to the next frame.
    void Step(std::vector<ScriptedPointer>& out);
};

class Input final {
  public:
    /// Queues a pointer event for the next frame (the window's event pump; mouse = finger 0).
    static void QueuePointer(int fingerId, PointerAction action, glm::vec2 screenPosition);
    /// Ends every touch as Canceled at the next frame (focus lost).
    static void CancelAll();

    /// Reads a touch script file and plays it from the next frame on. Returns false (and logs)
    /// when the file cannot be opened; bad lines are logged and skipped.
    static bool LoadScript(const std::string& path);
    /// The same from text; `sourceName` names it in log lines.
    static bool LoadScriptText(std::string_view text, std::string_view sourceName = "touches");
    /// Parses a script without playing it (bad lines are logged and skipped) and lists every
    /// event it makes, frame by frame: as long as the frames it spans (for tests and tools).
    static std::vector<ScriptedPointer> ParseScript(std::string_view text,
                                                    std::string_view sourceName = "touches");
    /// True while a loaded script still has events to play.
    static bool IsScriptPlaying();

    /// The touches of this frame, in the order the fingers went down.
    static int touchCount() { return static_cast<int>(touches_.size()); }
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches() { return touches_; }
    /// The touch of this finger this frame, or nullptr.
    static const Touch* FindTouch(int fingerId);

    /// Finger 0 seen as the left mouse button (other buttons are never down).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// The last position of finger 0, in screen pixels.
    static glm::vec2 mousePosition() { return mousePosition_; }

    /// Queues a key press for the next frame (the window's event pump).
    static void QueueKey(KeyCode key);
    /// Whether the key was pressed since the last frame.
    static bool GetKeyDown(KeyCode key);

    /// The size in pixels that scripted touches are scaled to: the screen's. The screen keeps it
    /// current whenever its own size changes (1080 × 1920 before that); ResetForTests keeps it.
    static void SetScreenSize(int width, int height);

    /// Turns the queued events (and this frame's scripted ones) into this frame's touches.
    /// The engine's input system calls it once per frame; tests without an engine may too.
    static void BeginFrame();
    /// Forgets every touch, queued event and script.
    static void ResetForTests();

  private:
    struct Queued {
        int fingerId;
        PointerAction action;
        glm::vec2 position;
        bool cancel = false;
    };
    static ScriptCursor ParseStrokes(std::string_view text, std::string_view sourceName);
    static void EnsureSystem();
    static void ApplyScriptEvents();

    static inline std::vector<Touch> touches_;
    static inline std::vector<Queued> queue_;
    static inline ScriptCursor script_;
    static inline std::vector<ScriptedPointer> scriptFrameEvents_;
    static inline bool scriptActive_ = false;
    static inline glm::vec2 mousePosition_{0.0f};
    static inline glm::vec2 screenSize_{1080.0f, 1920.0f};
    static inline std::vector<KeyCode> keysQueued_;
    static inline std::vector<KeyCode> keysDown_;
    static inline std::vector<double> changedAt_;  // parallel to touches_: real time of change
};

}  // namespace platform
