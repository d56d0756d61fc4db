/*
 * Turns the JSON of scenes and templates into GameObject trees in a World. Building takes two
 * passes: buildEntry creates objects and components and queues each component's JSON in
 * Build::pending, then applyFields hands that JSON to describe(), by which time any object of the
 * file can be found by path. A placed template goes through buildTemplate, which copies a kept
 * prototype where it can and reads the JSON otherwise. Copies replay recorded field values, with
 * pointers into the original tree turned into pointers into the copy. Faults surface as DataError,
 * after the half-built tree is discarded.
 */
#include "engine/data/SceneLoader.h"

#include <algorithm>
#include <map>

#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"

namespace eng {

using nlohmann::json;

namespace {
// Deeper than any real hierarchy; stops a malicious or looping file from exhausting the stack.
constexpr int kMaxDepth = 64;

// Only the z of fallbackZ is used, when the list has two numbers: [3, 4] with a fallback of {1, 1,
// 1} gives (3, 4, 1). So a flat scale keeps depth 1 and a flat position gets z 0.
Vec3 readVec3(const json& j, Vec3 fallbackZ, const char* what) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3)
        throw DataError(std::string("\"") + what + "\": expected [x, y] or [x, y, z]");
    for (const auto& n : j)
        if (!fitsFloat(n)) throw DataError(std::string("\"") + what + "\": expected numbers");
    return {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : fallbackZ.z};
}
} // namespace

// The state of one pass over one file, and the context through which describe() looks up objects
// and templates. A template read inside a scene gets a Build of its own, so its paths start at its
// own root and cannot reach the objects around it.
struct SceneLoader::Build : LoadContext {
    struct Pending {
        Component* component;
        // Points into the JSON document and does not own it, so the document must stay alive and
        // unchanged until applyFields is done.
        const json* entry;
        std::string path;
        std::string type;
    };

    Build(SceneLoader& l, std::string f, const std::map<std::string, std::string>* o = nullptr)
        : loader(l), file(std::move(f)), origins(o) {}

    // How messages about the object at `path` begin: the file, or the place in it that the
    // object came from.
    std::string about(const std::string& path) const {
        // With origins holding "Room/Ground_3_0" -> "file:5:1", a message about that object begins
        // with "file:5:1"; a path not listed there falls back to the file name. Scenes pass no
        // origins.
        if (origins)
            if (auto it = origins->find(path); it != origins->end())
                return it->second + ": object \"" + path + "\"";
        return file + ": object \"" + path + "\"";
    }

    // Two objects may share a path as long as no field refers to it. The lookup refuses such a
    // path rather than pick one, since either choice would be a guess.
    GameObject* object(const std::string& path) override {
        auto it = paths.find(path);
        if (it == paths.end()) throw DataError("no object \"" + path + "\" in this file");
        if (it->second.size() > 1) throw DataError("more than one object is called \"" + path + "\"");
        return it->second.front();
    }
    Resources& resources() override { return loader.resources_; }
    // Checks the template before handing it out, so a broken one is reported where it is named,
    // not later when something spawns it.
    const Template* templateNamed(const std::string& name) override {
        const Template& t = loader.resources_.templateNamed(name);
        loader.checkTemplate(t);
        return &t;
    }
    // Registers a finished template tree under the paths of the file that places it. A "Lamp" with
    // a child "Bulb" placed under "Hall" becomes "Hall/Lamp" and "Hall/Lamp/Bulb". It uses the
    // current names, so a rename must come first.
    void addPaths(GameObject* o, const std::string& parentPath) {
        std::string path = parentPath.empty() ? o->name() : parentPath + "/" + o->name();
        paths[path].push_back(o);
        for (GameObject* c : o->children()) addPaths(c, path);
    }

    SceneLoader& loader;
    std::string file;
    const std::map<std::string, std::string>* origins;
    std::map<std::string, std::vector<GameObject*>> paths;
    std::vector<Pending> pending;
    Recordings* recordings = nullptr;  // where the values read go, when a prototype will keep them
};

void FieldReader<const Template*>::read(const json& j, const Template*& v, LoadContext& context) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string()) throw DataError("expected a template name");
    v = context.templateNamed(j.get<std::string>());
}

