#pragma once
// Shared by the UI tests: a component whose button methods write down that they ran, and a
// way to build an object tree from inline JSON through the same loader that reads the files.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/data/Fields.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"

namespace uitest {

// Methods "A" and "B" append "<object>.A" / "<object>.B" to `sink`, which outlives the object.
class ClickLog : public eng::Component {
public:
    void describe(eng::Fields& f) override {
        f.method("A", &ClickLog::A);
        f.method("B", &ClickLog::B);
    }
    void A() { note("A"); }
    void B() { note("B"); }

    std::vector<std::string>* sink = nullptr;

private:
    void note(const char* method) {
        if (sink) sink->push_back(gameObject().name() + "." + method);
    }
};

inline void registerClickLog(eng::Engine& engine) { engine.types().add<ClickLog>("ClickLog"); }

// Instantiates `root` as if it were the template file `name`; nullptr (and a logged error)
// when the data is refused.
inline eng::GameObject* build(eng::Engine& engine, const std::string& name, nlohmann::json root) {
    eng::Template t{name, name + ".json", std::move(root)};
    return engine.instantiate(t, {0, 0, 0});
}

// Every ClickLog in the tree writes to `sink`.
inline void connect(eng::GameObject& root, std::vector<std::string>& sink) {
    std::vector<ClickLog*> logs;
    root.getComponentsInChildren(logs);
    for (ClickLog* l : logs) l->sink = &sink;
}

// The latest line logged at `level`, or "" when there is none.
inline std::string lastLine(eng::Engine& engine, eng::Log::Level level) {
    const auto& lines = engine.log().lines();
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        if (it->level == level) return it->text;
    return {};
}

inline std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& s : items) out += (out.empty() ? "" : " ") + s;
    return out;
}

} // namespace uitest
