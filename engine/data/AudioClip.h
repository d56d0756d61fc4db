#pragma once
// A sound resource (a WAV file). Owned by Resources for the whole process.
#include <string>

namespace eng {

struct AudioClip {
    std::string path;  // resource path, e.g. "Audio/Jump" (no extension)
    std::string file;  // the WAV on disk
    double seconds = 0;  // length, read from the header
};

} // namespace eng
