/*
 * Loads game data from two folders and keeps it in a store that several Resources can hold
 * together. A lookup asks the store first, then checks the name or path, reads the file and keeps
 * the result. A missing sprite or sound is an answer, nullptr, and is kept as well, while a bad
 * template, controller or mixer throws DataError and is not kept. Rooms are templates too: their
 * text is parsed with the common legend and built into the same JSON form, which calls back into
 * the template lookup for the pieces they name. Mixers are kept outside the store, one set for
 * each Resources.
 */
#include "engine/data/Resources.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "engine/data/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/data/LineReader.h"
#include "engine/data/OggLength.h"
#include "engine/data/RoomFile.h"

namespace eng {

namespace fs = std::filesystem;

// What may be shared between Resources. The maps own sprites, clips and templates through
// pointers, so an address handed out stays good while the maps grow.
struct Resources::Store {
    bool manifestRead = false;
    nlohmann::json manifest;
    std::map<std::string, std::unique_ptr<Sprite>> sprites;  // nullptr: known missing
    std::map<std::string, std::unique_ptr<AudioClip>> clips;
    std::map<std::string, std::unique_ptr<Template>> templates;
    std::set<std::string> checked;  // names of kept templates
    std::map<std::string, nlohmann::json> controllers;
    std::unique_ptr<RoomFile> legend;
    bool legendRead = false;
    // Scene and mixer files by relative path, kept only in a shared store: an engine of its
    // own reads them afresh at each load, so a file edited between two loads is seen.
    bool shared = false;
    std::map<std::string, nlohmann::json> documents;
};

Resources::Resources(std::string dataRoot, std::string assetRoot, Log& log)
    : dataRoot_(std::move(dataRoot)), assetRoot_(std::move(assetRoot)), log_(log), store_(std::make_shared<Store>()) {}

// Defined here because the header only declares AudioMixer, and a unique_ptr must see the whole
// type to delete it.
Resources::~Resources() = default;

// References from templateNamed() to this template dangle afterwards. The check mark goes too, so
// that a template loaded again under the name counts as unchecked.
void Resources::forgetTemplate(const std::string& name) {
    store_->templates.erase(name);
    store_->checked.erase(name);
}

// Compares addresses, not just names: a template from roomTemplate() may bear the name of a kept
// one and still is not it.
bool Resources::keeps(const Template& tmpl) const {
    auto it = store_->templates.find(tmpl.name);
    return it != store_->templates.end() && it->second.get() == &tmpl;
}

bool Resources::checkedBefore(const Template& tmpl) const { return keeps(tmpl) && store_->checked.count(tmpl.name); }

void Resources::markChecked(const Template& tmpl) {
    if (keeps(tmpl)) store_->checked.insert(tmpl.name);
}

// The flag is set in the common store, so `other` also starts to keep documents from here on. The
// store held before is freed if nobody else holds it, and pointers into it die with it. The
// folders must match because the store's keys are names and relative paths without their root.
void Resources::shareStoreWith(const Resources& other) {
    assert(dataRoot_ == other.dataRoot_ && assetRoot_ == other.assetRoot_);
    store_ = other.store_;
    store_->shared = true;
}

// With no dot allowed, neither ".." nor an extension can get in. The cast is needed because
// isalnum() is undefined for a negative char.
bool Resources::safeName(const std::string& name) {
    if (name.empty() || name.size() > 128) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

bool Resources::safePath(const std::string& path) {
    // The closing slash has to be refused here: for "a/" getline gives only "a", with no empty
    // part after it. An empty part in the middle, as in "a//b", is refused by safeName().
    if (path.empty() || path.size() > 256 || path.front() == '/' || path.back() == '/') return false;
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/'))
        if (!safeName(part)) return false;
    return true;
}

nlohmann::json Resources::readJson(const std::string& relative) const {
    if (store_->shared) {
        if (auto it = store_->documents.find(relative); it != store_->documents.end()) return it->second;
        // The right side runs first, so a file that throws leaves no entry behind and is read
        // again at the next call.
        return store_->documents[relative] = parseJsonFile(relative);
    }
    return parseJsonFile(relative);
}

nlohmann::json Resources::parseJsonFile(const std::string& relative) const {
    std::string file = dataPath(relative);
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DataError(file + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    // The whole text is held in memory, since turning a parser's byte offset into a line and
    // column means going over it again.
    const std::string content = text.str();
    try {
        return nlohmann::json::parse(content, nullptr, true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::parse_error& e) {
        throw DataError(file + ": " + jsonErrorMessage(content, e.byte, e.what()));
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double ("1e400") is out_of_range, with no position.
        throw DataError(file + ": not valid JSON (" + excerpt(e.what(), 120) + ")");
    }
}

std::string jsonErrorMessage(const std::string& text, size_t byte, const std::string& what) {
    // The parser's own message ends with everything it read of the bad token, which may be
    // the rest of the file (an unterminated comment or string): keep only its reason.
    std::string reason = what;
    if (auto at = reason.find(": "); at != std::string::npos) reason = reason.substr(at + 2);
    if (auto cut = reason.find("; last read"); cut != std::string::npos) reason.resize(cut);
    // At an unexpected end of input the parser's count can go past the text, so it is held to the
    // size.
    size_t end = std::min(byte, text.size());
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < end; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    // When the last byte read is itself a line break, or the text is empty, there is nothing on
    // the line yet and the column is 1.
    size_t column = end > lineStart ? end - lineStart : 1;
    size_t from = end > 0 ? end - 1 : 0;
    return "not valid JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + " (" +
           excerpt(reason, 120) + ") near \"" + excerpt(std::string_view(text).substr(from), 24) + "\"";
}

namespace {
// A room file's text. One that is not there, not a regular file (a pipe must not hold up
// the game) or not readable "cannot be read"; one past the bound says so.
std::string readRoomText(const std::string& file) {
    std::string text, why;
    if (!readTextFile(file, kMaxRoomFileBytes, text, why))
        throw DataError(file + ":1:1: " + (errno == EFBIG ? why : std::string("cannot be read")));
    return text;
}

// rooms/<folder>/<name>.room for the first folder, in name order, that has one.
std::string roomPath(const std::string& roomsDir, const std::string& name) {
    std::error_code ec;
    if (!fs::is_directory(roomsDir, ec)) return {};
    std::vector<fs::path> folders;
    for (const auto& e : fs::directory_iterator(roomsDir, ec))
        if (e.is_directory(ec)) folders.push_back(e.path());
    // A directory is listed in no set order. Sorting makes the choice the same on every machine
    // when two folders hold a room of the same name: "cave" wins over "forest".
    std::sort(folders.begin(), folders.end());
    for (const fs::path& f : folders)
        if (fs::is_regular_file(f / (name + ".room"), ec)) return (f / (name + ".room")).string();
    return {};
}

// Width and height from a PNG's header, which always starts at byte 16.
bool pngSize(const std::string& file, int& width, int& height) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24];
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return false;
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(signature, signature + 8, h)) return false;
    // PNG stores its numbers with the high byte first: 00 00 01 00 is 256.
    auto be = [&](int at) { return int(h[at]) << 24 | int(h[at + 1]) << 16 | int(h[at + 2]) << 8 | int(h[at + 3]); };
    width = be(16);
    height = be(20);
    return width > 0 && height > 0;
}

// Length in seconds of a PCM WAV file.
bool wavSeconds(const std::string& file, double& seconds) {
    std::ifstream in(file, std::ios::binary);
    char riff[12];
    if (!in.read(riff, 12) || std::string(riff, 4) != "RIFF" || std::string(riff + 8, 4) != "WAVE") return false;
    uint32_t byteRate = 0;
    for (;;) {
        char id[4];
        uint32_t size = 0;
        if (!in.read(id, 4) || !in.read(reinterpret_cast<char*>(&size), 4)) return false;
        if (std::string(id, 4) == "fmt ") {
            char fmt[16];
            if (size < 16 || !in.read(fmt, 16)) return false;
            std::memcpy(&byteRate, fmt + 8, 4);
            // Sixteen bytes of the chunk are already read. A chunk of odd size is followed by one
            // padding byte that its size does not count.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::string(id, 4) == "data") {
            if (byteRate == 0) return false;
            seconds = double(size) / byteRate;
            return true;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
}
} // namespace

// The answer of the first call stands, so an image added to the folder later is not seen through
// this store. The returned pointer belongs to the store.
const Sprite* Resources::sprite(const std::string& path) {
    auto it = store_->sprites.find(path);
    if (it != store_->sprites.end()) return it->second.get();
    std::unique_ptr<Sprite> s;
    int w = 0, h = 0;
    std::string file = assetRoot_ + "/" + path + ".png";
    // The path is checked before the file is opened, so a path that fails safePath() never reaches
    // the disk.
    if (safePath(path) && pngSize(file, w, h)) {
        nlohmann::json& manifest = store_->manifest;
        if (!store_->manifestRead) {
            // Set before the attempt, so that a missing or broken manifest is tried, and warned
            // about, once. After a failure `manifest` is no object and sprites keep their default
            // scale and pivot.
            store_->manifestRead = true;
            std::ifstream in(assetRoot_ + "/sprites.json");
            if (in) {
                try {
                    manifest = nlohmann::json::parse(in);
                } catch (const nlohmann::json::exception& e) {
                    log_.warning(assetRoot_ + "/sprites.json: not valid JSON; sprites use default sizes");
                }
            }
        }
        s = std::make_unique<Sprite>();
        s->path = path;
        s->file = file;
        s->width = w;
        s->height = h;
        if (manifest.is_object() && manifest.contains(path)) {
            const auto& m = manifest[path];
            // A scale that is zero, negative or not a number leaves the default in place.
            if (m.contains("ppu") && m["ppu"].is_number() && m["ppu"].get<float>() > 0)
                s->pixelsPerUnit = m["ppu"].get<float>();
            if (m.contains("pivot") && m["pivot"].is_array() && m["pivot"].size() == 2)
                s->pivot = {m["pivot"][0].get<float>(), m["pivot"][1].get<float>()};
        }
    }
    // Taken before the move, which leaves `s` empty. The sprite itself does not move.
    const Sprite* result = s.get();
    store_->sprites[path] = std::move(s);
    return result;
}

const AudioClip* Resources::audioClip(const std::string& path) {
    auto it = store_->clips.find(path);
    if (it != store_->clips.end()) return it->second.get();
    std::unique_ptr<AudioClip> c;
    double seconds = 0;
    std::string file = assetRoot_ + "/" + path + ".wav";
    const bool safe = safePath(path);
    // A WAV is preferred. The Ogg file is tried when the WAV is missing and also when its length
    // cannot be read.
    bool found = safe && wavSeconds(file, seconds);
    if (!found && safe) {
        // Long music may come as Ogg Vorbis instead (the web build's, to keep its download small).
        file = assetRoot_ + "/" + path + ".ogg";
        found = oggVorbisSeconds(file, seconds);
    }
    if (found) {
        c = std::make_unique<AudioClip>();
        c->path = path;
        c->file = file;
        c->seconds = seconds;
    }
    const AudioClip* result = c.get();
    store_->clips[path] = std::move(c);
    return result;
}

// A JSON template hides a room of the same name. Building a room calls this method again for the
// templates its cells and objects use, so the map may grow in the meantime. A template enters the
// map only when it is complete: after a throw the next call starts over.
const Template& Resources::templateNamed(const std::string& name) {
    auto& templates = store_->templates;
    auto it = templates.find(name);
    if (it != templates.end()) return *it->second;
    if (!safeName(name)) throw DataError("\"" + name + "\" is not a template name");
    std::string relative = "templates/" + name + ".json";
    if (!fs::exists(dataPath(relative))) {
        std::string room = roomPath(dataPath("rooms"), name);
        if (room.empty()) throw DataError("no template \"" + name + "\" (" + dataPath(relative) + ")");
        auto t = std::make_unique<Template>(roomTemplate(room));
        const Template& ref = *t;
        templates[name] = std::move(t);
        return ref;
    }
    auto t = std::make_unique<Template>();
    t->name = name;
    t->file = dataPath(relative);
    // Does not go through readJson(), whose shared documents would give back the old text after
    // forgetTemplate().
    t->root = parseJsonFile(relative);
    if (!t->root.is_object()) throw DataError(t->file + ": a template is one object entry");
    const Template& ref = *t;
    templates[name] = std::move(t);
    return ref;
}

// The set puts the names in order and merges a name that is both a template and a room. A missing
// folder adds no names, since the error code keeps the iterator from throwing. Legend.room lies
// directly in rooms/ and is not listed, because only folders in there are searched.
std::vector<std::string> Resources::templateNames() const {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dataPath("templates"), ec))
        if (e.path().extension() == ".json" && safeName(e.path().stem().string())) names.insert(e.path().stem().string());
    for (const auto& folder : fs::directory_iterator(dataPath("rooms"), ec)) {
        if (!folder.is_directory(ec)) continue;
        for (const auto& e : fs::directory_iterator(folder.path(), ec))
            if (e.path().extension() == ".room" && safeName(e.path().stem().string()))
                names.insert(e.path().stem().string());
    }
    return {names.begin(), names.end()};
}

// The common legend is loaded with the first room. Without such a file the room is parsed with a
// null legend and must define its letters itself.
RoomFile Resources::roomFile(const std::string& file) {
    if (!store_->legendRead) {
        store_->legendRead = true;
        std::string legend = dataPath("rooms/Legend.room");
        if (fs::exists(legend))
            store_->legend = std::make_unique<RoomFile>(parseRoomLegend(readRoomText(legend), legend));
    }
    fs::path p(file);
    if (p.extension() != ".room") throw DataError(file + ":1:1: a room file's name ends in .room");
    return parseRoomFile(readRoomText(file), file, p.stem().string(), store_->legend.get());
}

Template Resources::roomTemplate(const std::string& file) {
    RoomFile room = roomFile(file);
    Template t;
    t.name = room.name;
    t.file = file;
    // The result is not cached, but the templates it names are, because they come through
    // templateNamed().
    t.root = buildRoomEntry(room, [this](const std::string& n) -> const nlohmann::json& { return templateNamed(n).root; },
                            t.origins);
    return t;
}

const nlohmann::json& Resources::animationController(const std::string& name) {
    auto it = store_->controllers.find(name);
    if (it != store_->controllers.end()) return it->second;
    if (!safeName(name)) throw DataError("\"" + name + "\" is not an animation controller name");
    // As in readJson(), a throw leaves no entry. The reference stays good as the map grows, since
    // map nodes do not move.
    return store_->controllers[name] = parseJsonFile("animations/" + name + ".json");
}

AudioMixer& Resources::mixer(const std::string& name) {
    auto it = mixers_.find(name);
    if (it != mixers_.end()) return *it->second;
    if (!safeName(name)) throw DataError("\"" + name + "\" is not a mixer name");
    std::string relative = "audio/" + name + ".json";
    // In a shared store the JSON is parsed once, yet each Resources builds its own mixer from it,
    // so changing one mixer does not touch another's.
    nlohmann::json j = readJson(relative);
    auto m = std::make_unique<AudioMixer>(name, j);
    AudioMixer& ref = *m;
    mixers_[name] = std::move(m);
    return ref;
}

} // namespace eng
