/*
 * Replays the recorded interface commands to the renderer in order, which keeps each clip around
 * the drawing it encloses, and offers small helpers for transforms and triangle areas.
 */
#include "platform/ui/UiDraw.h"

#include <cmath>

namespace platform {

void UiDrawList::Submit() const {
    for (const UiDrawCommand& c : commands_) {
        switch (c.kind) {
            case UiDrawCommand::Kind::Image:
                DrawList::Image(c.sprite.get(), c.rect, c.color, c.transform);
                break;
            case UiDrawCommand::Kind::Triangles:
                DrawList::Triangles(c.texture, c.vertices);
                break;
            case UiDrawCommand::Kind::Text:
                DrawList::Text(c.text, c.style, c.rect, c.transform);
                break;
            case UiDrawCommand::Kind::PushClip:
                DrawList::PushClip(c.rect);
                break;
            case UiDrawCommand::Kind::PopClip:
                DrawList::PopClip();
                break;
        }
    }
}

Affine2D ToAffine2D(const glm::mat4& m) {
    // Columns 0 and 1 hold the x and y axes and column 3 the translation; depth is dropped.
    return Affine2D(glm::vec3(m[0].x, m[0].y, 0.0f), glm::vec3(m[1].x, m[1].y, 0.0f),
                    glm::vec3(m[3].x, m[3].y, 1.0f));
}

float TriangleArea(const std::vector<Vertex2D>& t) {
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        glm::vec2 a = t[i].position, b = t[i + 1].position, c = t[i + 2].position;
        // Half the cross product: (0,0), (4,0), (0,3) gives 6. The absolute value stops triangles
        // of opposite winding from cancelling out.
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

}  // namespace platform
