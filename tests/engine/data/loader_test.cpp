// Scene and template files: what a broken file reports, and that it changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "engine/data/Fields.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/TestEngine.h"

using namespace eng;

namespace {

// A component with one field of each kind a designer sets.
struct Probe : Component {
    float speed = 0;
    int count = 0;
    bool flag = false;
    std::string label;
    // Set in JSON by object path: "A/B" means the child B of the object A. A path that names no
    // object fails the load.
    ObjectRef target;
    // Set by an object path too, but it resolves to the component of that type on the object, so
    // "A" gives A's Rigidbody2D. The load fails if the object exists without one.
    Ref<Rigidbody2D> body;
    // Set by template name. It starts null, as `look` does, so a scene that leaves either out
    // leaves a null pointer to check before use.
    const Template* spawn = nullptr;
    const Sprite* look = nullptr;
    bool woke = false;
    // The quoted names are the JSON keys, and the type of each member decides what its value may
    // be: "many" for `count` is refused as no whole number. A key not listed here is refused as an
    // unknown field, as "sped" is below, so a new member needs its line here before a scene can
    // set it.
    void describe(Fields& f) override {
        f("speed", speed);
        f("count", count);
        f("flag", flag);
        f("label", label);
        f("target", target);
        f("body", body);
        f("spawn", spawn);
        f("look", look);
    }
    void awake() override { woke = true; }
};

// The starting point of each test here: a running engine with the scene "Good" loaded. Its one
// object, "Keeper", serves as a marker: while it can be found, the old scene is still there, and
// once it is gone, another has taken its place. Tests add further files to the same folder while
// the engine runs.
struct Loader : ::testing::Test {
    // Declared before the engine because members are destroyed in reverse order: the engine goes
    // first, then the folder it reads from.
    test::TempDir data;
    std::unique_ptr<test::TestEngine> t;
    void SetUp() override {
        test::writeFile(data.path() / "scenes/Good.json", R"({"objects": [{"name": "Keeper"}]})");
        test::writeFile(data.path() / "templates/Thing.json",
              R"({"name": "Thing", "components": [{"type": "Rigidbody2D"}], "children": [{"name": "Part"}]})");
        t = std::make_unique<test::TestEngine>(data.path().string());
        // Must come before the load of any scene or template with a "Probe" component, since a
        // type name that is not registered is an unknown component and fails the load.
        t->engine.types().add<Probe>("Probe");
        // A failure here is fatal, so googletest skips the test body instead of running it without
        // "Keeper".
        ASSERT_EQ(t->engine.loadSceneNow("Good"), "");
    }
};

} // namespace

TEST_F(Loader, FieldsAreSetByNameBeforeAwake) {
    test::writeFile(data.path() / "scenes/Fields.json", R"({"objects": [
        {"name": "A", "tag": "Player_Pawn", "position": [1, 2], "rotation": 30, "scale": [2, 3],
         "components": [{"type": "Rigidbody2D"},
                        {"type": "Probe", "speed": 2.5, "count": 7, "flag": true, "label": "hi",
                         "target": "A/B", "body": "A", "spawn": "Thing", "look": null}],
         "children": [{"name": "B", "active": false}]},
        {"template": "Thing", "name": "Placed", "position": [5, 0]}
    ]})");
    ASSERT_EQ(t->engine.loadSceneNow("Fields"), "");
    GameObject* a = t->engine.find("A");
    ASSERT_NE(a, nullptr);
    auto* p = a->getComponent<Probe>();
    EXPECT_TRUE(p->woke);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->count, 7);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->label, "hi");
    // "A/B" was resolved although B is a child listed in the same object as the component that
    // refers to it.
    EXPECT_EQ(p->target.get(), a->child(0));
    EXPECT_EQ(p->body.get(), a->getComponent<Rigidbody2D>());
    ASSERT_NE(p->spawn, nullptr);
    EXPECT_EQ(p->spawn->name, "Thing");
    EXPECT_EQ(a->tag(), "Player_Pawn");
    EXPECT_FLOAT_EQ(a->position().y, 2);
    EXPECT_FLOAT_EQ(a->localScale().y, 3);
    EXPECT_FALSE(a->child(0)->activeInHierarchy());
    // The name given in the scene replaces the template's own "Thing" on the root only; the child
    // keeps the name "Part" from the template file.
    GameObject* placed = t->engine.find("Placed");
    ASSERT_NE(placed, nullptr);
    EXPECT_FLOAT_EQ(placed->position().x, 5);
    EXPECT_EQ(placed->child(0)->name(), "Part");
    EXPECT_EQ(t->engine.find("Keeper"), nullptr) << "the old scene went";
    EXPECT_EQ(t->engine.scenes().activeSceneName(), "Fields");
}

