// A rendered frame as an 8-bit RGB PNG (headless screenshots, the window's
// screenshot key).
#pragma once

#include <cstdio>
#include <string>

#include "host/render.h"

namespace host {

// False on an I/O error.
bool WriteFramePng(const std::string& path, const Frame& frame);
// The same into an open file, which it closes.
bool WriteFramePng(std::FILE* file, const Frame& frame);

}  // namespace host
