#pragma once
// The engine's quality presets, 0 the lowest. The adaptive quality manager moves between them;
// the renderer reads the particle budget, game code reads the effect detail. The resolution
// factor is each preset's suggested share of the starting screen size; applying it is left to
// whoever sets the level (the game's quality manager scales the screen itself).

#include <string>
#include <vector>

namespace platform {

struct QualityPreset {
    std::string name;
    float resolutionFactor = 1.0f;
    /// Live particles allowed across every particle system at once.
    int particleBudget = 1000;
    /// 0 plain, 1 some extras, 2 everything (outlines, shadows, splashes).
    int effectDetail = 2;
};

class QualitySettings final {
  public:
    static int GetQualityLevel() { return level_; }
    /// Clamped to the presets.
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    static void IncreaseLevel(bool applyExpensiveChanges = true);
    static void DecreaseLevel(bool applyExpensiveChanges = true);
    /// "Low", "Medium", "High".
    static std::vector<std::string> names();
    static const QualityPreset& current();
    static const QualityPreset& preset(int level);
    static int count();
    static void ResetForTests();

  private:
    static inline int level_ = 2;
};

}  // namespace platform
