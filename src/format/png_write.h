// PNG files of 8-bit RGB or RGBA pixels, written a row at a time: the
// screenshots of the hosts and the pictures of the tools (icons, frames,
// font sheets) all go out through this one writer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace vk {

enum class PngPixels { kRgb = 3, kRgba = 4 };

// Fills row `y` (width times 3 or 4 bytes, top row first).
using PngRowFill = std::function<void(int y, uint8_t* row)>;

// Writes a width x height picture into an open file, which it closes.
// False on any I/O error (the file is closed then too).
bool WritePng(std::FILE* file, int width, int height, PngPixels pixels, const PngRowFill& fill_row);
// The same into a new or replaced file at path.
bool WritePngFile(const std::string& path, int width, int height, PngPixels pixels,
                  const PngRowFill& fill_row);

}  // namespace vk
