#pragma once
// The platform log. Everything the game or the engine writes here is kept in memory, so tests
// can read it back, and is echoed to stderr and to a file when asked.
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Log {
public:
    enum class Level { Info, Warning, Error };
    struct Line {
        Level level;
        std::string text;
    };

    ~Log();

    void info(std::string text) { write(Level::Info, std::move(text)); }
    void warning(std::string text) { write(Level::Warning, std::move(text)); }
    void error(std::string text) { write(Level::Error, std::move(text)); }
    void write(Level level, std::string text);
    // A warning that may recur every frame: written the first time only; the repeats are
    // counted and said once, with their number, by summariseRepeats().
    void warnOnce(const std::string& text) { warnOnce(text, text); }
    // The same, for warnings that differ in detail: the first with this key is written whole,
    // the rest are counted under the key.
    void warnOnce(const std::string& key, const std::string& text);
    // Writes "<key> (repeated N more times)" for every warnOnce key that came back, and
    // forgets the counts. The engine calls it when it shuts down.
    void summariseRepeats();

    const std::vector<Line>& lines() const { return lines_; }
    // How many lines have exactly this text.
    int count(const std::string& text) const;
    void clear() { lines_.clear(); }

    // Echo lines at `minimum` or above to stderr.
    void echoToStderr(Level minimum) { echo_ = true; echoLevel_ = minimum; }
    // Append every line to this open file as well (see eng::openForAppend); the log closes it.
    void appendTo(std::FILE* file);

private:
    std::vector<Line> lines_;
    std::map<std::string, long> repeats_;
    bool echo_ = false;
    Level echoLevel_ = Level::Warning;
    std::FILE* file_ = nullptr;
};

// A short, printable excerpt of outside text for a message: at most `limit` bytes of it, with
// control bytes, quotes, backslashes and non-ASCII bytes escaped (\n, \", \xNN), and "..." when
// cut. A message never echoes a whole file, a NUL cuts nothing short, and binary stays readable.
std::string excerpt(std::string_view text, size_t limit = 40);

} // namespace eng
