#pragma once
// An orthographic camera. The main camera is the first Camera, enabled on an active object,
// in scene order; the Renderer draws the world as it sees it at the moment of drawing
// (step 8 of the frame). Its object's world x, y is the centre of the reference area
// (1280x720, see DrawList.h); the view is orthographicSize world units from the centre to
// the top edge, so the default 5.625 shows 20 units across. The object's rotation, scale
// and depth do not change the view.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace eng {

class World;

// The mapping from world units (y up) to reference pixels (origin top-left, y down).
struct CameraView {
    Vec2 center;                  // world point at the middle of the reference area
    float pixelsPerUnit = 64;     // reference pixels per world unit

    Vec2 toScreen(Vec2 world) const {
        return {kReferenceWidth / 2 + (world.x - center.x) * pixelsPerUnit,
                kReferenceHeight / 2 - (world.y - center.y) * pixelsPerUnit};
    }
    Vec2 toWorld(Vec2 screen) const {
        return {center.x + (screen.x - kReferenceWidth / 2) / pixelsPerUnit,
                center.y - (screen.y - kReferenceHeight / 2) / pixelsPerUnit};
    }
    // False only when a quad of this centre and size (reference pixels), at any rotation,
    // lies wholly outside the reference area, so that leaving it out changes nothing.
    bool mayShow(Vec2 screenCenter, Vec2 screenSize) const {
        float r = 0.5f * std::sqrt(screenSize.x * screenSize.x + screenSize.y * screenSize.y);
        return screenCenter.x + r >= 0 && screenCenter.x - r <= kReferenceWidth &&
               screenCenter.y + r >= 0 && screenCenter.y - r <= kReferenceHeight;
    }
};

class Camera : public Component {
public:
    static constexpr float kDefaultOrthographicSize = 5.625f;

    void describe(Fields& f) override;

    float orthographicSize() const { return orthographicSize_; }
    // Sizes at or below 0 are ignored: the view would have no height.
    void setOrthographicSize(float size);
    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(Color color) { backgroundColor_ = color; }

    // The mapping as the camera stands now.
    CameraView view() const;
    Vec2 worldToScreen(Vec2 world) const { return view().toScreen(world); }
    Vec2 screenToWorld(Vec2 screen) const { return view().toWorld(screen); }

    // The main camera now, or nullptr when there is none.
    static Camera* main(const World& world);

private:
    float orthographicSize_ = kDefaultOrthographicSize;
    Color backgroundColor_{0.19f, 0.30f, 0.47f, 1};
};

} // namespace eng
