#pragma once

#include "pictures.h"

namespace art {

// Button n (1..8) in its released or pressed look, sized to its rectangle.
IndexedImage DrawButton(int n, bool pressed);

}  // namespace art
