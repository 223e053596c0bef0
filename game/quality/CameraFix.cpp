/*
 * Sets the camera's field of view once, at Start: an aspect of 0.45 gets 52 degrees, one equal to
 * TALL_ASPECT is left alone.
 */
#include "game/quality/CameraFix.h"

#include "platform/render/Camera.h"

namespace game {

void CameraFix::Fix(platform::Camera& camera, float aspect) {
    if (aspect < TALL_ASPECT)
        camera.fieldOfView = TALL_FIELD_OF_VIEW;
}

void CameraFix::Start() {
    if (main)
        Fix(*main, main->aspect());
}

}  // namespace game
