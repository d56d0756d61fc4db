// Numbers a float cannot hold. "1e400" does not even fit a double, and the JSON reader refuses
// it with an out_of_range error rather than a parse_error; "1e39" fits a double but would turn
// into an infinite float, which aborts Box2D once a body stands there. Both must come back as
// a broken file (the scene fuzzer found each ending the process).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "engine/data/Fields.h"
#include "engine/data/Resources.h"
#include "tests/support/TestEngine.h"

namespace {

std::string loadScene(const test::TempDir& data, const std::string& text) {
    test::writeFile(data.path() / "scenes/Numbers.json", text);
    test::TestEngine t(data.path().string());
    return t.engine.loadSceneNow("Numbers");
}

TEST(NumberRange, BeyondADoubleIsABrokenFile) {
    test::TempDir data;
    std::string error = loadScene(data, R"({"objects": [{"name": "A", "position": [1e400, 0]}]})");
    EXPECT_NE(error.find("Numbers.json"), std::string::npos) << error;
    EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
}

TEST(NumberRange, BeyondADoubleInATemplateIsABrokenFile) {
    test::TempDir data;
    test::writeFile(data.path() / "templates/Huge.json", R"({"name": "Huge", "rotation": -1e999})");
    test::writeFile(data.path() / "scenes/Uses.json", R"({"objects": [{"template": "Huge"}]})");
    test::TestEngine t(data.path().string());
    EXPECT_NE(t.engine.loadSceneNow("Uses").find("Huge.json"), std::string::npos);
    EXPECT_THROW(t.engine.resources().templateNamed("Huge"), eng::DataError);
}

TEST(NumberRange, BeyondAFloatIsRefusedWhereverAFloatIsRead) {
    struct Case {
        const char* name;
        const char* scene;
        const char* mentions;
    } cases[] = {
        {"position", R"({"objects": [{"name": "A", "position": [1e39, 0]}]})", "position"},
        {"scale", R"({"objects": [{"name": "A", "scale": [1, -4e38]}]})", "scale"},
        {"rotation", R"({"objects": [{"name": "A", "rotation": 1e300}]})", "rotation"},
        {"float field", R"({"objects": [{"name": "A", "components": [{"type": "Rigidbody2D", "mass": 1e39}]}]})",
         "mass"},
        {"vector field",
         R"({"objects": [{"name": "A", "components": [{"type": "BoxCollider2D", "size": [1, 1e39]}]}]})", "size"},
    };
    for (const Case& c : cases) {
        test::TempDir data;
        std::string error = loadScene(data, c.scene);
        EXPECT_NE(error.find("\"A\""), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.name << ": " << error;
    }
}

TEST(NumberRange, TheLargestFloatStillLoads) {
    test::TempDir data;
    EXPECT_EQ(loadScene(data, R"({"objects": [{"name": "A", "rotation": 3.4e38, "position": [-3.4e38, 0, 1]}]})"), "");
}

} // namespace
