// The render components as a designer writes them in a scene file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/TestEngine.h"

namespace eng {
namespace {

// The folders come first because ofstream does not create them. The stream is a temporary that
// closes at the end of its statement, so the text is on file before the engine reads it. An
// existing file is replaced.
void write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

class RenderTypesTest : public ::testing::Test {
protected:
    // The body runs after both members are built, so the engine is already up when this file
    // appears. It has to exist by the first load() that names the Pulse controller.
    RenderTypesTest() {
        write(data.path() / "animations" / "Pulse.json",
              R"({"default": "Beat", "states": {"Beat": {"loop": true, "tracks": [
                   {"property": "scale.x", "keys": [[0, 1], [0.5, 1.2], [1, 1]]}]}}})");
    }
    // A scene of one object carrying `components` (a JSON list).
    std::string load(const std::string& components) {
        write(data.path() / "scenes" / "Scene.json",
              R"({"objects": [{"name": "Thing", "components": )" + components + "}]}");
        // Returns the load's error text, which is empty on success.
        return t.engine.loadSceneNow("Scene");
    }

    // Must stay declared before the engine: t is built from its path, and members are destroyed in
    // reverse order, so the folder outlives the engine that uses it.
    test::TempDir data;
    test::TestEngine t{data.path().string()};
};

TEST_F(RenderTypesTest, EveryFieldIsReadByItsName) {
    ASSERT_EQ(load(R"([
        {"type": "Camera", "orthographicSize": 4, "backgroundColor": [0.1, 0.2, 0.3, 1]},
        {"type": "SpriteRenderer", "sprite": null, "color": [1, 0, 0, 0.5], "sortingOrder": 3,
         "drawMode": "tiled", "size": [4, 2]},
        {"type": "ParticleSystem", "maxParticles": 12, "duration": 2, "looping": true, "playOnAwake": false,
         "startLifetime": 0.4, "startSpeed": 3, "startSize": 0.2, "startColor": [1, 1, 0, 1],
         "endColor": [1, 0, 0, 0], "gravityModifier": 0.5, "emissionRate": 30, "burstCount": 6,
         "direction": 45, "spread": 10, "simulationSpace": "Local", "sprite": null, "sortingOrder": 5},
        {"type": "Animator", "controller": "Pulse", "unscaledTime": true}
    ])"), "");
    GameObject* o = t.engine.find("Thing");
    ASSERT_NE(o, nullptr);

    auto* cam = o->getComponent<Camera>();
    EXPECT_EQ(cam->orthographicSize(), 4);
    EXPECT_EQ(cam->backgroundColor(), (Color{0.1f, 0.2f, 0.3f, 1}));

    auto* sr = o->getComponent<SpriteRenderer>();
    EXPECT_EQ(sr->color(), (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(sr->sortingOrder(), 3);
    EXPECT_EQ(sr->drawMode(), SpriteRenderer::DrawMode::Tiled);
    EXPECT_EQ(sr->size(), (Vec2{4, 2}));

    const ParticleSystem::Settings& s = o->getComponent<ParticleSystem>()->settings();
    EXPECT_EQ(s.maxParticles, 12);
    EXPECT_EQ(s.duration, 2);
    EXPECT_TRUE(s.looping);
    EXPECT_FALSE(s.playOnAwake);
    // 0.4 has no exact binary form, so this allows a few rounding steps, while values such as 0.5
    // or 30 are compared exactly.
    EXPECT_FLOAT_EQ(s.startLifetime, 0.4f);
    EXPECT_EQ(s.startSpeed, 3);
    EXPECT_FLOAT_EQ(s.startSize, 0.2f);
    EXPECT_EQ(s.startColor, (Color{1, 1, 0, 1}));
    EXPECT_EQ(s.endColor, (Color{1, 0, 0, 0}));
    EXPECT_EQ(s.gravityModifier, 0.5f);
    EXPECT_EQ(s.emissionRate, 30);
    EXPECT_EQ(s.burstCount, 6);
    EXPECT_EQ(s.direction, 45);
    EXPECT_EQ(s.spread, 10);
    EXPECT_EQ(s.simulationSpace, ParticleSystem::Space::Local);
    EXPECT_EQ(s.sortingOrder, 5);

    auto* animator = o->getComponent<Animator>();
    EXPECT_TRUE(animator->unscaledTime());
    EXPECT_EQ(animator->controller().name, "Pulse");
    // No frame has been run, so the controller's default state is entered by the load itself.
    EXPECT_EQ(animator->currentState(), "Beat");
    EXPECT_EQ(animator->controller().states[0].duration, 1) << "the last key's time when none is given";
}

struct BadField {
    const char* components;
    const char* message;
};

// Each message is a part of the error to look for, not the whole text. Names of choices must match
// in full and in case: "world" is refused where "World" is accepted. Zero is refused as well as
// negative numbers where a value must be above 0.
const BadField kBadFields[] = {
    {R"([{"type": "SpriteRenderer", "drawMode": "tiles"}])", "field \"drawMode\": expected one of simple, tiled"},
    {R"([{"type": "ParticleSystem", "simulationSpace": "world"}])", "field \"simulationSpace\": expected one of World, Local"},
    {R"([{"type": "ParticleSystem", "duration": 0}])", "field \"duration\": must be above 0"},
    {R"([{"type": "Camera", "orthographicSize": -1}])", "field \"orthographicSize\": must be above 0"},
    {R"([{"type": "Animator", "controller": "Missing"}])", "field \"controller\""},
};

TEST_F(RenderTypesTest, ABadValueStopsTheLoadNamingObjectComponentAndField) {
    for (const BadField& c : kBadFields) {
        SCOPED_TRACE(c.components);
        // Every round overwrites the same scene file. Should a bad value load after all, the error
        // is empty and both searches below fail.
        std::string error = load(c.components);
        EXPECT_NE(error.find("object \"Thing\""), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

} // namespace
} // namespace eng
