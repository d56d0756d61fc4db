// A capsule on a body with no thickness, from its size or its object's scale, is a data value
// like any other: it used to give Box2D a box part without area, which aborts the process
// (the scene fuzzer found it). It now keeps the thinnest thickness a box collider has.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/support/TestEngine.h"

namespace {

void write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(ThinCapsule, LoadsAndFallsLikeAnyBody) {
    for (const char* object : {
             R"({"name": "Thin", "components": [{"type": "Rigidbody2D"}, {"type": "CapsuleCollider2D", "size": [0, 1]}]})",
             R"({"name": "Thin", "scale": [0, 1], "components": [{"type": "Rigidbody2D"}, {"type": "CapsuleCollider2D", "size": [1, 2]}]})",
             R"({"name": "Thin", "components": [{"type": "Rigidbody2D"}, {"type": "CapsuleCollider2D", "size": [1, 0], "direction": "Horizontal"}]})",
         }) {
        test::TempDir data;
        write(data.path() / "scenes/Thin.json", std::string(R"({"objects": [)") + object + "]}");
        test::TestEngine t(data.path().string());
        ASSERT_EQ(t.engine.loadSceneNow("Thin"), "") << object;
        t.run(10);
        eng::GameObject* thin = t.engine.find("Thin");
        ASSERT_NE(thin, nullptr);
        EXPECT_LT(thin->position().y, 0) << object;
    }
}

} // namespace
