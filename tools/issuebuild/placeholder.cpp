/*
 * Builds small PCX, FLI, MOD and S3M files in memory and returns each as a byte string. Pictures
 * are drawn into an indexed image and packed by the shared PCX encoder, with a name lookup
 * choosing size and colour range. The animation and modules are laid down byte by byte at fixed
 * offsets, so their sizes, counts and pointers must agree with the data that follows.
 */
#include "placeholder.h"

#include <algorithm>
#include <array>

#include "format/issue_names.h"
#include "format/le.h"
#include "format/pcx_codec.h"

namespace vk::issuebuild {

std::string PlaceholderPcx(uint16_t width, uint16_t height, uint8_t first, uint8_t last) {
  // A last below first gives a span of 1 and a picture flat in first. Otherwise diagonal bands
  // four pixels wide cycle through the range: with 0..99, x + y = 402 gives 100 % 100, colour 0
  // again.
  const int span = std::max(1, last - first + 1);
  vk::IndexedImage image = vk::MakeImage(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.at(x, y) = static_cast<uint8_t>(first + ((x + y) / 4) % span);
  }
  for (int i = 0; i < 256; ++i) {
    image.palette[3 * i] = image.palette[3 * i + 1] = image.palette[3 * i + 2] = static_cast<uint8_t>(i);
  }
  const std::vector<uint8_t> file = vk::EncodePcx(image);
  return std::string(file.begin(), file.end());
}

std::string PlaceholderPcxFor(std::string_view name) {
  if (name == kBackdropPicture || name == kLogoPicture || name == kAnimationBackdrop) {
    return PlaceholderPcx(640, 480, 0, 99);
  }
  if (name.starts_with(kButtonPicturePrefix)) return PlaceholderPcx(64, 32, 0, 99);
  if (name == kExitQuestionPicture) return PlaceholderPcx(240, 120, 0, 99);
  if (name == kOptionsPicture || name == kKnobPicture) return PlaceholderPcx(320, 160, 0, 99);
  return PlaceholderPcx(160, 96, 110, 255);
}

std::string PlaceholderFli(int frames) {
  frames = std::clamp(frames, 1, 29);  // stays clear of the reader's frame-30 rule
  std::string fli(128, '\0');
  vk::Set16(fli, 4, 0xAF11);
  vk::Set16(fli, 6, static_cast<uint16_t>(frames));
  vk::Set16(fli, 8, 320);
  vk::Set16(fli, 10, 200);
  vk::Set16(fli, 12, 8);
  vk::Set16(fli, 16, 5);

  const auto frame = [&](const std::vector<std::string>& chunks) {
    std::string f(16, '\0');
    for (const std::string& c : chunks) f += c;
    vk::Set32(f, 0, static_cast<uint32_t>(f.size()));
    vk::Set16(f, 4, 0xF1FA);
    vk::Set16(f, 6, static_cast<uint16_t>(chunks.size()));
    fli += f;
  };
  // The size field counts the 6-byte header too: the palette body of 772 bytes makes a chunk of
  // 778.
  const auto chunk = [](uint16_t type, std::string body) {
    std::string c(6, '\0');
    c += body;
    vk::Set32(c, 0, static_cast<uint32_t>(c.size()));
    vk::Set16(c, 4, type);
    return c;
  };

  // Frame 0: a 6-bit palette (blue ramp) and a banded background.
  std::string colours;
  vk::Append16(colours, 1);
  colours.push_back(0);
  colours.push_back(0);  // 0 = all 256 colours
  for (int i = 0; i < 256; ++i) {
    colours.push_back(static_cast<char>(i / 8));
    colours.push_back(static_cast<char>(i / 6));
    // 6-bit components stop at 63; i / 3 would pass that from i = 192 on.
    colours.push_back(static_cast<char>(std::min(63, i / 3)));
  }
  std::string brun;
  for (int y = 0; y < 200; ++y) {
    brun.push_back(5);  // packets in the line
    for (int p = 0; p < 5; ++p) {
      brun.push_back(64);
      brun.push_back(static_cast<char>(16 + (y / 25) * 8 + p));
    }
  }
  frame({chunk(11, colours), chunk(15, brun)});

  // Later frames: a bright bar stepping to the right.
  for (int f = 1; f < frames; ++f) {
    std::string lc;
    vk::Append16(lc, 60);  // first line
    vk::Append16(lc, 80);  // line count
    for (int line = 0; line < 80; ++line) {
      lc.push_back(1);
      // Columns to skip, held in one byte: frame 11 puts the bar at 228, and from frame 12 on it
      // stays at 239. The negative count after it repeats one colour 16 times.
      lc.push_back(static_cast<char>(std::min(239, 8 + f * 20)));
      lc.push_back(static_cast<char>(-16));
      lc.push_back(static_cast<char>(200 + f));
    }
    frame({chunk(12, lc)});
  }
  frame({});  // ring frame
  vk::Set32(fli, 0, static_cast<uint32_t>(fli.size()));
  return fli;
}

std::string PlaceholderModule(bool s3m) {
  if (!s3m) {
    // One pattern of 64 rows, 4 channels and 4 bytes a cell takes 1024 bytes; the zeroed order
    // table already selects pattern 0.
    std::string mod(1084 + 1024, '\0');
    const std::string title = "placeholder";
    std::copy(title.begin(), title.end(), mod.begin());
    for (int s = 0; s < 31; ++s) vk::Set16(mod, 20 + 30 * s + 28, 1);  // repeat length 1 word
    mod[950] = 1;                                                      // song length
    mod[951] = 127;                                                    // restart
    mod.replace(1080, 4, "M.K.");
    return mod;
  }
  std::string s(112 + 66, '\0');
  const std::string title = "placeholder";
  std::copy(title.begin(), title.end(), s.begin());
  s[28] = 0x1A;
  s[29] = 16;
  vk::Set16(s, 32, 2);       // orders
  vk::Set16(s, 34, 0);       // instruments
  vk::Set16(s, 36, 1);       // patterns
  vk::Set16(s, 40, 0x1320);  // tracker version
  vk::Set16(s, 42, 2);       // unsigned samples
  s.replace(44, 4, "SCRM");
  s[48] = 64;
  s[49] = 6;
  s[50] = 125;
  s[51] = static_cast<char>(0xB0);
  const uint8_t channels[4] = {0, 8, 1, 9};
  for (int c = 0; c < 32; ++c) s[64 + c] = static_cast<char>(c < 4 ? channels[c] : 255);
  s[96] = 0;
  s[97] = static_cast<char>(255);
  vk::Set16(s, 98, 112 / 16);  // pattern 0 at offset 112
  // The length counts its own two bytes plus one zero byte per row.
  vk::Set16(s, 112, 66);       // packed length, 64 empty rows
  return s;
}

}  // namespace vk::issuebuild
