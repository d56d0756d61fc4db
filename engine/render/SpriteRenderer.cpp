#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Fields.h"
#include "engine/data/Sprite.h"

namespace eng {

void SpriteRenderer::describe(Fields& f) {
    f("sprite", sprite_);
    f("color", color_);
    f("sortingOrder", sortingOrder_);
    f.choice("drawMode", drawMode_, {{"simple", DrawMode::Simple}, {"tiled", DrawMode::Tiled}});
    f("size", size_);
}

namespace {
int copiesAlong(float area, float tile) {
    if (!(tile > 0)) return 1;
    return std::max(1, static_cast<int>(std::lround(std::fabs(area) / tile)));
}
} // namespace

SpriteRenderer::TileCount SpriteRenderer::tileCount() const {
    if (drawMode_ != DrawMode::Tiled || !sprite_) return {};
    Vec2 tile = sprite_->worldSize();
    return {copiesAlong(size_.x, tile.x), copiesAlong(size_.y, tile.y)};
}

void SpriteRenderer::draw(const CameraView& view, DrawList& list) const {
    if (!sprite_ || color_.a <= 0) return;
    const GameObject& o = gameObject();
    Vec2 scale = o.lossyScale();
    if (scale.x == 0 || scale.y == 0) return;

    Vec2 area = drawMode_ == DrawMode::Tiled ? Vec2{std::fabs(size_.x), std::fabs(size_.y)}
                                             : sprite_->worldSize();
    TileCount n = tileCount();
    Vec2 cell{area.x / n.x, area.y / n.y};
    // The area's bottom-left corner, in local units, so that the pivot lands on the object.
    Vec2 corner{-sprite_->pivot.x * area.x, -sprite_->pivot.y * area.y};

    float radians = o.rotation() * 3.14159265358979f / 180.0f;
    float cs = std::cos(radians), sn = std::sin(radians);
    Vec2 origin = o.position().xy();

    DrawItem item;
    item.kind = DrawItem::Kind::Sprite;
    item.sprite = sprite_;
    item.color = color_;
    // World rotation is counter-clockwise with y up; on screen y points down, so the same
    // turn reads as clockwise-negative.
    item.rotation = -o.rotation();
    item.flipX = scale.x < 0;
    item.flipY = scale.y < 0;
    item.size = {std::fabs(cell.x * scale.x) * view.pixelsPerUnit,
                 std::fabs(cell.y * scale.y) * view.pixelsPerUnit};

    for (int j = 0; j < n.y; ++j) {
        for (int i = 0; i < n.x; ++i) {
            // Scaling before turning mirrors each copy about the pivot, as the flip flags
            // mirror the image about its own centre.
            float lx = (corner.x + (i + 0.5f) * cell.x) * scale.x;
            float ly = (corner.y + (j + 0.5f) * cell.y) * scale.y;
            Vec2 world{origin.x + cs * lx - sn * ly, origin.y + sn * lx + cs * ly};
            item.center = view.toScreen(world);
            if (view.mayShow(item.center, item.size)) list.items.push_back(item);
        }
    }
}

} // namespace eng
