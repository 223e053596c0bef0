/*
 * Keeps each system's particles in a vector and one live count shared by all systems, which Emit
 * holds against the quality preset's budget. Once Play has run, Update ages particles through
 * Simulate, then fires due bursts and the steady rate through Emit; Draw turns what is left into
 * screen-aligned quads. Whatever changes a vector's size must change the shared count by the same
 * amount.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/render/QualitySettings.h"
#include "platform/render/Sprites.h"
#include "platform/render/WorldPass.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace platform {
namespace {
int g_live = 0;
constexpr float GRAVITY = 9.81f;
}  // namespace

int ParticleSystem::TotalLiveParticles() {
    return g_live;
}

float ParticleSystem::Next() {
    // splitmix64: small, fast and the same everywhere; kept apart from the game's generator
    // so effects never change what the game draws next.
    std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the result starts at 0 and never reaches 1; more
    // bits could round up to 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::Awake() {
    if (playOnAwake)
        Play();
}

// Gives the particles back to the shared count; otherwise a destroyed system would go on shrinking
// the room of the others.
void ParticleSystem::OnDestroy() {
    Clear();
}

void ParticleSystem::Play() {
    // While the system still plays, even fading out after Stop, the cycle and the random sequence
    // carry on instead of restarting.
    if (!playing_) {
        rng_ = randomSeed;
        cycleTime_ = 0;
        emitCarry_ = 0;
        nextBurst_ = 0;
    }
    playing_ = true;
    emitting_ = true;
    // Update walks the bursts by index and stops at the first one not yet due, so they must be in
    // time order.
    std::sort(bursts.begin(), bursts.end(),
              [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear)
        Clear();
    // With particles left, playing_ stays true so that Update keeps ageing them; it clears the
    // flag once the last has died.
    if (particles_.empty())
        playing_ = false;
}

void ParticleSystem::Clear() {
    g_live -= static_cast<int>(particles_.size());
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    const int budget = QualitySettings::current().particleBudget;
    // The tightest limit wins: with a budget of 150, 140 live in all and room in this system, a
    // request for 30 yields 10. The result can be negative after the preset is lowered; nothing is
    // emitted then.
    count = std::min({count, maxParticles - particleCount(), budget - g_live});
    if (count <= 0)
        return;
    const glm::mat4 m = transform()->localToWorldMatrix();
    for (int i = 0; i < count; ++i) {
        Particle p;
        glm::vec3 local(0.0f), dir(0.0f, 1.0f, 0.0f);
        const float a = Next() * 6.2831853f;
        switch (shape) {
            case ParticleShape::Circle: {
                // The square root spreads points evenly over the disc: a draw of 0.25 gives half
                // the radius, which encloses a quarter of the area.
                const float r = radius * std::sqrt(Next());
                local = {std::cos(a) * r, std::sin(a) * r, 0};
                dir = {std::cos(a), std::sin(a), 0};
                break;
            }
            case ParticleShape::Cone: {
                const float spread = glm::radians(coneAngle) * (Next() * 2.0f - 1.0f);
                local = {radius * (Next() * 2.0f - 1.0f), 0, 0};
                dir = {std::sin(spread), std::cos(spread), 0};
                break;
            }
            case ParticleShape::Box:
                local = {(Next() - 0.5f) * boxSize.x, (Next() - 0.5f) * boxSize.y,
                         (Next() - 0.5f) * boxSize.z};
                dir = {std::cos(a), std::sin(a), 0};
                break;
        }
        const float speed = Range(startSpeed);
        // The floor keeps the division by lifetime in Draw away from zero.
        p.lifetime = std::max(1e-3f, Range(startLifetime));
        p.size = Range(startSize);
        p.color = Color::Lerp(startColorMin, startColorMax, Next());
        if (simulationSpace == SimulationSpace::World) {
            p.position = glm::vec3(m * glm::vec4(local, 1.0f));
            // A w of 0 leaves out the translation. Normalising then removes the object's scale, so
            // the speed is in world units; a zero-length direction gives a still particle.
            p.velocity = glm::vec3(m * glm::vec4(dir, 0.0f));
            const float l = glm::length(p.velocity);
            p.velocity = l > 0 ? p.velocity / l * speed : glm::vec3(0.0f);
        } else {
            p.position = local;
            p.velocity = dir * speed;
        }
        particles_.push_back(p);
    }
    g_live += count;
}

void ParticleSystem::Simulate(float dt) {
    const glm::vec3 gravity{0.0f, -GRAVITY * gravityModifier, 0.0f};
    const std::size_t before = particles_.size();
    std::erase_if(particles_, [&](Particle& p) {
        p.age += dt;
        if (p.age >= p.lifetime)
            return true;
        // In local space this pulls along the object's own −y axis, because Draw applies the
        // transform afterwards.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        return false;
    });
    g_live -= static_cast<int>(before - particles_.size());
}

void ParticleSystem::Update() {
    if (!playing_)
        return;
    const float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    // Runs before emission, so particles born in this frame are drawn at age 0 first.
    Simulate(dt);
    if (emitting_) {
        const float from = cycleTime_;
        cycleTime_ += dt;
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= cycleTime_) {
            if (bursts[nextBurst_].time >= from || from == 0.0f)
                Emit(bursts[nextBurst_].count);
            ++nextBurst_;
        }
        // The fraction carries over: at 20 per second and 0.03 s frames, the first adds 0.6 and
        // emits none, the second reaches 1.2, emits one and keeps 0.2. Particles that Emit refuses
        // are not owed later.
        emitCarry_ += rateOverTime * dt;
        const int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
        if (cycleTime_ >= duration) {
            if (looping) {
                // The overshoot is kept: with a duration of 1, a time of 1.02 wraps to 0.02.
                // Bursts before 0.02 fire here, since the next frame starts after them; one at
                // exactly the wrapped time is left to that frame.
                cycleTime_ = std::fmod(cycleTime_, std::max(duration, 1e-3f));
                nextBurst_ = 0;
                while (nextBurst_ < bursts.size() && bursts[nextBurst_].time < cycleTime_)
                    Emit(bursts[nextBurst_++].count);
            } else {
                emitting_ = false;
            }
        }
    }
    if (!emitting_ && particles_.empty())
        playing_ = false;
}

void ParticleSystem::Draw(render_detail::WorldPass& pass) {
    if (particles_.empty())
        return;
    static const SpritePtr soft = Sprites::Circle(32);
    const Sprite& s = sprite ? *sprite : *soft;
    const glm::mat4 m = transform()->localToWorldMatrix();
    const bool local = simulationSpace == SimulationSpace::Local;
    for (const Particle& p : particles_) {
        const float t = p.age / p.lifetime;
        const Color c = p.color * Color::Lerp(colorOverLifetimeStart, colorOverLifetimeEnd, t);
        if (c.a <= 0.003f)
            continue;
        const float size =
            p.size * (sizeOverLifetimeStart + (sizeOverLifetimeEnd - sizeOverLifetimeStart) * t);
        const glm::vec3 world = local ? glm::vec3(m * glm::vec4(p.position, 1.0f)) : p.position;
        const glm::vec3 sp = pass.Project(world);
        if (!pass.Visible(sp.z))
            continue;
        const float d = size * pass.PixelsPerUnit(sp.z);
        if (d < 0.5f)
            continue;
        const glm::vec2 corners[4] = {{sp.x - d * 0.5f, sp.y - d * 0.5f},
                                      {sp.x + d * 0.5f, sp.y - d * 0.5f},
                                      {sp.x + d * 0.5f, sp.y + d * 0.5f},
                                      {sp.x - d * 0.5f, sp.y + d * 0.5f}};
        // Colours change every frame, so these stay textured quads in one batch rather than
        // pre-tinted copies.
        pass.batch().Quad(s.texture.get(), corners, s.uv, c);
    }
}

}  // namespace platform
