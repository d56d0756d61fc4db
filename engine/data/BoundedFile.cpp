#include "engine/data/BoundedFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace eng {

bool readBoundedFile(const std::string& path, size_t maxBytes, std::string& bytes, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = path + ": not a regular file";
        return false;
    }
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size > maxBytes) {
        error = path + ": " + (ec ? "cannot be read" : "larger than " + std::to_string(maxBytes >> 10) + " KiB");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The file may have grown since it was measured.
    if (bytes.size() > maxBytes) {
        error = path + ": larger than " + std::to_string(maxBytes >> 10) + " KiB";
        return false;
    }
    return true;
}

} // namespace eng
