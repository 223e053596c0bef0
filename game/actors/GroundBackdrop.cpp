/*
 * Switches the ground's renderer off once, then copies its shared material's colour to the camera
 * each frame, so a later change of material still shows.
 */
#include "game/actors/GroundBackdrop.h"

#include <cassert>

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace game {

void GroundBackdrop::Start() {
    assert(ground && "the backdrop needs the ground's renderer");
    if (ground)
        ground->SetEnabled(false);
}

void GroundBackdrop::Update() {
    if (camera && ground && ground->sharedMaterial)
        camera->backgroundColor = ground->sharedMaterial->color;
}

}  // namespace game