// The fields wait until the last root is built, so an object in the first root can refer to one in
// the last. On a throw, roots holds just the finished trees; buildEntry has already discarded the
// one it was working on.
std::vector<GameObject*> SceneLoader::buildScene(const std::string& name) {
    if (!Resources::safeName(name)) throw DataError("\"" + name + "\" is not a scene name");
    std::string relative = "scenes/" + name + ".json";
    Resources& res = resources_;
    json doc = res.readJson(relative);
    Build build(*this, res.dataPath(relative));
    std::vector<GameObject*> roots;
    try {
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
            throw DataError(build.file + ": a scene is {\"objects\": [...]}");
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "objects") throw DataError(build.file + ": unknown key \"" + it.key() + "\"");
        // The scene document must outlive the pending field entries that point into it.
        for (const json& entry : doc["objects"]) roots.push_back(buildEntry(build, entry, nullptr, "", 0));
        applyFields(build);
    } catch (const DataError&) {
        for (GameObject* r : roots) world_.discard(r);
        throw;
    } catch (const json::exception& e) {
        // JSON library errors become DataError here, so callers handle one kind of fault and the
        // message names the file.
        for (GameObject* r : roots) world_.discard(r);
        throw DataError(build.file + ": " + e.what());
    }
    return roots;
}

GameObject* SceneLoader::buildTemplate(const Template& tmpl) { return buildTemplate(tmpl, 0, nullptr); }

// The first use of a kept template reads it once into a prototype, and even that first caller gets
// a copy: the original tree stays with the loader. A template that is not kept is read anew each
// time.
GameObject* SceneLoader::buildTemplate(const Template& tmpl, int depth, Recordings* recordings) {
    // Only a kept template can have a prototype: no other one can be at its address.
    auto it = prototypes_.find(&tmpl);
    if (it == prototypes_.end()) {
        if (!resources_.keeps(tmpl)) return readTemplate(tmpl, depth, recordings);
        Recordings first;
        GameObject* root = readTemplate(tmpl, depth, &first);
        // Added only once the read has finished, so a template placed inside itself finds no
        // prototype, keeps reading and runs into kMaxDepth. Reading may also add prototypes for
        // nested templates, hence the fresh iterator.
        it = prototypes_.emplace(&tmpl, makePrototype(root, first)).first;
    }
    return copyPrototype(*it->second, recordings);
}

// Reads the template from its JSON with a Build of its own. If recordings is given, the values
// read are also kept there by component, for makePrototype.
GameObject* SceneLoader::readTemplate(const Template& tmpl, int depth, Recordings* recordings) {
    Build build(*this, tmpl.file, &tmpl.origins);
    build.recordings = recordings;
    GameObject* root = nullptr;
    try {
        root = buildEntry(build, tmpl.root, nullptr, "", depth);
        applyFields(build);
    } catch (const DataError&) {
        world_.discard(root);
        throw;
    } catch (const json::exception& e) {
        world_.discard(root);
        throw DataError(build.file + ": " + e.what());
    }
    return root;
}

// A built template tree plus what is needed to repeat it. In a node, types[i] and fields[i] both
// belong to the original's component i, so the two lists must stay the same length and order.
struct SceneLoader::Prototype {
    struct Node {
        const GameObject* original;
        int parent;  // index of the parent's node; -1 for the root
        std::vector<const TypeRegistry::Info*> types;  // of its components, in order
        std::vector<FieldRecording> fields;            // what the files set on each
    };
    std::vector<Node> nodes;  // depth first, parents before children, as the file built them
    std::vector<std::pair<const GameObject*, int>> byOriginal;  // sorted, for remapping
};

// Translates pointers while fields are replayed: one into the original tree becomes its
// counterpart in the copy, one to anything else is returned unchanged. It holds references, so the
// prototype and the list of copies must outlive it.
class SceneLoader::PrototypeCopies : public CopyMap {
public:
    PrototypeCopies(const Prototype& p, const std::vector<GameObject*>& copies) : p_(p), copies_(copies) {}

