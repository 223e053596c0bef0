#include "game/quality/RenderParticlesEffect.h"

#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Sprites.h"
#include "platform/ui/Image.h"

namespace game {

void RenderParticlesEffect::Awake() {
    Connect();
}

void RenderParticlesEffect::Start() {
    // A scene built outside a template wakes us inside AddComponent, before it sets the camera
    // and the image; they are handed the texture now.
    Connect();
}

void RenderParticlesEffect::Connect() {
    if (!particlesCamera)
        particlesCamera = GetComponent<platform::Camera>();
    // Woken before its size was set (a scene built outside a template): made again at that size.
    if (renderTexture && (renderTexture->width() != imageResolution.x ||
                          renderTexture->height() != imageResolution.y))
        renderTexture.reset();
    if (!renderTexture)
        renderTexture = platform::RenderTexture::Create(imageResolution.x, imageResolution.y, 32);
    if (platform::Camera* camera = particlesCamera.get())
        camera->targetTexture = renderTexture;
    if (platform::Image* image = targetImage.get();
        image && (!image->sprite || image->sprite->texture != renderTexture))
        image->sprite = platform::Sprites::FromTexture(renderTexture);
}

void RenderParticlesEffect::OnDestroy() {
    if (platform::Camera* camera = particlesCamera.get();
        camera && camera->targetTexture == renderTexture)
        camera->targetTexture = nullptr;
    if (platform::Image* image = targetImage.get();
        image && image->sprite && image->sprite->texture == renderTexture)
        image->sprite = nullptr;
    renderTexture.reset();
}

}  // namespace game
