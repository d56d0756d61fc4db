#pragma once
// Line-oriented text from outside the program (input scripts, recordings, rooms and their
// witnesses), read the same way everywhere: the whole text is bounded, a line ends at "\n"
// and one "\r" before it is dropped (so a file saved with Windows line endings reads the
// same), lines are numbered from 1, and a fault is said as "LINE: reason", which the file's
// reader turns into "FILE:LINE: reason" once it knows the file.
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

class LineReader {
public:
    explicit LineReader(std::string_view text) : rest_(text) {}

    // The next line without its ending; false when the text is used up. A last line without
    // "\n" is a line; nothing after the last "\n" is not (an empty text has no lines, "\n" has
    // one empty line). Any other byte, NUL included, is part of its line. `line` points into
    // the text given to the constructor.
    bool next(std::string_view& line);
    // The number of the line next() gave last: 1 for the first, 0 before it. After the last
    // line, the number of lines.
    int number() const { return number_; }
    // "LINE: why", for the line next() gave last.
    std::string fault(std::string_view why) const;

    // Whether a whole text fits in `maxBytes`; if not, `error` is "1: WHAT is larger than N MiB".
    static bool fits(std::string_view text, size_t maxBytes, std::string_view what, std::string& error);
    // What a line over its reader's bound is told ("the line is longer than N bytes").
    static std::string tooLong(size_t maxLine);

private:
    std::string_view rest_;
    int number_ = 0;
};

// Reads a text file from outside: a regular file of at most `maxBytes` (readBoundedFile). On
// failure returns false and `why` is the reason alone, without the path ("no such file",
// "not a regular file", "larger than 4096 KiB"), and errno says which (EFBIG: too large).
bool readTextFile(const std::string& path, size_t maxBytes, std::string& text, std::string& why);

// Reads the file at `path` as above and hands its text to `parse(text, error)`, which says a
// bad line as "LINE: reason". On failure `error` is "PATH: reason" or "PATH:LINE: reason".
template <class Parse>
bool parseTextFile(const std::string& path, size_t maxBytes, Parse&& parse, std::string& error) {
    std::string text, why;
    if (!readTextFile(path, maxBytes, text, why)) {
        error = path + ": " + why;
        return false;
    }
    if (!parse(text, why)) {
        error = path + ":" + why;
        return false;
    }
    return true;
}

} // namespace eng