    GameObject* object(const GameObject* original) const override {
        int n = node(original);
        return n < 0 ? const_cast<GameObject*>(original) : copies_[size_t(n)];
    }
    // Finds the counterpart by position in the owner's list, which works because copyPrototype
    // attaches components in the original's order. The pointer must not be null, as its owner is
    // read first.
    Component* component(const Component* original) const override {
        const GameObject& owner = original->gameObject();
        int n = node(&owner);
        if (n < 0) return const_cast<Component*>(original);
        const auto& from = owner.components();
        for (size_t i = 0; i < from.size(); ++i)
            if (from[i].get() == original) return copies_[size_t(n)]->components()[i].get();
        return const_cast<Component*>(original);
    }

private:
    int node(const GameObject* original) const {
        auto it = std::lower_bound(p_.byOriginal.begin(), p_.byOriginal.end(), original,
                                   [](const auto& entry, const GameObject* o) { return entry.first < o; });
        // lower_bound gives the first entry not less than the pointer, which may be a different
        // object, so equality is tested too.
        return it != p_.byOriginal.end() && it->first == original ? it->second : -1;
    }

    const Prototype& p_;
    const std::vector<GameObject*>& copies_;
};

SceneLoader::SceneLoader(World& world, TypeRegistry& types, Resources& resources)
    : world_(world), types_(types), resources_(resources) {}

// The originals live in the World, so it must outlive the loader. The first node is the root,
// because makePrototype visits it first.
SceneLoader::~SceneLoader() {
    for (auto& [tmpl, prototype] : prototypes_) world_.discard(const_cast<GameObject*>(prototype->nodes.front().original));
}

// Drops this loader's checked mark and the prototypes made under the name. It reads the name
// through the Template pointer used as key, so call it while that Template still exists.
void SceneLoader::forget(const std::string& name) {
    checked_.erase(name);
    std::erase_if(prototypes_, [&](const auto& entry) {
        if (entry.first->name != name) return false;
        world_.discard(const_cast<GameObject*>(entry.second->nodes.front().original));
        return true;
    });
}

// Walks the tree with an explicit stack and moves the recordings out, leaving the caller's map
// spent. A root with children A and B, where A has a child A1, gives nodes root, A, A1, B with
// parents -1, 0, 1, 0.
std::unique_ptr<SceneLoader::Prototype> SceneLoader::makePrototype(GameObject* root, Recordings& recordings) const {
    auto p = std::make_unique<Prototype>();
    std::vector<std::pair<GameObject*, int>> stack{{root, -1}};
    while (!stack.empty()) {
        auto [o, parent] = stack.back();
        stack.pop_back();
        Prototype::Node node{o, parent, {}, {}};
        for (const auto& c : o->components_) {
            // Every component a file builds is of a registered type.
            const Component& component = *c;
            node.types.push_back(types_.infoOf(typeid(component)));
            node.fields.push_back(std::move(recordings[c.get()]));
        }
        int index = static_cast<int>(p->nodes.size());
        p->nodes.push_back(std::move(node));
        p->byOriginal.emplace_back(o, index);
        // Pushed in reverse so that the first child is popped first; otherwise copies would have
        // their children in the opposite order.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.emplace_back(*it, index);
    }
    std::sort(p->byOriginal.begin(), p->byOriginal.end());
    return p;
}

// Works in two passes: first the objects with default-made components, then their fields. A field
// may point at a node further on, so the list of copies must be complete before the first
// describe().
GameObject* SceneLoader::copyPrototype(const Prototype& p, Recordings* recordings) {
    std::vector<GameObject*> copies;
    copies.reserve(p.nodes.size());
    for (const Prototype::Node& n : p.nodes) {
        const GameObject& from = *n.original;
        GameObject* o = world_.newObject(from.name_);
        o->tag_ = from.tag_;
        o->activeSelf_ = from.activeSelf_;
        o->localPosition_ = from.localPosition_;
        o->localRotation_ = from.localRotation_;
        o->localScale_ = from.localScale_;
        o->children_.reserve(from.children_.size());
        if (n.parent >= 0) {
            // A parent's node comes before its children's, so its copy already exists here.
            o->parent_ = copies[size_t(n.parent)];
            o->parent_->children_.push_back(o);
        }
        o->components_.reserve(n.types.size());
        for (const TypeRegistry::Info* info : n.types) world_.attachComponent(*o, info->make(), info->hooks);
        copies.push_back(o);
    }
    PrototypeCopies map(p, copies);
    try {
        for (size_t n = 0; n < copies.size(); ++n) {
            const auto& components = copies[n]->components_;
            for (size_t i = 0; i < components.size(); ++i) {
                const FieldRecording& fields = p.nodes[n].fields[i];
                // A component the file set nothing on is as its constructor made it.
                if (fields.values().empty()) continue;
                // When this copy is part of a larger template being read, the replayed values are
                // recorded again under the new component, so the outer prototype holds them as
                // well.
                Fields replay(fields, map, recordings ? &(*recordings)[components[i].get()] : nullptr);
                components[i]->describe(replay);
            }
        }
    } catch (...) {
        // The values were good when the file was read; a describe() that refuses them now
        // leaves nothing half-built behind.
        world_.discard(copies.front());
        throw;
    }
    return copies.front();
}

