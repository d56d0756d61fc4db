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
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

class Engine;
class GameObject;
struct Template;

class SceneLoader {
public:
    explicit SceneLoader(Engine& engine) : engine_(engine) {}

    // Throws DataError naming the file, the object and the field.
    std::vector<GameObject*> buildScene(const std::string& name);
    GameObject* buildTemplate(const Template& tmpl);
    // Builds and discards a template once, so a reference to a broken template fails the
    // file that makes it. Templates that are being checked count as good (they may refer to
    // each other).
    void checkTemplate(const Template& tmpl);
    // The template may have changed: check it again when it is next referenced.
    void forgetChecked(const std::string& name) { checked_.erase(name); }

private:
    struct Build;
    // `depth` carries the nesting of the entry that places the template, so a template
    // placed inside itself (directly or through others) ends at the depth limit rather
    // than in a stack overflow.
    GameObject* buildTemplate(const Template& tmpl, int depth);
    GameObject* buildEntry(Build& build, const nlohmann::json& entry, GameObject* parent,
                           const std::string& parentPath, int depth);
    void addOverrides(Build& build, const nlohmann::json& overrides, GameObject& root, const std::string& path);
    void applyFields(Build& build);

    Engine& engine_;
    std::set<std::string> checked_;
    std::set<std::string> checking_;
};

} // namespace eng
