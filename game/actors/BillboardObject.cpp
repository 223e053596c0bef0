/*
 * Copies the main camera's rotation onto the object every frame; without a camera at start it
 * keeps its own.
 */
#include "game/actors/BillboardObject.h"

#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"

namespace game {

void BillboardObject::Start() {
    if (platform::Camera* camera = platform::Camera::main())
        mainCamera = camera->transform();
}

void BillboardObject::Update() {
    if (mainCamera)
        transform()->SetRotation(mainCamera->rotation());
}

}  // namespace game
