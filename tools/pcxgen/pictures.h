// The pictures: what each one is, how the reader draws it, and the
// palette rules that follow from that.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

namespace art {

enum class PictureUse {
  kScreen,     // full-screen with its own 256 colours (logo, animation frame)
  kMenuFrame,  // MENUKEP.PCX: the frame behind menu and articles
  kOnMenu,     // drawn over MENUKEP.PCX without its own palette
  kInline,     // drawn inside an article with its colours 110..255
  kLink,       // opened by a link, shown alone with its 256 colours
};

struct Picture {
  std::string name;
  PictureUse use;
  IndexedImage image;
};

// Hit rectangles of the bottom-bar buttons; a button picture is drawn at
// (x1, y1) and is exactly as large as its rectangle.
struct ButtonPlace {
  int x1, y1, x2, y2;
};
extern const ButtonPlace kButtonPlaces[8];

// Where the dialogs are drawn on the screen.
constexpr int kExitDialogX = 188, kExitDialogY = 204;
constexpr int kOptionsX = 59, kOptionsY = 144;
constexpr int kKnobWidth = 20, kKnobHeight = 40;

std::vector<Picture> InterfacePictures();  // MENUKEP, GOMB*, BIZTOS, OPTIO, OPTICSU
std::vector<Picture> OpeningPictures();    // ZKLOGO, ANIMKEP
std::vector<Picture> ArticlePictures();    // link and inline pictures

// Every broken rule of the set, as a readable line; empty when all hold.
std::vector<std::string> CheckPictures(const std::vector<Picture>& pictures);

}  // namespace art
