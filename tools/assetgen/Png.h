#pragma once
// A minimal PNG writer: 8-bit RGBA, no filtering, zlib with stored (uncompressed) deflate
// blocks. The sprites are tiny, so compression would buy nothing and cost a dependency.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace ag {

// The checksums PNG and zlib ask for, over `size` bytes.
uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
uint32_t adler32(const uint8_t* data, size_t size);

// `rgba` holds width*height pixels, 4 bytes each, rows from the top.
std::vector<uint8_t> encodePng(int width, int height, const std::vector<uint8_t>& rgba);

// Throws std::runtime_error when the file cannot be written.
void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

} // namespace ag
