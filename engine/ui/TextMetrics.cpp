/*
 * Measures text from a table of advances and finds the size and line breaks at which it fits a
 * box. fitText() first tries the text as given. A wrapping label is then wrapped anew at ever
 * smaller sizes, each result measured by textWidth(); any other label gets its size from one
 * division.
 */
#include "engine/ui/TextMetrics.h"

#include <algorithm>
#include <vector>

namespace eng {

namespace {

constexpr float kUnitsPerEm = 2048;
constexpr float kLineSkip = 2384;  // the font's line height, in the same units
constexpr int kWidest = 2259;      // 'W'

// Advances of ' ' (32) to '~' (126).
constexpr int kAdvance[95] = {
    713, 934, 1067, 1716, 1425, 2052, 1786, 627, 936, 936, 1071, 1716, 778, 850, 778, 748,
    1425, 1425, 1425, 1425, 1425, 1425, 1425, 1425, 1425, 1425, 819, 819, 1716, 1716, 1716, 1188,
    2048, 1585, 1561, 1503, 1700, 1399, 1399, 1681, 1714, 762, 762, 1587, 1305, 2038, 1714, 1741,
    1501, 1741, 1577, 1475, 1397, 1663, 1585, 2259, 1579, 1483, 1485, 936, 748, 936, 1716, 1024,
    1024, 1382, 1466, 1214, 1466, 1389, 891, 1466, 1458, 702, 702, 1362, 702, 2134, 1458, 1407,
    1466, 1466, 1010, 1219, 979, 1458, 1335, 1892, 1321, 1335, 1192, 1458, 748, 1458, 1716,
};

// Whether `c` starts a UTF-8 sequence (every byte but the continuation bytes).
bool startsCharacter(unsigned char c) { return (c & 0xC0) != 0x80; }

float lineUnits(std::string_view line) {
    float units = 0;
    for (unsigned char c : line) {
        if (c >= 32 && c <= 126) units += static_cast<float>(kAdvance[c - 32]);
        else if (startsCharacter(c)) units += kWidest;
    }
    return units;
}

// Greedy wrapping at spaces: as many words on a line as fit `width`; a word wider than the
// line stays whole on its own.
std::vector<std::string> wrapLines(const std::string& text, float fontSize, float width) {
    std::vector<std::string> lines;
    std::string line;
    size_t start = 0;
    // The equal case lets an empty text make one pass; after the last word, start is size + 1 and
    // the loop ends.
    while (start <= text.size()) {
        size_t end = text.find_first_of(" \n", start);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(start, end - start);
        // A run of spaces inside a line survives, since each empty word still adds its space;
        // leading spaces are dropped because the line is still empty.
        std::string joined = line.empty() ? word : line + " " + word;
        if (!line.empty() && textWidth(joined, fontSize) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = joined;
        }
        if (end < text.size() && text[end] == '\n') {
            lines.push_back(line);
            line.clear();
        }
        start = end + 1;
    }
    // A final '\n' adds no empty line, yet the result always holds at least one line.
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
    return out;
}

} // namespace

float textWidth(std::string_view text, float fontSize) {
    float widest = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        widest = std::max(widest, lineUnits(text.substr(start, end - start)));
        start = end + 1;
    }
    return widest * fontSize / kUnitsPerEm;
}

// At size 32 this is 32 * 2384 / 2048 = 37.25.
float lineHeight(float fontSize) { return fontSize * kLineSkip / kUnitsPerEm; }

FittedText fitText(const std::string& text, float fontSize, float width, float height, bool wrap) {
    if (width <= 0 || text.empty()) return {text, fontSize};
    const float room = width * kFitSlack;
    const float wide = textWidth(text, fontSize);
    const float lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
    // Height counts only for a label that may wrap; another one is judged by width alone, even
    // with several lines.
    if (wide <= room && (!wrap || height <= 0 || lines * lineHeight(fontSize) <= height)) return {text, fontSize};
    if (wrap) {
        // The largest size, down from the asked one, at which the wrapped lines fit both ways.
        for (float size = fontSize; size > 1; size *= 0.95f) {
            // Wraps the original text, not the last result, because a smaller size (32, 30.4,
            // 28.88) fits more words on a line.
            std::vector<std::string> wrapped = wrapLines(text, size, room);
            std::string joined = joinLines(wrapped);
            bool fitsHeight = height <= 0 || static_cast<float>(wrapped.size()) * lineHeight(size) <= height;
            // The width is tested again since wrapLines() leaves an overlong word whole.
            if (textWidth(joined, size) <= room && fitsHeight) return {joined, size};
        }
        return {text, 1};
    }
    // Width grows in step with size, so one division is enough: size 32, room 192 and wide 400
    // give 15.36. Here wide is above room, so it is never zero.
    return {text, fontSize * room / wide};
}

} // namespace eng