// Each broken file fails with a message naming the file, the object and the field, and leaves
// the scene that was loaded as it was.
TEST_F(Loader, ABrokenFileStopsTheLoadAndSaysWhere) {
    struct Case {
        const char* name;
        const char* scene;
        // Pieces that must all occur in the message, in any order, so its wording can change
        // around them. A nested object is expected by its path: the "wrong type" case looks for
        // "A/B", not just "B".
        std::vector<std::string> mentions;
    } cases[] = {
        {"bad JSON", R"({"objects": [ {"name": "A", } ]})", {"Broken.json", "not valid JSON"}},
        {"not a scene", R"([1, 2])", {"Broken.json", "objects"}},
        {"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         {"Broken.json", "\"A\"", "unknown component \"Nope\""}},
        {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "sped": 1}]}]})",
         {"Broken.json", "\"A\"", "Probe", "unknown field \"sped\""}},
        {"wrong type", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "count": "many"}]}]}]})",
         {"Broken.json", "\"A/B\"", "field \"count\"", "whole number"}},
        {"reference to nothing", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "target": "Ghost"}]}]})",
         {"Broken.json", "\"A\"", "field \"target\"", "Ghost"}},
        {"component missing on the target", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "body": "A"}]}]})",
         {"Broken.json", "field \"body\"", "Rigidbody2D"}},
        {"missing template", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "spawn": "Nowhere"}]}]})",
         {"Broken.json", "field \"spawn\"", "Nowhere"}},
        {"missing sprite", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "look": "Textures/Nope"}]}]})",
         {"Broken.json", "field \"look\"", "Textures/Nope"}},
        {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})", {"Broken.json", "\"A\"", "colour"}},
        {"bad position", R"({"objects": [{"name": "A", "position": [1]}]})", {"Broken.json", "\"A\"", "position"}},
        {"broken placed template", R"({"objects": [{"template": "Bad"}]})", {"Bad.json", "unknown component"}},
        // Values that parse but make no physical sense.
        {"a gravity scale of 1e38", R"({"objects": [{"name": "A", "components": [{"type": "Rigidbody2D", "gravityScale": 1e38}]}]})",
         {"Broken.json", "\"A\"", "Rigidbody2D", "field \"gravityScale\""}},
        {"a mass of 0", R"({"objects": [{"name": "A", "components": [{"type": "Rigidbody2D", "mass": 0}]}]})",
         {"Broken.json", "\"A\"", "field \"mass\"", "greater than 0"}},
        {"a negative mass", R"({"objects": [{"name": "A", "components": [{"type": "Rigidbody2D", "mass": -1}]}]})",
         {"field \"mass\""}},
        {"a negative box size", R"({"objects": [{"name": "A", "components": [{"type": "BoxCollider2D", "size": [-1, 1]}]}]})",
         {"\"A\"", "BoxCollider2D", "field \"size\""}},
        {"a negative capsule width", R"({"objects": [{"name": "A", "components": [{"type": "CapsuleCollider2D", "size": [-0.5, 1]}]}]})",
         {"CapsuleCollider2D", "field \"size\""}},
        {"a zero radius", R"({"objects": [{"name": "A", "components": [{"type": "CircleCollider2D", "radius": 0}]}]})",
         {"field \"radius\""}},
    };
    // Valid JSON with a fault inside, so the case that places it must blame Bad.json, the file at
    // fault, and not the scene that uses it.
    test::writeFile(data.path() / "templates/Bad.json", R"({"name": "Bad", "components": [{"type": "Nope"}]})");
    // Counted once, before the loop: no failed load may add or remove an object, so the number
    // holds for all the cases.
    size_t before = t->engine.allObjects().size();
    for (const Case& c : cases) {
        test::writeFile(data.path() / "scenes/Broken.json", c.scene);
        std::string error = t->engine.loadSceneNow("Broken");
        // Stops the test at the first case that loads, because "Good" would then be replaced and
        // the checks for the later cases would mean nothing.
        ASSERT_FALSE(error.empty()) << c.name;
        for (const std::string& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(t->engine.find("Keeper"), nullptr) << c.name;
        EXPECT_EQ(t->engine.allObjects().size(), before) << c.name << ": no half-built scene";
        EXPECT_EQ(t->engine.scenes().activeSceneName(), "Good") << c.name;
    }
}

