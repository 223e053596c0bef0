/*
 * Watches the level creator for a new segment and dresses it once, with objects parented to that
 * segment. Update waits until the segment and its fences exist; Dress then builds a ring from the
 * fences, tries for a diamond inside it and walks its edges to place plants outside. One local
 * generator feeds each random choice, so the order of the draws decides the layout.
 */
#include "game/actors/PoolDressing.h"

#include <cmath>

#include "game/core/GameData.h"
#include "game/level/Fence.h"
#include "game/level/LevelCreator.h"
#include "game/level/LevelSegment.h"
#include "platform/base/Random.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace game {

void PoolDressing::Update() {
    if (!levelCreator || !levelCreator->currentLevelSegment || levelCreator->fences.empty())
        return;
    if (_dressed.get() == levelCreator->currentLevelSegment.get())
        return;
    // Marked before dressing, so each pool gets one attempt; the count then gives the next pool a
    // seed of its own.
    _dressed = levelCreator->currentLevelSegment;
    ++_pools;
    Dress(*_dressed);
}

void PoolDressing::Dress(LevelSegment& segment) {
    std::vector<glm::vec2> ring;
    for (const auto& fence : levelCreator->fences)
        if (fence)
            ring.emplace_back(fence->point1.x, fence->point1.y);
    // Fewer than three points enclose no area, so such a pool stays bare.
    if (ring.size() < 3)
        return;
    glm::vec2 centre{0.0f}, lo = ring[0], hi = ring[0];
    for (glm::vec2 p : ring) {
        centre += p;
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    centre /= static_cast<float>(ring.size());

    // Level 2 and its first pool give 2 * 7919 + 1 = 15839.
    platform::RandomState random(static_cast<std::uint32_t>(GameData::level) * 7919u +
                                 static_cast<std::uint32_t>(_pools));
    const auto range = [&random](float a, float b) { return a + (b - a) * random.NextFloat01(); };
    platform::Transform* parent = segment.transform();

    if (GameData::level >= FIRST_DIAMOND_LEVEL && diamond_prefab && segment.groundCollider2D) {
        for (int i = 0; i < DIAMOND_DRAWS; ++i) {
            // Braces fix the order of evaluation: x is drawn before y.
            const glm::vec2 p{range(lo.x, hi.x), range(lo.y, hi.y)};
            // Well inside: the four points a little way around it are in the water too.
            bool inside = true;
            for (glm::vec2 d : {glm::vec2{1.5f, 0}, {-1.5f, 0}, {0, 1.5f}, {0, -1.5f}})
                inside = inside && segment.groundCollider2D->OverlapPoint(p + d);
            if (!inside)
                continue;
            if (platform::GameObject* diamond = platform::Instantiate(diamond_prefab, parent))
                diamond->transform()->SetPosition({p.x, p.y, -0.3f});
            break;
        }
    }

    // Grass beside every other corner, a seed beside the others, just outside the ring.
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const glm::vec2 a = ring[i];
        const glm::vec2 b = ring[(i + 1) % ring.size()];
        // Lands between 20% and 80% of the way along the edge, clear of the corners.
        const glm::vec2 middle = (a + b) * 0.5f + (b - a) * range(-0.3f, 0.3f);
        glm::vec2 out = middle - centre;
        const float length = std::sqrt(out.x * out.x + out.y * out.y);
        // A point on the centre has no outward direction to normalise.
        if (length < 1e-3f)
            continue;
        out /= length;
        // The distance from the edge point is 1.12 to 1.96 units.
        const glm::vec2 at = middle + out * EDGE_OFFSET * range(0.8f, 1.4f);
        const platform::Template* chosen = nullptr;
        if (i % 2 == 0 && !grass_prefabs.empty())
            chosen =
                &grass_prefabs[static_cast<std::size_t>(random.NextU32() % grass_prefabs.size())];
        else if (seed_prefab)
            chosen = &seed_prefab;
        if (chosen && *chosen)
            if (platform::GameObject* made = platform::Instantiate(*chosen, parent))
                made->transform()->SetPosition({at.x, at.y, 0.05f});
    }
}

}  // namespace game
