#pragma once
// Shared set-up for the render tests: a headless engine at a fixed frame time, a main camera
// at a known place (64 reference pixels per world unit), and the draw list it builds.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/data/Sprite.h"
#include "tests/support/TestEngine.h"

namespace rendertest {

// The camera's world centre; a point here lands on the middle of the reference area.
constexpr eng::Vec2 kCameraAt{2, 1};
// 720 reference pixels over 2 * 5.625 world units.
constexpr float kPixelsPerUnit = 64;
// A sixteenth of a second: exact in binary, so sums of frame times stay exact, and under
// the engine's cap on one frame's length.
constexpr double kFrame = 0.0625;

inline eng::Sprite makeSprite(int width, int height, eng::Vec2 pivot = {0.5f, 0.5f}) {
    eng::Sprite s;
    s.path = "Test/Sprite";
    s.width = width;
    s.height = height;
    s.pixelsPerUnit = 16;
    s.pivot = pivot;
    return s;
}

class RenderTest : public ::testing::Test {
protected:
    RenderTest() {
        camera = engine().createObject("Main Camera");
        camera->setPosition({kCameraAt.x, kCameraAt.y, -10});
        camera->addComponent<eng::Camera>();
    }

    eng::Engine& engine() { return t.engine; }
    const eng::DrawList& build() {
        engine().renderer().build(list);
        return list;
    }

    test::TestEngine t{test::fixtureData(), kFrame, 7};
    eng::GameObject* camera = nullptr;
    eng::DrawList list;
};

} // namespace rendertest
