#pragma once

#include "pictures.h"

namespace art {

void AddLinkPictures(std::vector<Picture>& out);
void AddInlinePictures(std::vector<Picture>& out);

}  // namespace art
