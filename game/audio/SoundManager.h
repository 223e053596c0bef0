#pragma once
// The single place through which the game plays sound: effects as one-shots, the background
// music, the saved switches "Sound" and "Music" (1 on, 0 off, both on at first start) and time
// locks that keep a sound from starting again within a short time of its last start.
//
// Created on first use from the template "SoundManager" and kept across scene loads. Every play
// operation is static, goes through the instance and does nothing while sound is off (or when
// no instance can be made). Main thread only.

#include <cstdint>
#include <set>

#include "game/audio/AudioClipArray.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace game {

/// The music voice as the template sets it up: which clip, whether it loops, how loud.
struct MusicSource {
    platform::AudioClipPtr clip;
    bool loop = true;
    float volume = 1.0f;
};

class SoundManager final : public platform::Behaviour {
  public:
    static constexpr const char* TEMPLATE_NAME = "SoundManager";
    static constexpr const char* SOUND_KEY = "Sound";
    static constexpr const char* MUSIC_KEY = "Music";

    /// The single instance, made from the template on first use; nullptr only when the
    /// template is missing.
    static SoundManager* Instance();

    /// Effects switched on. Writing stores "Sound" and saves at once.
    bool hasSound() const { return _hasSound; }
    void hasSound(bool value);
    /// Music switched on. Writing stores "Music" and saves at once; it neither starts nor stops
    /// the music (the settings panel calls PlayBackgroundMusic or StopBackgroundMusic).
    bool hasMusic() const { return _hasMusic; }
    void hasMusic(bool value);

    static bool IsSoundEnabled();
    static bool IsMusicEnabled();
    /// Starts the music when music is on.
    static void PlayBackgroundMusic();
    /// Stops the music whatever the switch.
    static void StopBackgroundMusic();

    /// Plays a clip once at `volume` (0 to 1) when sound is on. An empty clip is ignored.
    static void PlayOneShot(const platform::AudioClipPtr& ac, float volume = 1.0f);
    /// Plays one clip of the set, drawn from the shared generator, when sound is on.
    static void PlayOneShot(const AudioClipArray& array, float volume = 1.0f);
    /// As PlayOneShot, unless the clip is locked; then locks it for `time` seconds of scaled
    /// time. With sound off nothing plays and nothing is locked.
    static void PlayOneShotTimeLock(const platform::AudioClipPtr& ac, float time,
                                    float volume = 1.0f);
    /// The same for a set: one lock covers every clip of the set.
    static void PlayOneShotTimeLock(const AudioClipArray& array, float time, float volume = 1.0f);

    /// Holds the lock `item` for `time` seconds of scaled time (taken at once).
    platform::Routine TimeUnlock(float time, std::int32_t item);

    /// Whether the lock `item` is held now.
    bool IsLocked(std::int32_t item) const { return timeLock.count(item) > 0; }
    /// The lock key of a clip and of a set of clips.
    static std::int32_t LockKey(const platform::AudioClipPtr& ac);
    static std::int32_t LockKey(const AudioClipArray& array);

    // Wired by the template.
    MusicSource musicSource;
    platform::AudioClipPtr click;
    platform::AudioClipPtr whoosh;
    platform::AudioClipPtr gameLose;
    platform::AudioClipPtr gameWin;
    AudioClipArray ballsPop;
    AudioClipArray ballBonus;
    platform::AudioClipPtr hitFence;
    AudioClipArray slice;
    platform::AudioClipPtr splash;
    platform::AudioClipPtr fenceHighlight;
    platform::AudioClipPtr star;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void LockedPlay(std::int32_t key, const platform::AudioClipPtr& ac, float time, float volume);

    static inline platform::Ref<SoundManager> _Instance;

    bool _hasSound = true;
    bool _hasMusic = true;
    std::set<std::int32_t> timeLock;
};

}  // namespace game
