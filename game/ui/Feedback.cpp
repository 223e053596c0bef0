/*
 * Plays the shared interface sounds, skipping them when there is no SoundManager; the haptic pulse
 * of a click is sent either way.
 */
#include "game/ui/Feedback.h"

#include "game/audio/SoundManager.h"
#include "platform/services/Haptics.h"

namespace game {

void PlayClick() {
    if (SoundManager* sound = SoundManager::Instance())
        SoundManager::PlayOneShot(sound->click);
    platform::Haptics::Medium();
}

void PlayWhoosh() {
    if (SoundManager* sound = SoundManager::Instance())
        SoundManager::PlayOneShot(sound->whoosh);
}

}  // namespace game
