// Colliders far larger than any level are refused with a message instead of breaking Box2D.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Engine.h"
#include "tests/support/TestEngine.h"

TEST(Physics, AColliderTooLargeForThePhysicsWorldIsRefusedAndSaysSo) {
    // Covers a box stretched by its object's scale, a circle scaled on both axes, and a box with
    // an oversized `size` and no rigid body.
    const char* scenes[] = {
        R"({"objects":[{"name":"Huge","scale":[1e20,1],"components":[{"type":"Rigidbody2D"},{"type":"BoxCollider2D"}]}]})",
        R"({"objects":[{"name":"Huge","scale":[1e18,1e18],"components":[{"type":"Rigidbody2D"},{"type":"CircleCollider2D"}]}]})",
        R"({"objects":[{"name":"Huge","components":[{"type":"BoxCollider2D","size":[1e20,1]}]}]})",
    };
    for (const char* scene : scenes) {
        // A new folder and engine for each scene, so a message logged for one cannot satisfy the
        // check for the next.
        test::TempDir data;
        std::filesystem::create_directories(data.path() / "scenes");
        std::ofstream(data.path() / "scenes/Huge.json") << scene;
        test::TestEngine t(data.path().string());
        // The load itself must succeed: the refusal shows up in the log, not as a load error.
        ASSERT_EQ(t.engine.loadSceneNow("Huge"), "") << scene;
        t.run(3);
        bool said = false;
        for (const auto& line : t.engine.log().lines()) said = said || line.text.find("\"Huge\" is too large") != std::string::npos;
        EXPECT_TRUE(said) << scene;
    }
}
