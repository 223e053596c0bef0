#pragma once
// The sound device: one-shot effects, looping voices and the music channel, mixed by the
// platform's mixer. Without a usable device the game runs silent and says so once in the log;
// the newest requests are still recorded, so tests can check what the game asked to hear.
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform {

/// How a sound was started.
enum class PlayKind {
    OneShot,  ///< fire and forget, overlapping anything else
    Voice,    ///< a sound that its owner stops, loops or changes the volume of
    Music,    ///< the one music track, on its own channel
};

/// One request to play, as the game made it (whether or not a device was there to hear it).
struct PlayRecord {
    std::uint64_t clipId = 0;
    std::string clipName;
    float volume = 1;  ///< as asked, before clamping to [0, 1]
    PlayKind kind = PlayKind::OneShot;
};

/// Device settings; the defaults are the game's.
struct AudioOptions {
    /// Empty: the platform's choice (SDL_AUDIODRIVER, else the first that works), falling back
    /// to the dummy driver when no sound device can be opened. A name forces that driver with
    /// no fallback.
    std::string driver;
    /// Mixing channels, one of which is kept for the music (at least 2).
    int channels = 24;
};

class Audio final {
  public:
    /// Returned instead of a play id when nothing was started.
    static constexpr int NO_PLAY = -1;

    /// Opens the device. Returns true when a device is open (real or dummy) and false when the
    /// game will run silent. Calling it again while open does nothing and returns true.
    static bool Init(const AudioOptions& options = {});
    /// Stops every sound and closes the device, after waiting for every clip still being made in
    /// the background. Plays are still recorded afterwards.
    static void Shutdown();
    /// Whether a device is open.
    static bool IsOpen();
    /// The driver in use ("dummy", "pulseaudio", ...), or empty when silent.
    static std::string DriverName();

    /// Plays a clip once at a volume in [0, 1], over whatever else is playing; when every
    /// effect channel is busy the oldest effect makes way. Returns a play id, or NO_PLAY when
    /// silent or the clip is empty.
    static int PlayOneShot(const AudioClipPtr& clip, float volume = 1);
    /// Starts a clip that its owner controls by the returned play id (NO_PLAY when silent).
    static int Play(const AudioClipPtr& clip, float volume, bool loop);
    /// Stops a play; unknown or finished ids are ignored.
    static void Stop(int playId);
    /// Whether the play is still sounding (false for NO_PLAY, finished and stopped plays).
    static bool IsPlaying(int playId);
    /// Changes the volume of a play that is still sounding.
    static void SetVolume(int playId, float volume);

    /// Starts the music on its own channel, fading in briefly so that it never starts on a
    /// click. If this clip is already the music, only the volume changes. A clip still being
    /// made in the background becomes the pending music instead: it starts at the first frame
    /// after its samples are there (unless stopped or replaced first), and this returns NO_PLAY.
    static int PlayMusic(const AudioClipPtr& clip, float volume = 1, bool loop = true);
    /// Starts the pending music if its clip is ready. The current engine calls it before every
    /// frame (from Init, or from PlayMusic when it leaves music pending).
    static void Update();
    /// Whether music was asked for and waits for its clip.
    static bool IsMusicPending();
    static void StopMusic();
    /// Volume in [0, 1] of the music (or of the pending music), now and for the rest of the track.
    static void SetMusicVolume(float volume);
    static bool IsMusicPlaying();

    /// The record keeps at most this many plays; past it, the oldest half is forgotten.
    static constexpr std::size_t PLAY_RECORD_LIMIT = 4096;

    /// The plays requested since the last ResetForTests, oldest first: all of them, or the
    /// newest when there were more than PLAY_RECORD_LIMIT.
    static const std::vector<PlayRecord>& PlayedForTests();
    /// Stops every sound, forgets the recorded plays and zeroes the mixed-frame count.
    static void ResetForTests();
    /// Output frames holding any sound that the mixer has produced since the device opened or
    /// the last ResetForTests. The dummy driver mixes in real time.
    static std::uint64_t MixedFramesForTests();
};

}  // namespace platform
