// The rules the reader's drawing imposes on the pictures.
#include <map>
#include <set>

#include "format/issue_names.h"
#include "pictures.h"

namespace art {

namespace {

struct Size {
  int w, h;
};

// Serves as two lists at once: CheckPictures demands that every name here exists and that a
// picture with one of these names has this size. It is built on the first call and then reused.
const std::map<std::string, Size>& ExpectedSizes() {
  static const std::map<std::string, Size> sizes = [] {
    std::map<std::string, Size> m = {
        {vk::kLogoPicture, {640, 480}},
        {vk::kBackdropPicture, {640, 480}},
        {vk::kAnimationBackdrop, {640, 480}},
        {vk::kKnobPicture, {kKnobWidth, kKnobHeight}},
        {"MANDEL.PCX", {640, 480}},
        {"PLAZMA.PCX", {320, 200}},
        {"GRAFIKON.PCX", {200, 120}},
        {"VAROS.PCX", {480, 360}},
        {"FLOPPY.PCX", {160, 96}},
        {"JOYSTICK.PCX", {128, 96}},
        {"BOLYGO.PCX", {144, 112}},
        {"ROBOT.PCX", {97, 128}},
        {"KAZETTA.PCX", {160, 80}},
        {"CSILLAG.PCX", {200, 64}},
        {"PARTY.PCX", {640, 480}},
        {"KOKORONA.PCX", {640, 480}},
        {"TUZ.PCX", {320, 200}},
        {"ALAGUT.PCX", {320, 200}},
        {"VASMADAR.PCX", {320, 200}},
        {"TORONY.PCX", {118, 126}},
        {"CDLEMEZ.PCX", {110, 94}},
        {"BORITEK.PCX", {142, 78}},
        {"KUPOLA.PCX", {150, 94}},
    };
    for (int n = 1; n <= 8; ++n) {
      const ButtonPlace& p = kButtonPlaces[n - 1];
      // Button corners are inclusive, hence the + 1. Both looks of a button share one size because
      // they occupy the same rectangle.
      const Size s{p.x2 - p.x1 + 1, p.y2 - p.y1 + 1};
      m[std::string(vk::kButtonPicturePrefix) + std::to_string(n) + "BE.PCX"] = s;
      m[std::string(vk::kButtonPicturePrefix) + std::to_string(n) + "KI.PCX"] = s;
    }
    return m;
  }();
  return sizes;
}

std::string Where(const Picture& p, int x, int y) {
  return p.name + " pixel (" + std::to_string(x) + "," + std::to_string(y) + ")";
}

// First pixel whose index fails `ok`, as a message.
template <typename Ok>
void CheckIndices(const Picture& p, Ok ok, const std::string& rule, std::vector<std::string>& problems) {
  // Stops at the first offending pixel in row order, so a broken rule yields one message per
  // picture instead of thousands.
  for (int y = 0; y < p.image.height; ++y)
    for (int x = 0; x < p.image.width; ++x)
      if (!ok(p.image.at(x, y))) {
        problems.push_back(Where(p, x, y) + " has colour " + std::to_string(p.image.at(x, y)) + ": " + rule);
        return;
      }
}

bool Black(const IndexedImage& img, int i) {
  return img.palette[i * 3] == 0 && img.palette[i * 3 + 1] == 0 && img.palette[i * 3 + 2] == 0;
}

}  // namespace

// Returns one message per broken rule, and an empty list when all hold. It runs in passes: find
// the menu frame and the names, check each picture alone, then compare buttons with the frame.
std::vector<std::string> CheckPictures(const std::vector<Picture>& pictures) {
  std::vector<std::string> problems;
  const Picture* menu = nullptr;
  std::set<std::string> names;
  for (const Picture& p : pictures) {
    names.insert(p.name);
    // The frame has to be known before the main loop, since pictures drawn on it may come earlier
    // in the list. Without a frame, the palette and button comparisons are skipped.
    if (p.use == PictureUse::kMenuFrame) menu = &p;
  }
  for (const auto& [name, size] : ExpectedSizes())
    if (!names.count(name)) problems.push_back(name + " is missing");

  for (const Picture& p : pictures) {
    const IndexedImage& img = p.image;
    // Must come first: the pixel checks below walk width by height, so a picture with a mismatched
    // buffer is skipped after this message.
    if (img.pixels.size() != static_cast<size_t>(img.width) * img.height) {
      problems.push_back(p.name + ": pixel buffer does not match its size");
      continue;
    }
    const auto size = ExpectedSizes().find(p.name);
    // Names outside the table may have any size; the pictures of hand_pictures.cpp, such as
    // PCHAZ.PCX, are among them.
    if (size != ExpectedSizes().end() && (size->second.w != img.width || size->second.h != img.height))
      problems.push_back(p.name + " is " + std::to_string(img.width) + "x" + std::to_string(img.height) +
                         ", the reader expects " + std::to_string(size->second.w) + "x" +
                         std::to_string(size->second.h));
    switch (p.use) {
      case PictureUse::kMenuFrame:
      case PictureUse::kOnMenu: {
        CheckIndices(
            p, [](uint8_t c) { return c < 100 || c == 108 || c == 109; },
            "interface art may use only colours 0..99, 108 and 109", problems);
        // The whole palette is compared, so even a difference in an entry the picture never uses
        // is reported.
        if (menu && p.use == PictureUse::kOnMenu && img.palette != menu->image.palette)
          problems.push_back(p.name +
                             " is drawn over MENUKEP.PCX without its palette, so it must carry MENUKEP's");
        if (p.use == PictureUse::kMenuFrame) {
          if (!Black(img, 0)) problems.push_back(p.name + ": colour 0 must be black");
          const uint8_t* w = &img.palette[108 * 3];
          if (w[0] != 255 || w[1] != 255 || w[2] != 255 || !Black(img, 109))
            problems.push_back(p.name + ": colours 108/109 must be white/black (the pointer)");
        }
        break;
      }
      case PictureUse::kInline:
        // Together with the interface rule this splits the palette: menu art and article pictures
        // have no index in common, and 100..107 belong to neither.
        CheckIndices(
            p, [](uint8_t c) { return c >= 110; },
            "a picture drawn inside an article may use only colours 110..255", problems);
        break;
      case PictureUse::kScreen:
        if (!Black(img, 0)) problems.push_back(p.name + ": colour 0 must be black");
        break;
      // Linked pictures have no colour rule of their own here, though the size check and the
      // checks by name still apply.
      case PictureUse::kLink: break;
    }
    // This check and the logo's go by name and add to whatever the picture's use already demanded.
    if (p.name == vk::kAnimationBackdrop)
      CheckIndices(
          p, [](uint8_t c) { return c < 160; },
          "the animations played inside this frame own colours 160..255", problems);
    if (p.name == vk::kLogoPicture) {
      CheckIndices(
          p, [](uint8_t c) { return c != 254; },
          "colour 254 is the particles' colour and must not appear in the logo", problems);
      const uint8_t* c = &img.palette[254 * 3];
      // Lightness is judged by the sum of the components, at least 384, so 255, 129, 0 would just
      // pass.
      if (c[0] + c[1] + c[2] < 3 * 128)
        problems.push_back("ZKLOGO.PCX: colour 254 (the particles) must be light");
    }
  }

  // The released buttons must look exactly like their places on the frame.
  if (menu) {
    for (const Picture& p : pictures) {
      // Four prefix characters, one digit and the six of "KI.PCX" make 11, which puts the digit at
      // position 4.
      if (p.name.size() != 11 || !p.name.starts_with(vk::kButtonPicturePrefix) ||
          p.name.compare(5, 6, "KI.PCX") != 0)
        continue;
      const int n = p.name[4] - '0';
      // Keeps n - 1 within the eight button places.
      if (n < 1 || n > 8) continue;
      const ButtonPlace& place = kButtonPlaces[n - 1];
      bool same = true;
      // Compares indices, not colours, which amounts to equal looks as long as the button carries
      // the frame's palette. The first mismatch ends both loops.
      for (int y = 0; y < p.image.height && same; ++y)
        for (int x = 0; x < p.image.width && same; ++x)
          same = menu->image.at(place.x1 + x, place.y1 + y) == p.image.at(x, y);
      if (!same) problems.push_back(p.name + " differs from MENUKEP.PCX at its place");
    }
  }
  return problems;
}

}  // namespace art
