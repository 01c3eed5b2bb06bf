// FNV-1a 64-bit hash of image bytes, and the reference list that pairs each PngSuite file with the
// size and hash of its pixels as libpng decodes them (premultiplied, bottom-up BGRA).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

namespace pngtest {

inline uint64_t Fnv1a64(const uint8_t* data, size_t size) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

inline std::string HashText(uint64_t h) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// One line of the reference list: "<file name> <width> <height> <hash>".
inline std::string ReferenceLine(const std::string& name, int width, int height, uint64_t hash) {
    return name + " " + std::to_string(width) + " " + std::to_string(height) + " " + HashText(hash);
}

// Lines of the list keyed by file name; an empty map when the text holds none.
inline std::map<std::string, std::string> ParseReferenceList(const std::string& text) {
    std::map<std::string, std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t space = line.find(' ');
        if (space != std::string::npos && line[0] != '#') lines[line.substr(0, space)] = line;
        start = end + 1;
    }
    return lines;
}

}  // namespace pngtest
