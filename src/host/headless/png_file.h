#pragma once

#include <string>

#include "host/render.h"

namespace host {

// Writes a frame as an 8-bit RGB PNG. False on an I/O error.
bool WritePng(const std::string& path, const Frame& frame);

}  // namespace host
