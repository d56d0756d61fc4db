#pragma once
// Reads a whole file that came from outside the program: a regular file only (not a device,
// a pipe or a folder, which could be endless or block), of at most `maxBytes` bytes. On
// failure returns false and `error` is "PATH: reason".
#include <cstddef>
#include <string>

namespace eng {
bool readBoundedFile(const std::string& path, size_t maxBytes, std::string& bytes, std::string& error);
}
