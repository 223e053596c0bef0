/*
 * Routes play requests through one lasting instance, which holds the saved switches, the music
 * setup and the keys of the sounds locked for now. The static methods fetch that instance, check
 * the switch and the clip, and hand over to the platform's audio. Timed plays go through
 * LockedPlay, whose coroutine holds the key until its time is up.
 */
#include "game/audio/SoundManager.h"

#include "platform/audio/Audio.h"
#include "platform/base/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/storage/PlayerPrefs.h"

namespace game {

using platform::AudioClipPtr;
using platform::PlayerPrefs;

SoundManager* SoundManager::Instance() {
    if (SoundManager* existing = _Instance.get())
        return existing;
    platform::GameObject* root = platform::Instantiate(platform::Resources::Load(TEMPLATE_NAME),
                                                       glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    // A null result leaves _Instance empty, so the next call tries again.
    SoundManager* made = root ? root->GetComponent<SoundManager>() : nullptr;
    _Instance = made;
    return made;
}

void SoundManager::Awake() {
    // A stored value other than 1 reads as off.
    _hasSound = PlayerPrefs::GetInt(SOUND_KEY, 1) == 1;
    _hasMusic = PlayerPrefs::GetInt(MUSIC_KEY, 1) == 1;
    platform::DontDestroyOnLoad(gameObject());
}

void SoundManager::OnDestroy() {
    // Only the registered instance clears the pointer, so destroying another copy leaves the live
    // one reachable.
    if (_Instance.get() == this)
        _Instance.reset();
}

void SoundManager::hasSound(bool value) {
    _hasSound = value;
    PlayerPrefs::SetInt(SOUND_KEY, value ? 1 : 0);
    PlayerPrefs::Save();
}

void SoundManager::hasMusic(bool value) {
    _hasMusic = value;
    PlayerPrefs::SetInt(MUSIC_KEY, value ? 1 : 0);
    PlayerPrefs::Save();
}

bool SoundManager::IsSoundEnabled() {
    SoundManager* sm = Instance();
    return sm && sm->hasSound();
}

bool SoundManager::IsMusicEnabled() {
    SoundManager* sm = Instance();
    return sm && sm->hasMusic();
}

void SoundManager::PlayBackgroundMusic() {
    SoundManager* sm = Instance();
    if (!sm || !sm->_hasMusic || !sm->musicSource.clip)
        return;
    platform::Audio::PlayMusic(sm->musicSource.clip, sm->musicSource.volume, sm->musicSource.loop);
}

void SoundManager::StopBackgroundMusic() {
    if (Instance())
        platform::Audio::StopMusic();
}

void SoundManager::PlayOneShot(const AudioClipPtr& ac, float volume) {
    SoundManager* sm = Instance();
    if (!sm || !sm->_hasSound || !ac)
        return;
    platform::Audio::PlayOneShot(ac, volume);
}

void SoundManager::PlayOneShot(const AudioClipArray& array, float volume) {
    SoundManager* sm = Instance();
    if (!sm || !sm->_hasSound || array.empty())
        return;
    // Relies on Range leaving out its upper bound, as an index of size() would run past the clips.
    const int index = platform::Random::Range(0, static_cast<int>(array.size()));
    platform::Audio::PlayOneShot(array.clips[static_cast<std::size_t>(index)], volume);
}

void SoundManager::PlayOneShotTimeLock(const AudioClipPtr& ac, float time, float volume) {
    SoundManager* sm = Instance();
    if (!sm || !sm->_hasSound || !ac)
        return;
    sm->LockedPlay(LockKey(ac), ac, time, volume);
}

void SoundManager::PlayOneShotTimeLock(const AudioClipArray& array, float time, float volume) {
    SoundManager* sm = Instance();
    if (!sm || !sm->_hasSound || array.empty())
        return;
    const std::int32_t key = LockKey(array);
    // Checked before the draw, so a refused call takes no number from the shared generator.
    // LockedPlay checks again because the single-clip overload comes to it untested.
    if (sm->IsLocked(key))
        return;
    const int index = platform::Random::Range(0, static_cast<int>(array.size()));
    sm->LockedPlay(key, array.clips[static_cast<std::size_t>(index)], time, volume);
}

void SoundManager::LockedPlay(std::int32_t key, const AudioClipPtr& ac, float time, float volume) {
    if (IsLocked(key))
        return;
    platform::Audio::PlayOneShot(ac, volume);
    StartCoroutine(TimeUnlock(time, key));
}

platform::Routine SoundManager::TimeUnlock(float time, std::int32_t item) {
    // Inserted before the wait, so the key is held for the whole delay. The set holds a key once,
    // so of two overlapping holds the first to end releases it.
    timeLock.insert(item);
    co_await platform::WaitForSeconds{time};
    timeLock.erase(item);
}

std::int32_t SoundManager::LockKey(const AudioClipPtr& ac) {
    // The clip must not be null; the callers here test it first.
    return static_cast<std::int32_t>(ac->id());
}

std::int32_t SoundManager::LockKey(const AudioClipArray& array) {
    return static_cast<std::int32_t>(array.GetInstanceID());
}

}  // namespace game
