#pragma once
// The words of praise that pop up over the HUD after a good cut: each pops in, floats up a
// little and fades away, then removes itself.

#include <vector>

#include "platform/scene/Resources.h"

namespace game {

/// Words for a cut that removed at least 30 % of the two sides' area measures.
inline constexpr const char* GOOD_CHEER_UPS[] = {"Nice!", "Good cut!", "Sweet!"};
/// Words for a cut that removed at least half.
inline constexpr const char* REALLY_GOOD_CHEER_UPS[] = {"Amazing!", "Awesome!", "Splendid!"};

/// Registers one template per word, named "CheerUp/" followed by the word.
void RegisterCheerUpTemplates();
/// The templates of the words above, in their order, for the level creator's lists.
std::vector<platform::Template> GoodCheerUpTemplates();
std::vector<platform::Template> ReallyGoodCheerUpTemplates();

}  // namespace game