// A message about a broken file quotes a short, escaped excerpt of it: never a whole token,
// a whole file, raw binary, or a text cut short by a NUL byte.
TEST_F(Loader, MessagesAboutBrokenFilesQuoteOnlyAShortExcerpt) {
    // In turn: a number of over a million digits, a comment never closed, a string never closed,
    // and raw bytes with a NUL among them. The last needs its explicit length, as a string built
    // from the literal alone would end at the NUL.
    const std::string cases[] = {
        "{\"objects\": [" + std::string(1 << 20, '7') + "x]}",
        "{\"objects\": [] /* never closed " + std::string(1 << 20, 'c'),
        "{\"objects\": [\"" + std::string(1 << 20, 's'),
        std::string("{\"objects\": [\x01\x02\0\xff\xfe]}", 19),
    };
    for (const std::string& text : cases) {
        test::writeFile(data.path() / "scenes/Broken.json", text);
        std::string error = t->engine.loadSceneNow("Broken");
        // The failure output is cut to 400 characters too, or a message that did quote the whole
        // token would print a megabyte.
        EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error.substr(0, 400);
        EXPECT_LT(error.size(), 400u) << error.substr(0, 400);
        // Printable ASCII runs from 0x20 to 0x7e, so a line break in the message fails as well.
        // Bytes from 0x80 up fail whether `char` is signed or not: they are negative in one case
        // and too large in the other.
        for (char c : error) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "raw byte " << int(c) << " in " << error;
    }
}

TEST_F(Loader, ABrokenSceneAskedForDuringAFrameIsLoggedAndSkipped) {
    test::writeFile(data.path() / "scenes/Broken.json", "{");
    // Unlike `loadSceneNow`, this returns no error to the caller. The load happens in the frame
    // run next, so the log is where its failure shows.
    t->engine.scenes().load("Broken");
    t->run(1);
    EXPECT_NE(t->engine.find("Keeper"), nullptr);
    // Fatal, because `back()` on an empty list is undefined.
    ASSERT_FALSE(t->engine.log().lines().empty());
    EXPECT_NE(t->engine.log().lines().back().text.find("Broken"), std::string::npos);
}

TEST_F(Loader, TemplatesThatReferToEachOtherLoad) {
    // Ping names Pong and Pong names Ping, so a loader that finished each named template before
    // the one naming it would never end.
    test::writeFile(data.path() / "templates/Ping.json", R"({"name": "Ping", "components": [{"type": "Probe", "spawn": "Pong"}]})");
    test::writeFile(data.path() / "templates/Pong.json", R"({"name": "Pong", "components": [{"type": "Probe", "spawn": "Ping"}]})");
    test::writeFile(data.path() / "scenes/Loop.json", R"({"objects": [{"template": "Ping"}]})");
    ASSERT_EQ(t->engine.loadSceneNow("Loop"), "");
    GameObject* ping = t->engine.find("Ping");
    ASSERT_NE(ping, nullptr);
    // Following the pointer shows that Pong is not just a name kept for later: an instance can be
    // made from it.
    GameObject* pong = t->engine.instantiate(*ping->getComponent<Probe>()->spawn, {1, 2, 0});
    ASSERT_NE(pong, nullptr);
    EXPECT_EQ(pong->name(), "Pong");
    EXPECT_FLOAT_EQ(pong->position().x, 1);
}

TEST_F(Loader, NamesThatCouldLeaveTheDataFolderNameNothing) {
    // A step up, an absolute path, nothing, a subfolder, and a name with its extension. Good.json
    // does exist in the scenes folder, yet a scene is asked for by its bare name.
    for (const char* name : {"../Good", "/etc/passwd", "", "a/b", "Good.json"}) {
        EXPECT_FALSE(t->engine.loadSceneNow(name).empty()) << name;
        EXPECT_EQ(t->engine.resources().sprite(std::string("../") + name), nullptr);
    }
    // Asked for separately, since the "../" put in front inside the loop makes every name there a
    // relative one.
    EXPECT_EQ(t->engine.resources().sprite("/etc/passwd"), nullptr);
}

TEST_F(Loader, SurvivorsOutliveSceneLoads) {
    GameObject* music = t->engine.createObject("Music");
    t->engine.dontDestroyOnLoad(music);
    // Held as a reference because a raw pointer could not tell whether the object still exists
    // after the loads.
    ObjectRef ref = music->ref();
    ASSERT_EQ(t->engine.loadSceneNow("Good"), "");
    // The second way to change scenes: `loadSceneNow` acts at once, while this request is carried
    // out by the frame that follows. The object has to survive both.
    t->engine.scenes().reload();
    t->run(1);
    EXPECT_TRUE(ref);
    EXPECT_NE(t->engine.find("Music"), nullptr);
}
