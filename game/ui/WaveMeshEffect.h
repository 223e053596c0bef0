#pragma once
// Water on an interface picture: the picture is cut into a grid of small cells and the grid's
// corners move in waves that travel across it, up and down by up to `waveHeight` (and, with
// `sideways`, a share of that across). Each corner moves by where it lies, so neighbouring cells
// stay joined. A picture that is not a plain rectangle (a radial fill) has each of its triangles
// cut into smaller ones instead. Time is the unscaled clock: the water keeps moving while the
// game is paused under a screen.
//
// Cells stay near-square and small (`cellSize`), never long slivers: the software renderer walks
// each triangle's bounding box, so many small cells cost about what the picture's area costs.

#include <vector>

#include "platform/ui/UiMeshEffect.h"

namespace game {

class WaveMeshEffect final : public platform::UiMeshEffect {
  public:
    /// The most a corner moves up or down, in the picture's units.
    float waveHeight = 6.0f;
    /// Distance between two crests, in the picture's units.
    float waveLength = 260.0f;
    /// How fast the waves travel, radians of phase per second.
    float speed = 2.2f;
    /// The share of waveHeight the corners also move across (0 = only up and down).
    float sideways = 0.0f;
    /// The bottom edge stays put and the movement grows towards the top (a water surface).
    bool pinBottom = false;
    /// The side of one cell, in the picture's units.
    float cellSize = 36.0f;
    /// The most cells along one side.
    int maxCells = 40;

    void SetWaveHeight(float height) { waveHeight = height; }

    void ModifyMesh(std::vector<platform::Vertex2D>& triangles, platform::Rect rect) const override;

    /// The grid that ModifyMesh starts from, before the corners move: `triangles` cut into
    /// cells of about `cellSize`.
    std::vector<platform::Vertex2D> Cut(const std::vector<platform::Vertex2D>& triangles) const;
    /// Where a corner at `p` lies at time `t`, in a picture filling `rect`.
    glm::vec2 Displace(glm::vec2 p, platform::Rect rect, float t) const;
};

}  // namespace game
