// A capsule on a body with no thickness used to give Box2D a box part without area, which
// aborts the process (the scene fuzzer found it). A size of 0 is now refused when the file
// loads; a scale of 0 (which animations may pass through) keeps the thinnest thickness a box
// collider has.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/support/TestEngine.h"

namespace {

void write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(ThinCapsule, LoadsAndFallsLikeAnyBody) {
    struct Case {
        const char* object;
        bool loads;
    } cases[] = {
        {R"({"name": "Thin", "components": [{"type": "Rigidbody2D"}, {"type": "CapsuleCollider2D", "size": [0, 1]}]})", false},
        {R"({"name": "Thin", "scale": [0, 1], "components": [{"type": "Rigidbody2D"}, {"type": "CapsuleCollider2D", "size": [1, 2]}]})", true},
        {R"({"name": "Thin", "components": [{"type": "Rigidbody2D"}, {"type": "CapsuleCollider2D", "size": [1, 0], "direction": "Horizontal"}]})", false},
    };
    for (const Case& c : cases) {
        const char* object = c.object;
        test::TempDir data;
        write(data.path() / "scenes/Thin.json", std::string(R"({"objects": [)") + object + "]}");
        test::TestEngine t(data.path().string());
        std::string error = t.engine.loadSceneNow("Thin");
        if (!c.loads) {
            EXPECT_NE(error.find("field \"size\": must be greater than 0"), std::string::npos) << error;
            continue;
        }
        ASSERT_EQ(error, "") << object;
        t.run(10);
        eng::GameObject* thin = t.engine.find("Thin");
        ASSERT_NE(thin, nullptr);
        EXPECT_LT(thin->position().y, 0) << object;
    }
}

} // namespace
