#pragma once
// Builds objects from scene and template files. Nothing is woken here: the Engine commits
// what was built, or discards it when the file was broken, so a bad file never leaves a
// half-built scene behind.
//
// A scene file is {"objects": [entry, ...]}; a template file is one entry (its root).
// An entry is
//   {"name": "P_Player", "tag": "Player_Pawn", "active": true,
//    "position": [x, y, z], "rotation": degrees, "scale": [x, y, z],
//    "components": [{"type": "S_Player", "jumpSpeed": 22, ...}, ...],
//    "children": [entry, ...]}
// or a placed template, {"template": "UI_HUD", ...} where name, tag, active, position,
// rotation and scale override the template root's, and
//   "overrides": {"S_Portal_N": {"field": value}, ...}
// sets fields of the first component of that type on the template's root (object paths in
// them name objects of the placing file). Fields that reference objects name them
// by path from the file's roots ("P_Player/Glider"); comments (//) are allowed.
//
// A template that Resources keeps is read from its file once, on first use: that first build
// stays unwoken, outside every scene, as the template's prototype, with the field values the
// file set recorded (see Fields.h). Every build after it (an instance, a placement in another
// file) makes new objects and components like the prototype's and replays those values onto
// them, pointing references at the new objects. That costs no file reading, name lookup or
// field binding, which is what makes spawning a room cheap; and since the components are
// constructed anew, whatever a constructor takes from the game at that moment is taken then.
// A template that Resources does not keep (a checker's room file) is read every time.
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/Fields.h"

namespace eng {

class Component;
class GameObject;
class Resources;
struct Template;
class TypeRegistry;
class World;

class SceneLoader {
public:
    SceneLoader(World& world, TypeRegistry& types, Resources& resources);
    ~SceneLoader();
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // Throws DataError naming the file, the object and the field.
    std::vector<GameObject*> buildScene(const std::string& name);
    GameObject* buildTemplate(const Template& tmpl);
    // Builds and discards a template once, so a reference to a broken template fails the
    // file that makes it. Templates that are being checked count as good (they may refer to
    // each other).
    void checkTemplate(const Template& tmpl);
    // The template of this name may have changed: it is checked again when next referenced,
    // and its prototype goes. Called before Resources lets go of the template.
    void forget(const std::string& name);

private:
    struct Build;
    struct Prototype;
    class PrototypeCopies;
    // What the files set on each component built, for the prototype that will hold them.
    using Recordings = std::unordered_map<const Component*, FieldRecording>;
    // `depth` carries the nesting of the entry that places the template, so a template
    // placed inside itself (directly or through others) ends at the depth limit rather
    // than in a stack overflow. An instance of the template's prototype (made now if need
    // be), or read from the file when Resources does not keep the template. `recordings`,
    // when given, receives what was set on each component built.
    GameObject* buildTemplate(const Template& tmpl, int depth, Recordings* recordings);
    // From the template's file, always.
    GameObject* readTemplate(const Template& tmpl, int depth, Recordings* recordings);
    std::unique_ptr<Prototype> makePrototype(GameObject* root, Recordings& recordings) const;
    // New objects and components like the prototype's, with its recorded values set again.
    GameObject* copyPrototype(const Prototype& prototype, Recordings* recordings);
    GameObject* buildEntry(Build& build, const nlohmann::json& entry, GameObject* parent,
                           const std::string& parentPath, int depth);
    void addOverrides(Build& build, const nlohmann::json& overrides, GameObject& root, const std::string& path);
    void applyFields(Build& build);

    World& world_;
    TypeRegistry& types_;
    Resources& resources_;
    std::set<std::string> checked_;
    std::set<std::string> checking_;
    std::unordered_map<const Template*, std::unique_ptr<Prototype>> prototypes_;
};

} // namespace eng
