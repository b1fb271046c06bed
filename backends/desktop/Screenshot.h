#pragma once
// Writes what the window showed as a PNG file.
#include <cstdint>
#include <string>
#include <vector>

namespace Desktop {

// `rgba`: width x height pixels, top row first; the alpha channel is dropped (the window is
// opaque). False with a reason when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error);

} // namespace Desktop
