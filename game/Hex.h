#pragma once
// Bytes as hex text and back: the files a recording carries, the online boards' keys and ids.
#include <optional>
#include <string>

// Lower-case hex, two digits a byte.
inline std::string encodeHex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Hex of an even length back to bytes; nullopt for anything else. Upper-case digits only
// where `upperToo` (a format that writes lower case reads lower case alone).
inline std::optional<std::string> decodeHex(const std::string& text, bool upperToo) {
    auto digit = [upperToo](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (upperToo && c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (text.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        int hi = digit(text[i]), lo = digit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}
