#pragma once
// Sprites, sounds, templates, animation controllers and mixers, loaded by path or name on
// first use and kept for the whole process. Paths are relative ("Textures/World/Ground");
// anything that could climb out of the resource folders ("..", absolute paths) names nothing.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/AudioClip.h"
#include "engine/data/Sprite.h"

namespace eng {

class AudioMixer;
class Log;

// A template (prefab): the parsed data of one object tree, instantiated by the Engine.
struct Template {
    std::string name;   // e.g. "UI_HUD"
    std::string file;   // where it came from, for messages
    nlohmann::json root;  // the root object's entry
    // Where each object's entry came from, by object path, when the file is not JSON (a
    // room: "Room/Ground_3_0" -> "file:5:1"); messages about that object name this place.
    std::map<std::string, std::string> origins = {};
};

struct RoomFile;

class Resources {
public:
    Resources(std::string dataRoot, std::string assetRoot, Log& log);
    ~Resources();

    // nullptr when no such sprite / sound exists.
    const Sprite* sprite(const std::string& path);
    const AudioClip* audioClip(const std::string& path);

    // Parsed and checked to be JSON whose root is an object; throws DataError otherwise.
    // The engine checks the contents when the template is first referenced or built.
    // A name with no templates/<name>.json is looked for as a room, rooms/<folder>/<name>.room
    // (see RoomFile.h), and built from the grid.
    const Template& templateNamed(const std::string& name);
    // The name of every template there is, in name order: templates/*.json and the rooms.
    std::vector<std::string> templateNames() const;
    // Drops the cached template, if any (see Engine::forgetTemplate).
    void forgetTemplate(const std::string& name);
    // Whether `tmpl` is one of the templates above, which live as long as these Resources.
    bool keeps(const Template& tmpl) const;
    // Kept templates a scene loader has built cleanly to check them (see SceneLoader).
    bool checkedBefore(const Template& tmpl) const;
    void markChecked(const Template& tmpl);
    // The room file behind a room template, parsed; throws DataError ("file:line:column: ...").
    // `file` is a path; the room is named after the file.
    RoomFile roomFile(const std::string& file);
    // Builds the template of a room file that need not be among the shipped rooms (a checker
    // naming a file). Not cached.
    Template roomTemplate(const std::string& file);
    // data/animations/<name>.json, parsed; throws DataError when missing or not JSON.
    const nlohmann::json& animationController(const std::string& name);
    // data/audio/<name>.json; throws DataError when missing or broken.
    AudioMixer& mixer(const std::string& name);

    // Reads data/<relative> as JSON (comments allowed); throws DataError naming the file.
    nlohmann::json readJson(const std::string& relative) const;
    std::string dataPath(const std::string& relative) const { return dataRoot_ + "/" + relative; }

    // A name that may be used as a file name inside a resource folder ("Scene_N").
    static bool safeName(const std::string& name);
    // A relative path inside a resource folder ("Textures/World/Ground").
    static bool safePath(const std::string& path);

    const std::map<std::string, std::unique_ptr<AudioMixer>>& mixers() const { return mixers_; }

    // From now on these resources and `other` keep what they read in one store: sprites,
    // sounds, templates, animation controllers, the room legend, scene and mixer files parsed
    // once, and which templates were checked. For many short-lived engines over the same
    // folders and component types in one process (a search that plays thousands of runs, each
    // on a fresh engine), which then read no file twice and check no template twice; a file
    // changed on disk meanwhile is not seen, and a template forgotten is forgotten for all.
    // Call it before these resources load anything (what they hold is let go). Mixers stay
    // each engine's own, since their volumes are the game's state.
    void shareStoreWith(const Resources& other);

private:
    struct Store;
    nlohmann::json parseJsonFile(const std::string& relative) const;
    std::string dataRoot_;
    std::string assetRoot_;
    Log& log_;
    std::shared_ptr<Store> store_;
    std::map<std::string, std::unique_ptr<AudioMixer>> mixers_;
};

// "not valid JSON at line L, column C (reason) near "..."" for a parse error at `byte` of
// `text`, quoting only a short escaped excerpt of what the file holds.
std::string jsonErrorMessage(const std::string& text, size_t byte, const std::string& what);

} // namespace eng
