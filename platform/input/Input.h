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
    /// Parses a script without playing it (bad lines are logged and skipped).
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
    static void EnsureSystem();
    static void ApplyScriptEvents();

    static inline std::vector<Touch> touches_;
    static inline std::vector<Queued> queue_;
    static inline std::vector<ScriptedPointer> script_;  // sorted by frame
    static inline std::size_t scriptNext_ = 0;
    static inline int scriptFrame_ = 0;
    static inline bool scriptActive_ = false;
    static inline glm::vec2 mousePosition_{0.0f};
    static inline glm::vec2 screenSize_{1080.0f, 1920.0f};
    static inline std::vector<KeyCode> keysQueued_;
    static inline std::vector<KeyCode> keysDown_;
    static inline std::vector<double> changedAt_;  // parallel to touches_: real time of change
};

}  // namespace platform
