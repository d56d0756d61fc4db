/*
 * Steps through a text by shrinking a view of its unread rest, so no line is copied and the text
 * must outlive the reader and the lines it gives. Reading a file is apart from that: a failure's
 * path is cut off, leaving the bare reason for the caller to place.
 */
#include "engine/data/LineReader.h"

#include "engine/data/BoundedFile.h"

namespace eng {

bool LineReader::next(std::string_view& line) {
    if (rest_.empty()) return false;
    const size_t end = rest_.find('\n');
    line = rest_.substr(0, end);
    // The text "a\r\n\nb" gives "a", "" and "b". When the break is the last byte, the rest becomes
    // an empty view and the next call returns false.
    rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++number_;
    return true;
}

std::string LineReader::fault(std::string_view why) const {
    return std::to_string(number_) + ": " + std::string(why);
}

bool LineReader::fits(std::string_view text, size_t maxBytes, std::string_view what, std::string& error) {
    if (text.size() <= maxBytes) return true;
    error = "1: " + std::string(what) + " is larger than " + std::to_string(maxBytes >> 20) + " MiB";
    return false;
}

std::string LineReader::tooLong(size_t maxLine) {
    return "the line is longer than " + std::to_string(maxLine) + " bytes";
}

bool readTextFile(const std::string& path, size_t maxBytes, std::string& text, std::string& why) {
    if (readBoundedFile(path, maxBytes, text, why)) return true;
    // readBoundedFile says "PATH: reason"; the callers place the reason themselves.
    const std::string prefix = path + ": ";
    if (why.compare(0, prefix.size(), prefix) == 0) why.erase(0, prefix.size());
    return false;
}

} // namespace eng
