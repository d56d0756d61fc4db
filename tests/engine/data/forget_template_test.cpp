// A template is read once and kept; forgetTemplate makes the next use read the file again and
// check it again, as if the engine had never seen it (the scene fuzzer rewrites one template
// file for every input while its engine runs on).
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "tests/support/TestEngine.h"

namespace {

// Members are destroyed in reverse order, so the engine goes before the directory it was given.
// Each test gets its own fixture, and a file rewritten in one test never reaches another.
struct ForgetTemplate : ::testing::Test {
    test::TempDir data;
    std::unique_ptr<test::TestEngine> t;
    void SetUp() override {
        test::writeFile(data.path() / "templates/Crate.json", R"({"name": "Crate", "tag": "Old"})");
        // The scene gives its object no tag, so a tag seen on a placed Crate comes from the
        // template.
        test::writeFile(data.path() / "scenes/Placed.json", R"({"objects": [{"template": "Crate"}]})");
        t = std::make_unique<test::TestEngine>(data.path().string());
    }
};

TEST_F(ForgetTemplate, TheRewrittenFileIsReadOnlyAfterForgetting) {
    eng::Engine& engine = t->engine;
    EXPECT_EQ(engine.resources().templateNamed("Crate").root["tag"], "Old");
    test::writeFile(data.path() / "templates/Crate.json", R"({"name": "Crate", "tag": "New"})");
    // The file already says New here. Without this check, an engine that read the file at every
    // use would pass as well.
    EXPECT_EQ(engine.resources().templateNamed("Crate").root["tag"], "Old");

    engine.forgetTemplate("Crate");
    EXPECT_EQ(engine.resources().templateNamed("Crate").root["tag"], "New");
    engine.forgetTemplate("NeverRead");  // nothing to forget: no effect
    EXPECT_EQ(engine.resources().templateNamed("Crate").root["tag"], "New");
}

TEST_F(ForgetTemplate, InstancesAfterForgettingAreBuiltFromTheNewFile) {
    eng::Engine& engine = t->engine;
    // This load must come before the rewrite: it makes the engine read the template while the file
    // still says Old.
    ASSERT_EQ(engine.loadSceneNow("Placed"), "");
    test::writeFile(data.path() / "templates/Crate.json", R"({"name": "Crate", "tag": "New"})");
    EXPECT_EQ(engine.instantiate(engine.resources().templateNamed("Crate"), {0, 0, 0})->tag(), "Old");

    engine.forgetTemplate("Crate");
    EXPECT_EQ(engine.instantiate(engine.resources().templateNamed("Crate"), {0, 0, 0})->tag(), "New");
    // The scene file is unchanged, so the new tag can reach the placed object only through the
    // template it names.
    ASSERT_EQ(engine.loadSceneNow("Placed"), "");
    EXPECT_EQ(engine.find("Crate")->tag(), "New");
}

TEST_F(ForgetTemplate, AForgottenTemplateIsCheckedAgainWhenPlaced) {
    eng::Engine& engine = t->engine;
    ASSERT_EQ(engine.loadSceneNow("Placed"), "");
    ASSERT_NE(engine.find("Crate"), nullptr);
    // Still well-formed JSON: only the component type is wrong, so the refusal below has to come
    // from checking the template's content, not from parsing.
    test::writeFile(data.path() / "templates/Crate.json", R"({"name": "Crate", "components": [{"type": "NoSuchType"}]})");
    ASSERT_EQ(engine.loadSceneNow("Placed"), "") << "still the template read first";

    engine.forgetTemplate("Crate");
    const std::string error = engine.loadSceneNow("Placed");
    // Two separate searches pin the template's name and the cause, and leave the wording around
    // them free.
    EXPECT_NE(error.find("template \"Crate\" is broken: "), std::string::npos) << error;
    EXPECT_NE(error.find("unknown component \"NoSuchType\""), std::string::npos) << error;
    EXPECT_NE(engine.find("Crate"), nullptr) << "a refused scene leaves the loaded one";
}

} // namespace
