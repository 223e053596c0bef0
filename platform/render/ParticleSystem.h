#pragma once
// CPU particles: bursts and a steady rate from a shape, each particle with a lifetime, speed,
// size and colour drawn from ranges, fading and growing over its life, pulled by gravity, in
// world or local space. All systems together stay within the quality preset's particle budget.
// Particles run on scaled time (they pause with the game) unless useUnscaledTime is set.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Draw.h"
#include "platform/render/RendererComponent.h"

namespace platform {

struct FloatRange {
    float min = 1, max = 1;
    FloatRange() = default;
    FloatRange(float v) : min(v), max(v) {}
    FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
    float time = 0;  ///< seconds into the cycle
    int count = 10;
};

enum class ParticleShape : std::uint8_t { Circle, Cone, Box };
enum class SimulationSpace : std::uint8_t { Local, World };

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0, lifetime = 1;
    float size = 1;
    Color color = Color::White();
};

class ParticleSystem final : public RendererComponent {
  public:
    // Main settings.
    float duration = 1.0f;  ///< seconds of one cycle
    bool looping = false;
    bool playOnAwake = true;
    bool useUnscaledTime = false;
    FloatRange startLifetime{1.0f};
    FloatRange startSpeed{2.0f};
    FloatRange startSize{0.2f};  ///< world units across
    Color startColorMin = Color::White();
    Color startColorMax = Color::White();
    float gravityModifier = 0.0f;  ///< times 9.81 units per second², downwards (−y)
    SimulationSpace simulationSpace = SimulationSpace::World;
    int maxParticles = 500;
    /// Random draws start from this seed at every Play, so effects repeat exactly.
    std::uint32_t randomSeed = 1;

    // Emission.
    float rateOverTime = 0.0f;  ///< particles per second while playing
    std::vector<ParticleBurst> bursts;

    // Shape: directions leave the object's +y axis (cone) or all round (circle, box).
    ParticleShape shape = ParticleShape::Circle;
    float radius = 0.5f;
    float coneAngle = 25.0f;  ///< degrees either side of the axis
    glm::vec3 boxSize{1.0f, 1.0f, 0.0f};

    // Over the lifetime (0 at birth, 1 at death): colour multiplied in, size factor.
    Color colorOverLifetimeStart = Color::White();
    Color colorOverLifetimeEnd = Color::White();
    float sizeOverLifetimeStart = 1.0f;
    float sizeOverLifetimeEnd = 1.0f;

    /// What each particle looks like; a soft white circle when empty.
    SpritePtr sprite;

    void Play();
    /// Stops emitting; live particles finish their lives (or vanish with `clear`).
    void Stop(bool clear = false);
    void Clear();
    /// Emits `count` particles now (within the budgets).
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    /// Live particles of this system.
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Live particles of every system: never above the preset's particle budget.
    static int TotalLiveParticles();

    void Draw(render_detail::WorldPass& pass) override;

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    float Next();  // uniform 0..1
    float Range(FloatRange r) { return r.min + (r.max - r.min) * Next(); }
    void Simulate(float dt);

    std::vector<Particle> particles_;
    float cycleTime_ = 0;
    float emitCarry_ = 0;
    std::size_t nextBurst_ = 0;
    std::uint64_t rng_ = 1;
    bool playing_ = false;
    bool emitting_ = false;
};

}  // namespace platform
