// Templates placed inside templates: a file that places itself, directly or through another,
// is refused with an error rather than building until the stack runs out (the scene fuzzer
// found this), while finite nesting and templates that only refer to each other still load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "tests/support/TestEngine.h"

using namespace eng;

namespace {

// The field holds a pointer to another template, filled from the name in the file. This lets a
// file mention a template without placing it as a child.
struct Spawner : Component {
    const Template* spawn = nullptr;
    void describe(Fields& f) override { f("spawn", spawn); }
};

// Starts each test with the Good scene active, so a refused load can be checked against what was
// there before. The engine is declared after the directory and is therefore destroyed before it.
struct TemplateNesting : ::testing::Test {
    test::TempDir data;
    std::unique_ptr<test::TestEngine> t;
    void SetUp() override {
        test::writeFile(data.path() / "scenes/Good.json", R"({"objects": [{"name": "Keeper"}]})");
        t = std::make_unique<test::TestEngine>(data.path().string());
        // Must come before a template with a Spawner component is built, since the file knows the
        // type only by this name.
        t->engine.types().add<Spawner>("Spawner");
        ASSERT_EQ(t->engine.loadSceneNow("Good"), "");
    }
    // Overwrites Nest.json and loads it, returning the error text, which is empty on success.
    std::string load(const std::string& scene) {
        test::writeFile(data.path() / "scenes/Nest.json", scene);
        return t->engine.loadSceneNow("Nest");
    }
};

TEST_F(TemplateNesting, ATemplatePlacedInsideItselfIsRefused) {
    test::writeFile(data.path() / "templates/Loop.json", R"({"name": "Loop", "children": [{"template": "Loop"}]})");
    // Counted while only Good is loaded. An equal count after the refusal, with Keeper still
    // found, shows that the old scene stayed and no half-built Loop objects were left behind.
    size_t before = t->engine.allObjects().size();
    std::string error = load(R"({"objects": [{"template": "Loop"}]})");
    ASSERT_FALSE(error.empty());
    EXPECT_NE(error.find("Loop"), std::string::npos) << error;
    EXPECT_NE(error.find("nested too deeply"), std::string::npos) << error;
    EXPECT_NE(t->engine.find("Keeper"), nullptr);
    EXPECT_EQ(t->engine.allObjects().size(), before);
}

// Neither file names itself here, so comparing a template with its own direct children would not
// find the cycle Outer, Inner, Outer.
TEST_F(TemplateNesting, TemplatesPlacedInsideEachOtherAreRefused) {
    test::writeFile(data.path() / "templates/Outer.json", R"({"name": "Outer", "children": [{"template": "Inner"}]})");
    test::writeFile(data.path() / "templates/Inner.json", R"({"name": "Inner", "children": [{"template": "Outer"}]})");
    std::string error = load(R"({"objects": [{"template": "Outer"}]})");
    EXPECT_NE(error.find("nested too deeply"), std::string::npos) << error;
}

TEST_F(TemplateNesting, InstantiatingASelfPlacingTemplateLogsAndReturnsNothing) {
    test::writeFile(data.path() / "templates/Loop.json", R"({"name": "Loop", "children": [{"template": "Loop"}]})");
    // Looking the template up succeeds because its JSON is valid; the endless nesting only shows
    // when it is built.
    const Template& loop = t->engine.resources().templateNamed("Loop");
    EXPECT_EQ(t->engine.instantiate(loop, {0, 0, 0}), nullptr);
    // Fatal because back() on an empty list is undefined. The log is where the reason appears, as
    // instantiate itself only returns null.
    ASSERT_FALSE(t->engine.log().lines().empty());
    EXPECT_NE(t->engine.log().lines().back().text.find("Loop"), std::string::npos);
}

TEST_F(TemplateNesting, FiniteNestingStillLoads) {
    test::writeFile(data.path() / "templates/Leaf.json", R"({"name": "Leaf"})");
    // Leaf is placed twice here and once more beside Branch in the scene, so using a template
    // repeatedly must not be mistaken for a cycle.
    test::writeFile(data.path() / "templates/Branch.json",
          R"({"name": "Branch", "children": [{"template": "Leaf"}, {"template": "Leaf", "name": "Other"}]})");
    ASSERT_EQ(load(R"({"objects": [{"template": "Branch"}, {"template": "Leaf"}]})"), "");
    GameObject* branch = t->engine.find("Branch");
    ASSERT_NE(branch, nullptr);
    EXPECT_EQ(branch->children().size(), 2u);
}

// A template that refers to another one which places the first is finite: the reference is
// only a name until someone instantiates it.
TEST_F(TemplateNesting, AReferenceBackToAPlacedTemplateLoads) {
    test::writeFile(data.path() / "templates/Shop.json", R"({"name": "Shop", "components": [{"type": "Spawner", "spawn": "Mall"}]})");
    test::writeFile(data.path() / "templates/Mall.json", R"({"name": "Mall", "children": [{"template": "Shop"}]})");
    ASSERT_EQ(load(R"({"objects": [{"template": "Shop"}]})"), "");
    GameObject* shop = t->engine.find("Shop");
    ASSERT_NE(shop, nullptr);
    // Loading Shop set this pointer without building Mall; otherwise Shop and Mall would nest
    // without end.
    const Template* mall = shop->getComponent<Spawner>()->spawn;
    ASSERT_NE(mall, nullptr);
    GameObject* built = t->engine.instantiate(*mall, {0, 0, 0});
    ASSERT_NE(built, nullptr);
    // Mall's one child is a Shop whose own spawn is again just a pointer, so building stops there.
    EXPECT_EQ(built->children().size(), 1u);
}

} // namespace
