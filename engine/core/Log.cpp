/*
 * Lines reach stderr, the open file and memory through write(), the one place that adds prefixes.
 * Repeated warnings take a detour: repeats_ holds their counts until summariseRepeats() turns them
 * into ordinary warnings.
 */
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
        // Flushed line by line, so that what was logged before a crash is already out of the
        // process.
        std::fflush(file_);
    }
    // The kept text has no prefix, so count() must be given the bare message.
    lines_.push_back({level, std::move(text)});
}

void Log::warnOnce(const std::string& key, const std::string& text) {
    // The first call stores 0, so three calls give one warning and a count of 2.
    auto [it, first] = repeats_.try_emplace(key, 0);
    if (first)
        warning(text);
    else
        ++it->second;
}

void Log::summariseRepeats() {
    for (auto& [text, n] : repeats_)
        if (n > 0) warning(text + " (repeated " + std::to_string(n) + " more times)");
    repeats_.clear();
}

std::string excerpt(std::string_view text, size_t limit) {
    static const char* const hex = "0123456789abcdef";
    std::string out;
    size_t i = 0;
    for (; i < text.size() && i < limit; ++i) {
        // Where char is signed, a byte such as 0xe9 would be negative and index outside hex;
        // unsigned, it gives \xe9.
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '"') out += "\\\"";
        else if (c == '\\') out += "\\\\";
        else if (c < 0x20 || c >= 0x7f) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else out += static_cast<char>(c);
    }
    if (i < text.size()) out += "...";
    return out;
}

int Log::count(const std::string& text) const {
    int n = 0;
    for (const Line& l : lines_) n += l.text == text;
    return n;
}

void Log::appendTo(std::FILE* file) {
    if (file_) std::fclose(file_);
    file_ = file;
}

} // namespace eng
