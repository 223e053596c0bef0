/*
 * Turns each list of words into templates, one per word, whose builder lays out an outlined label
 * and attaches the behaviour that animates it. Once built, a word needs nothing more from its
 * caller: the behaviour starts its own tweens and ends by destroying its object. The two public
 * list functions differ only in words and colour, and registration walks both, so a template taken
 * from a list has the same name as the registered one.
 */
#include "game/scenes/CheerUpTemplates.h"

#include <span>
#include <string>

#include "platform/scene/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

constexpr const char* PREFIX = "CheerUp/";
constexpr glm::vec2 WORD_SIZE{700.0f, 160.0f};
constexpr float FONT_SIZE = 96.0f;
constexpr float POP_SECONDS = 0.3f;
constexpr float POP_OVERSHOOT = 2.0f;
/// The word floats this far up (reference pixels) while it shows.
constexpr float RISE = 80.0f;
// Equals FADE_DELAY + FADE_SECONDS (0.7 + 0.4 = 1.1), so the rise and the fade finish together;
// change the three as a set.
constexpr float RISE_SECONDS = 1.1f;
constexpr float FADE_DELAY = 0.7f;
constexpr float FADE_SECONDS = 0.4f;

/// Pops the word in, floats it up, fades it out and removes it. It runs on scaled time, so an
/// advert that stops the game holds the word where it is.
class CheerUpWord final : public platform::Behaviour {
  public:
    // Filled in by WordTemplate. The fade and the removal both depend on it: without a group,
    // Start returns after setting up the pop and the rise.
    platform::Ref<platform::CanvasGroup> group;

  protected:
    void Start() override {
        platform::Transform* t = transform();
        platform::TweenScale(t, 1.0f, POP_SECONDS)
            .From(glm::vec3{0.0f})
            .SetEase(platform::Ease::OutBack, POP_OVERSHOOT);
        platform::TweenLocalMoveBy(t, {0.0f, RISE, 0.0f}, RISE_SECONDS);
        platform::CanvasGroup* g = group.get();
        if (!g)
            return;
        // The completion callback tests this handle first, so a word that something else has
        // already destroyed is left alone.
        platform::Ref<platform::GameObject> self(gameObject());
        platform::Tween::To([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 0.0f,
                            FADE_SECONDS)
            .SetTarget(g)
            .SetDelay(FADE_DELAY)
            .OnComplete([self] {
                if (self)
                    platform::Destroy(self.get());
            });
    }
};

// The word is copied into a string that the builder captures by value, so the template can be
// built long after this call returns. "Nice!" gives the template "CheerUp/Nice!" and an object
// called "CheerUp Nice!".
platform::Template WordTemplate(const char* word, platform::Color color) {
    const std::string text = word;
    return {PREFIX + text, [text, color](platform::Transform* parent) {
                auto* rect = platform::RectTransform::Create("CheerUp " + text, parent);
                rect->SetSizeDelta(WORD_SIZE);
                platform::GameObject* go = rect->gameObject();
                auto* label = go->AddComponent<platform::Text>();
                label->text = text;
                label->fontSize = FONT_SIZE;
                label->color = color;
                label->style.bold = true;
                label->style.effect = platform::TextEffect::Outline;
                label->style.effectColor = platform::Color::Hex(0x1d3557);
                label->style.effectDistance = 4.0f;
                auto* popper = go->AddComponent<CheerUpWord>();
                popper->group = go->AddComponent<platform::CanvasGroup>();
                return go;
            }};
}

std::vector<platform::Template> Templates(std::span<const char* const> words,
                                          platform::Color color) {
    std::vector<platform::Template> out;
    for (const char* word : words)
        out.push_back(WordTemplate(word, color));
    return out;
}

}  // namespace

std::vector<platform::Template> GoodCheerUpTemplates() {
    return Templates(GOOD_CHEER_UPS, platform::Color::Hex(0xffd166));
}

std::vector<platform::Template> ReallyGoodCheerUpTemplates() {
    return Templates(REALLY_GOOD_CHEER_UPS, platform::Color::Hex(0xff7b54));
}

void RegisterCheerUpTemplates() {
    for (const auto& list : {GoodCheerUpTemplates(), ReallyGoodCheerUpTemplates()})
        for (const platform::Template& t : list)
            platform::Resources::RegisterTemplate(t);
}

}  // namespace game
