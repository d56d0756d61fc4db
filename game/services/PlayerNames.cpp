/*
 * Makes player names fit to store, show or print. Each function decodes the bytes to code points,
 * works on those and encodes them again, so lengths count code points and no cut falls inside a
 * UTF-8 sequence. Invalid bytes have become U+FFFD by then, so the results are valid UTF-8
 * whatever comes in.
 */
#include "game/services/PlayerNames.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// The code points of `text`, U+FFFD for each byte that starts no valid sequence.
std::vector<uint32_t> decode(std::string_view text) {
    std::vector<uint32_t> out;
    size_t i = 0;
    while (i < text.size()) {
        const auto b = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
        const unsigned char c = b(i);
        // The lead byte's top bits give the length: 0xC3 >> 5 is 6, so two bytes. A stray
        // continuation byte such as 0x82 gets 0 and is rejected.
        size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        uint32_t cp = length == 1 ? c : length == 2 ? c & 0x1f : length == 3 ? c & 0x0f : c & 0x07;
        bool ok = length > 0 && i + length <= text.size();
        for (size_t k = 1; ok && k < length; ++k) {
            ok = (b(i + k) & 0xc0) == 0x80;
            // Each further byte adds six bits: C3 A9 starts as 3, then (3 << 6) | 0x29 = 0xE9.
            cp = (cp << 6) | (b(i + k) & 0x3f);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        static const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0, below the 0x80 that a two-byte form must reach, so it is rejected.
        if (ok && (cp < least[length] || (cp >= 0xd800 && cp <= 0xdfff) || cp > 0x10ffff)) ok = false;
        if (!ok) {
            out.push_back(0xfffd);
            // Steps over one byte only, so a good character after a broken sequence survives: E2
            // 82 41 gives U+FFFD, U+FFFD, 'A'.
            ++i;
        } else {
            out.push_back(cp);
            i += length;
        }
    }
    return out;
}

void encode(uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
}

bool isControl(uint32_t cp) { return cp < 0x20 || (cp >= 0x7f && cp < 0xa0); }

} // namespace

std::string validUtf8(std::string_view text) {
    std::string out;
    for (uint32_t cp : decode(text)) encode(cp, out);
    return out;
}

std::string cappedPlayerName(std::string_view name) {
    std::vector<uint32_t> cps = decode(name);
    if (cps.size() > kMaxPlayerNameChars) cps.resize(kMaxPlayerNameChars);
    std::string out;
    for (uint32_t cp : cps) encode(cp, out);
    return out;
}

std::string shownPlayerName(std::string_view name, size_t most) {
    std::vector<uint32_t> cps = decode(name);
    // A `most` of 0 means no limit. The ellipsis takes one of the places: with 5, "abcdefg"
    // becomes "abcd" and U+2026, while "abcde" is left whole.
    const bool cut = cps.size() > most && most > 0;
    if (cut) {
        cps.resize(most - 1);
        cps.push_back(0x2026);
    }
    std::string out;
    for (uint32_t cp : cps) encode(isControl(cp) ? 0xfffd : cp, out);
    return out;
}

std::string escapedPlayerName(std::string_view name) {
    std::string out;
    for (uint32_t cp : decode(name)) {
        char hex[16];
        // Line break and tab are tested before the general control range, which would also take
        // them. Doubling the backslash keeps a typed "\n" apart from an escaped line break.
        if (cp == '\n') out += "\\n";
        else if (cp == '\t') out += "\\t";
        else if (cp == '\\') out += "\\\\";
        else if (cp < 0x20 || cp == 0x7f) {
            std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned>(cp));
            out += hex;
        } else if (isControl(cp)) {
            std::snprintf(hex, sizeof hex, "\\u{%02x}", static_cast<unsigned>(cp));
            out += hex;
        } else encode(cp, out);
    }
    return out;
}
