#include "engine/core/Log.h"

namespace eng {

Log::~Log() {
    if (file_) std::fclose(file_);
}

void Log::write(Level level, std::string text) {
    static const char* const prefix[] = {"", "warning: ", "error: "};
    const char* p = prefix[static_cast<int>(level)];
    if (echo_ && level >= echoLevel_) std::fprintf(stderr, "%s%s\n", p, text.c_str());
    if (file_) {
        std::fprintf(file_, "%s%s\n", p, text.c_str());
        std::fflush(file_);
    }
    lines_.push_back({level, std::move(text)});
}

int Log::count(const std::string& text) const {
    int n = 0;
    for (const Line& l : lines_) n += l.text == text;
    return n;
}

bool Log::appendToFile(const std::string& path) {
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "a");
    return file_ != nullptr;
}

} // namespace eng
