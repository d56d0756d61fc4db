// On a still screen the engine reads ahead the templates and rooms that later scenes are
// built from, so the press that starts a run is not held up parsing them; what it reads is
// what it would have read later, and a broken file is still reported where it is used.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/data/Resources.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/platform/replay/ReplayBackends.h"
#include "tests/support/TestEngine.h"

namespace {

// A window whose every frame is the same picture as the one before, or a new one.
class Screen : public eng::ForwardingBackend {
public:
    using ForwardingBackend::ForwardingBackend;
    bool presents() const override { return true; }
    void present(const eng::DrawList&) override {}
    bool lastPresentStill() const override { return still; }
    bool still = true;
};

struct ReadAhead : ::testing::Test {
    test::TempDir data, saves;
    eng::HeadlessBackend headless;
    Screen screen{headless};

    void SetUp() override {
        test::writeFile(data.path() / "templates/Crate.json", R"({"name": "Crate", "tag": "Old"})");
        test::writeFile(data.path() / "templates/Broken.json", R"({"name": "Broken", )");
        test::writeFile(data.path() / "templates/notes.txt", "not a template");
        test::writeFile(data.path() / "rooms/N/N_Flat.room", "");
        test::writeFile(data.path() / "rooms/S/S_Pit.room", "");
        test::writeFile(data.path() / "rooms/Legend.room", "");
    }
    eng::EngineConfig config() const {
        return {data.path().string(), test::assetRoot(), saves.path().string(), 1};
    }
    // Crate's file rewritten after `frames` frames: what the engine then holds for it.
    std::string crateAfter(int frames) {
        eng::Engine engine(screen, config());
        for (int f = 0; f < frames; ++f) engine.frame();
        test::writeFile(data.path() / "templates/Crate.json", R"({"name": "Crate", "tag": "New"})");
        return engine.resources().templateNamed("Crate").root["tag"];
    }
};

TEST_F(ReadAhead, EveryTemplateAndRoomIsNamedOnceInNameOrder) {
    eng::Log log;
    eng::Resources resources(data.path().string(), test::assetRoot(), log);
    EXPECT_EQ(resources.templateNames(), (std::vector<std::string>{"Broken", "Crate", "N_Flat", "S_Pit"}));
}

TEST_F(ReadAhead, AStillScreenReadsTheTemplatesAndAMovingOneDoesNot) {
    EXPECT_EQ(crateAfter(1), "Old") << "read on the first still frame";
    test::writeFile(data.path() / "templates/Crate.json", R"({"name": "Crate", "tag": "Old"})");
    screen.still = false;
    EXPECT_EQ(crateAfter(3), "New") << "nothing read while every frame is new";
}

TEST_F(ReadAhead, ABrokenTemplateReadAheadIsReportedWhereItIsUsedAsBefore) {
    std::string fresh;
    {
        eng::Engine engine(headless, config());
        try {
            engine.resources().templateNamed("Broken");
        } catch (const eng::DataError& e) {
            fresh = e.what();
        }
    }
    ASSERT_NE(fresh, "");
    eng::Engine engine(screen, config());
    engine.frame();
    EXPECT_EQ(engine.log().lines().size(), 0u) << "reading ahead says nothing";
    try {
        engine.resources().templateNamed("Broken");
        FAIL() << "a broken template read ahead was kept";
    } catch (const eng::DataError& e) {
        EXPECT_EQ(std::string(e.what()), fresh);
    }
}

} // namespace