// Checks by building the template and throwing the result away; for a kept template this also
// leaves its prototype ready. The names in checking_ end cycles: if a field of A names B and one
// of B names A, the inner check of A returns at once.
void SceneLoader::checkTemplate(const Template& tmpl) {
    // Another engine over the same resources may have checked it already.
    if (checked_.count(tmpl.name) || checking_.count(tmpl.name) || resources_.checkedBefore(tmpl)) return;
    checking_.insert(tmpl.name);
    try {
        world_.discard(buildTemplate(tmpl));
    } catch (const DataError& e) {
        // The name goes into neither set after a failure, so the next use checks again and reports
        // the fault again.
        checking_.erase(tmpl.name);
        throw DataError("template \"" + tmpl.name + "\" is broken: " + e.what());
    }
    checking_.erase(tmpl.name);
    checked_.insert(tmpl.name);
    resources_.markChecked(tmpl);
}

// Builds one entry and its subtree, queuing component JSON for applyFields. On a throw only the
// call without a parent discards: a nested object already hangs on its parent, so the outermost
// call removes the whole tree once.
GameObject* SceneLoader::buildEntry(Build& build, const json& entry, GameObject* parent, const std::string& parentPath,
                                    int depth) {
    // Both children and placed templates add one to the depth, so a template that contains itself
    // ends here instead of recursing forever.
    if (depth > kMaxDepth) throw DataError(build.file + ": objects nested too deeply");
    if (!entry.is_object()) throw DataError(build.file + ": an object entry must be a JSON object");
    std::string name = entry.value("name", std::string("GameObject"));
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    // Only a fault needs the message's beginning; building it for every object of every room
    // spawned was most of a spawn's cost.
    auto where = [&] { return build.about(path) + ": "; };

    GameObject* o = nullptr;
    if (entry.contains("template")) {
        if (!entry["template"].is_string()) throw DataError(where() + "\"template\": expected a template name");
        // No "components" or "children" here: a placed template is changed through "overrides".
        // Refusing other keys turns a misspelling into an error.
        static const char* const allowed[] = {"template", "name",  "tag",  "active",
                                              "position", "rotation", "scale", "overrides"};
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (std::find(std::begin(allowed), std::end(allowed), it.key()) == std::end(allowed))
                throw DataError(where() + "unknown key \"" + it.key() + "\" on a placed template");
        const Template* t;
        try {
            t = build.templateNamed(entry["template"].get<std::string>());
        } catch (const DataError& e) {
            throw DataError(where() + e.what());
        }
        o = buildTemplate(*t, depth + 1, build.recordings);
        if (entry.contains("name")) o->setName(name);
    } else {
        static const char* const allowed[] = {"name", "tag", "active", "position", "rotation", "scale", "components",
                                              "children"};
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (std::find(std::begin(allowed), std::end(allowed), it.key()) == std::end(allowed))
                throw DataError(where() + "unknown key \"" + it.key() + "\"");
        o = world_.newObject(name);
    }
    // Linked before the steps below that can throw, so that discarding the root also reaches this
    // object.
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
    }
    try {
        if (entry.contains("tag")) {
            if (!entry["tag"].is_string()) throw DataError("\"tag\": expected a string");
            o->setTag(entry["tag"].get<std::string>());
        }
        if (entry.contains("active")) {
            if (!entry["active"].is_boolean()) throw DataError("\"active\": expected true or false");
            o->activeSelf_ = entry["active"].get<bool>();
        }
        // Keys left out keep what a placed template had, but a two-number position replaces its z
        // as well: [2, 3] over a template root at z 5 gives z 0.
        if (entry.contains("position")) o->localPosition_ = readVec3(entry["position"], {0, 0, 0}, "position");
        if (entry.contains("rotation")) {
            if (!fitsFloat(entry["rotation"])) throw DataError("\"rotation\": expected degrees");
            o->localRotation_ = entry["rotation"].get<float>();
        }
        if (entry.contains("scale")) o->localScale_ = readVec3(entry["scale"], {1, 1, 1}, "scale");
    } catch (const DataError& e) {
        if (!parent) world_.discard(o);
        throw DataError(where() + e.what());
    }

    if (entry.contains("template")) {
        build.addPaths(o, parentPath);
        try {
            if (entry.contains("overrides")) addOverrides(build, entry["overrides"], *o, path);
        } catch (const DataError& e) {
            if (!parent) world_.discard(o);
            throw DataError(where() + e.what());
        }
        return o;
    }
    build.paths[path].push_back(o);

    try {
        if (entry.contains("components")) {
            const json& comps = entry["components"];
            if (!comps.is_array()) throw DataError(where() + "\"components\": expected a list");
            for (const json& c : comps) {
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                    throw DataError(where() + "a component needs a \"type\"");
                std::string type = c["type"].get<std::string>();
                const TypeRegistry::Info* info = types_.find(type);
                if (!info) throw DataError(where() + "unknown component \"" + type + "\"");
                auto component = info->make();
                // The raw pointer is taken before the component is moved into the object. If a
                // later entry throws, these pointers go stale, but applyFields is then not
                // reached.
                build.pending.push_back({component.get(), &c, path, type});
                world_.attachComponent(*o, std::move(component), info->hooks);
            }
        }
        if (entry.contains("children")) {
            const json& children = entry["children"];
            if (!children.is_array()) throw DataError(where() + "\"children\": expected a list");
            for (const json& child : children) buildEntry(build, child, o, path, depth + 1);
        }
    } catch (...) {
        if (!parent) world_.discard(o);
        throw;
    }
    return o;
}

