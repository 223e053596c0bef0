#pragma once
// "RenderTest": a scene that shows what the renderer draws with the game's own look, for
// `--render-test`, for screenshots and for the frame benchmark. A pool of water with fences and
// round poles around it, floating markers, fish, labels, a dotted cut line and a splash.

namespace game {

struct RenderTestOptions {
    int markers = 800;
    int fences = 40;
    int fish = 5;
    int labels = 10;
    /// A title and frame counter drawn through the screen-space draw list.
    bool overlay = true;
};

/// Builds the scene's objects now.
void BuildRenderTestScene(const RenderTestOptions& options = {});
/// Registers the scene as "RenderTest" for SceneManager::LoadScene.
void RegisterRenderTestScene(const RenderTestOptions& options = {});

}  // namespace game
