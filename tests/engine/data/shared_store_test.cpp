// Engines whose resources share one store read each file once: they hand out the very same
// templates and scene contents, while an engine of its own reads a scene file afresh
// at every load. Mixers stay each engine's own.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/data/AudioMixer.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "tests/support/TestEngine.h"

namespace {

struct SharedStore : ::testing::Test {
    test::TempDir data;
    void SetUp() override {
        test::writeFile(data.path() / "templates/Crate.json", R"({"name": "Crate", "tag": "Old"})");
        test::writeFile(data.path() / "scenes/Placed.json", R"({"objects": [{"template": "Crate"}, {"name": "Lamp"}]})");
        test::writeFile(data.path() / "audio/Master.json", R"({"parameters": {"MusicVol": 0}, "groups": {"Music": "MusicVol"}})");
    }
    std::unique_ptr<test::TestEngine> engine() { return std::make_unique<test::TestEngine>(data.path().string()); }
    // The names of the active scene's roots, after loading `scene` afresh.
    static std::string roots(eng::Engine& engine, const std::string& scene) {
        EXPECT_EQ(engine.loadSceneNow(scene), "");
        std::string names;
        for (eng::GameObject* r : engine.roots()) names += r->name() + "/" + r->tag() + " ";
        return names;
    }
};

TEST_F(SharedStore, SharingEnginesReadEachFileOnceAndAnEngineOfItsOwnReadsAfresh) {
    auto first = engine();
    auto second = engine();
    auto alone = engine();
    second->engine.resources().shareStoreWith(first->engine.resources());
    EXPECT_EQ(roots(first->engine, "Placed"), "Crate/Old Lamp/Untagged ");

    // The files change on disk: only the engine of its own sees it.
    test::writeFile(data.path() / "templates/Crate.json", R"({"name": "Crate", "tag": "New"})");
    test::writeFile(data.path() / "scenes/Placed.json", R"({"objects": [{"template": "Crate"}]})");
    EXPECT_EQ(roots(second->engine, "Placed"), "Crate/Old Lamp/Untagged ");
    EXPECT_EQ(roots(first->engine, "Placed"), "Crate/Old Lamp/Untagged ");
    EXPECT_EQ(roots(alone->engine, "Placed"), "Crate/New ");

    const eng::Template& crate = first->engine.resources().templateNamed("Crate");
    EXPECT_EQ(&second->engine.resources().templateNamed("Crate"), &crate) << "one template for both";
    EXPECT_TRUE(second->engine.resources().keeps(crate));
    EXPECT_FALSE(alone->engine.resources().keeps(crate));
    EXPECT_NE(&first->engine.resources().mixer("Master"), &second->engine.resources().mixer("Master"))
        << "a mixer's volumes are its engine's state";
}

} // namespace
