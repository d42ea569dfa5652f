#pragma once

#include <cstdio>
#include <string>

#include "host/render.h"

namespace host {

// Writes a frame as an 8-bit RGB PNG. False on an I/O error.
bool WritePng(const std::string& path, const Frame& frame);
// The same into an open file, which it closes.
bool WritePng(FILE* file, const Frame& frame);

}  // namespace host