// Queues each override for a component of the template's root, found by registered type name; with
// two of one type, the first gets it. The template's own fields were applied while it was built,
// so the overrides come after them.
void SceneLoader::addOverrides(Build& build, const json& overrides, GameObject& root, const std::string& path) {
    if (!overrides.is_object()) throw DataError("\"overrides\": expected {\"Component\": {\"field\": value}}");
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        if (!it.value().is_object()) throw DataError("\"overrides\": \"" + it.key() + "\": expected {\"field\": value}");
        Component* target = nullptr;
        for (auto& c : root.components_) {
            const Component& component = *c;
            if (types_.nameOf(typeid(component)) == it.key()) {
                target = c.get();
                break;
            }
        }
        if (!target) throw DataError("\"overrides\": the template's root has no " + it.key());
        build.pending.push_back({target, &it.value(), path, it.key()});
    }
}

// Runs describe() on the queued components in the order they were queued. It must follow the
// building of the whole file, since describe() may ask the Build for any object by path.
void SceneLoader::applyFields(Build& build) {
    for (const Build::Pending& p : build.pending) {
        auto where = [&] { return build.about(p.path) + ", " + p.type + ": "; };
        // For an override this is the same recording the template's own values went into, as both
        // are filed under the component.
        Fields fields(*p.entry, build, build.recordings ? &(*build.recordings)[p.component] : nullptr);
        try {
            p.component->describe(fields);
        } catch (const DataError& e) {
            throw DataError(where() + e.what());
        } catch (const json::exception& e) {
            throw DataError(where() + e.what());
        }
        // Keys that describe() did not ask for are taken as mistakes. "type" is exempt because
        // buildEntry has already used it.
        for (const std::string& key : fields.unusedKeys({"type"}))
            throw DataError(where() + "unknown field \"" + key + "\"");
    }
}

} // namespace eng
