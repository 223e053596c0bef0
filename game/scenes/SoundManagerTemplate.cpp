// The "SoundManager" template: every effect is synthesised once per process and shared by
// every instance made from the template. Synthesis runs on the background worker, so building
// the template (at the game's first frame) costs nothing: the effects are asked for first and
// are ready within a few tens of ms, the ten seconds of music after them; the music channel
// takes the music when it is ready.

#include <initializer_list>
#include <map>
#include <utility>

#include "game/audio/SoundManager.h"
#include "game/audio/SoundRecipes.h"
#include "game/scenes/CoreTemplates.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"

namespace game {
namespace {

using platform::AudioClipPtr;

AudioClipPtr Clip(SoundRecipe sound, int variant = 0) {
    static std::map<std::pair<SoundRecipe, int>, AudioClipPtr> cache;
    AudioClipPtr& clip = cache[{sound, variant}];
    if (!clip)
        clip = SoundRecipes::MakeInBackground(sound, variant);
    return clip;
}

void Fill(AudioClipArray& array, SoundRecipe sound, std::initializer_list<int> variants) {
    for (int v : variants)
        array.clips.push_back(Clip(sound, v));
}

platform::GameObject* BuildSoundManager(platform::Transform* parent) {
    auto* go = platform::GameObject::Create(SoundManager::TEMPLATE_NAME, parent);
    auto* sm = go->AddComponent<SoundManager>();
    sm->click = Clip(SoundRecipe::Click);
    sm->whoosh = Clip(SoundRecipe::Whoosh);
    sm->gameLose = Clip(SoundRecipe::Lose);
    sm->gameWin = Clip(SoundRecipe::Win);
    Fill(sm->ballsPop, SoundRecipe::Pop, {0, 1, 2});
    Fill(sm->ballBonus, SoundRecipe::Bonus, {0, 1, 2});
    sm->hitFence = Clip(SoundRecipe::HitFence);
    Fill(sm->slice, SoundRecipe::Slice, {0, 1, 2});
    sm->splash = Clip(SoundRecipe::Splash);
    sm->fenceHighlight = Clip(SoundRecipe::Highlight);
    sm->star = Clip(SoundRecipe::Star);
    sm->musicSource = {Clip(SoundRecipe::MusicLoop), true, 0.6f};
    return go;
}

}  // namespace

void RegisterSoundManagerTemplate() {
    platform::Resources::RegisterTemplate(SoundManager::TEMPLATE_NAME, BuildSoundManager);
}

}  // namespace game
