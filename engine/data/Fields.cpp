/*
 * Converts JSON values into the typed fields of components, refusing a wrong kind or range with a
 * DataError. Each reader checks the value first and assigns the field last, so a refused value
 * leaves the field as it was. Messages describe the value alone, because Fields::operator()
 * catches them and puts the field's name in front. Readers for sprites, sounds, mixers and objects
 * look names up through the LoadContext, while the plain ones ignore it.
 */
#include "engine/data/Fields.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/data/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"

namespace eng {

using nlohmann::json;

std::vector<std::string> Fields::unusedKeys(std::initializer_list<const char*> reserved) const {
    std::vector<std::string> out;
    if (!entry_ || !entry_->is_object()) return out;
    for (auto it = entry_->begin(); it != entry_->end(); ++it) {
        // used_ is filled as describe() runs, so this gives a true answer only after that. Outside
        // read mode entry_ is null and the list is empty.
        bool taken = used_.count(it.key()) != 0;
        for (const char* r : reserved) taken = taken || it.key() == r;
        if (!taken) out.push_back(it.key());
    }
    return out;
}

std::string componentTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence the free below, which accepts null. On
    // failure the raw type name is used.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Searching backwards from position 0 matches only at the start, so "eng::AudioSource" becomes
    // "AudioSource" and a name without the prefix stays whole.
    if (name.rfind("eng::", 0) == 0) name = name.substr(5);
    return name;
}

void FieldReader<bool>::read(const json& j, bool& v, LoadContext&) {
    if (!j.is_boolean()) throw DataError("expected true or false");
    v = j.get<bool>();
}

void FieldReader<int>::read(const json& j, int& v, LoadContext&) {
    // A number written as 2.0 is stored as floating point by the JSON library, so it is refused
    // here even though it is whole.
    if (j.is_number_integer()) {
        auto n = j.get<int64_t>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            throw DataError("whole number out of range");
        v = static_cast<int>(n);
        return;
    }
    throw DataError("expected a whole number");
}

bool fitsFloat(const json& j) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    // The test is made on the double, before any narrowing: 1e39 is finite there but above the
    // float maximum of about 3.4e38.
    return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
}

void FieldReader<float>::read(const json& j, float& v, LoadContext&) {
    if (!j.is_number()) throw DataError("expected a number");
    if (!fitsFloat(j)) throw DataError("expected a finite number");
    v = j.get<float>();
}

void FieldReader<std::string>::read(const json& j, std::string& v, LoadContext&) {
    if (!j.is_string()) throw DataError("expected a string");
    v = j.get<std::string>();
}

namespace {
// Accepts from `minimum` to `count` numbers and writes only those given. The rest of `out` keeps
// what the caller put there, which is how a missing z becomes 0 and a missing alpha 1.
void readNumbers(const json& j, float* out, size_t count, size_t minimum, const char* what) {
    if (!j.is_array() || j.size() < minimum || j.size() > count)
        throw DataError(std::string("expected ") + what);
    for (size_t i = 0; i < j.size(); ++i) {
        if (!fitsFloat(j[i])) throw DataError(std::string("expected ") + what);
        out[i] = j[i].get<float>();
    }
}
} // namespace

void FieldReader<Vec2>::read(const json& j, Vec2& v, LoadContext&) {
    float n[2] = {};
    readNumbers(j, n, 2, 2, "[x, y]");
    v = {n[0], n[1]};
}

void FieldReader<Vec3>::read(const json& j, Vec3& v, LoadContext&) {
    float n[3] = {0, 0, 0};
    readNumbers(j, n, 3, 2, "[x, y] or [x, y, z]");
    v = {n[0], n[1], n[2]};
}

void FieldReader<Color>::read(const json& j, Color& v, LoadContext&) {
    if (j.is_string()) {
        // "#rrggbb" or "#rrggbbaa"
        std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            char* end = nullptr;
            unsigned long value = std::strtoul(s.c_str() + 1, &end, 16);
            // strtoul stops at the first character that is not a hex digit, so "#12345g" ends
            // early and falls through to the error.
            if (end && *end == '\0') {
                // Six digits gain an opaque alpha, so both forms unpack alike: "#ff8000" becomes
                // ff8000ff, which is 1, 128/255, 0 and 1.
                if (s.size() == 7) value = (value << 8) | 0xff;
                v = {((value >> 24) & 0xff) / 255.0f, ((value >> 16) & 0xff) / 255.0f,
                     ((value >> 8) & 0xff) / 255.0f, (value & 0xff) / 255.0f};
                return;
            }
        }
        throw DataError("expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]");
    }
    float n[4] = {1, 1, 1, 1};
    readNumbers(j, n, 4, 3, "a colour [r, g, b] or [r, g, b, a] with values 0..1");
    v = {n[0], n[1], n[2], n[3]};
}

void FieldReader<const Sprite*>::read(const json& j, const Sprite*& v, LoadContext& context) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string()) throw DataError("expected a sprite path");
    const Sprite* s = context.resources().sprite(j.get<std::string>());
    // A missing sprite is an error, not a null field; null has to be written out in the file.
    if (!s) throw DataError("no sprite \"" + j.get<std::string>() + "\"");
    v = s;
}

void FieldReader<const AudioClip*>::read(const json& j, const AudioClip*& v, LoadContext& context) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string()) throw DataError("expected a sound path");
    const AudioClip* c = context.resources().audioClip(j.get<std::string>());
    if (!c) throw DataError("no sound \"" + j.get<std::string>() + "\"");
    v = c;
}

void FieldReader<AudioMixer*>::read(const json& j, AudioMixer*& v, LoadContext& context) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string()) throw DataError("expected a mixer name");
    // mixer() returns a reference, so there is no null result to test, unlike with sprites and
    // sounds.
    v = &context.resources().mixer(j.get<std::string>());
}

GameObject* readObjectPath(const json& j, LoadContext& context) {
    // By the contract of LoadContext::object, a path that matches nothing throws, so a null result
    // tells callers that the file itself said null.
    if (j.is_null()) return nullptr;
    if (!j.is_string()) throw DataError("expected an object path");
    return context.object(j.get<std::string>());
}

void FieldReader<ObjectRef>::read(const json& j, ObjectRef& v, LoadContext& context) {
    v = ObjectRef(readObjectPath(j, context));
}

} // namespace eng
