// The reader's desktop icon, cut from the issue's own art: a square of an
// 8-bit PCX picture (the logo), its black background made transparent,
// resampled by area to OUTDIR/hicolor/NxN/apps/NAME.png.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "format/pcx_codec.h"
#include "format/png_write.h"

namespace {

// Channels run from 0 to 1, and the default value is fully transparent. Resample also uses the
// type as a running sum, where they grow past 1.
struct Rgba {
  double r = 0, g = 0, b = 0, a = 0;
};

using Picture = vk::IndexedImage;

// Points outside the picture count as transparent, so a square hanging over an edge gets a clear
// margin instead of an out-of-range read.
Rgba Pixel(const Picture& pic, int x, int y) {
  if (x < 0 || y < 0 || x >= pic.width || y >= pic.height) return {};
  const uint8_t* c = &pic.palette[static_cast<size_t>(pic.at(x, y)) * 3];
  // The test is on the palette colour, not the index: every index that maps to pure black turns
  // transparent, also inside the drawing.
  if (c[0] == 0 && c[1] == 0 && c[2] == 0) return {};  // the background
  return {c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, 1.0};
}

bool WritePng(const std::string& path, int side, const std::vector<uint8_t>& rgba) {
  return vk::WritePngFile(path, side, side, vk::PngPixels::kRgba, [&](int y, uint8_t* row) {
    std::copy_n(rgba.data() + static_cast<size_t>(y) * side * 4, static_cast<size_t>(side) * 4, row);
  });
}

// Area resampling with 8x8 samples per output pixel, colours weighted by
// their coverage so the transparent background does not darken the edges.
std::vector<uint8_t> Resample(const Picture& pic, int x0, int y0, int from, int side) {
  std::vector<uint8_t> out(static_cast<size_t>(side) * side * 4);
  constexpr int kSamples = 8;
  // Source pixels per output pixel: a 128-pixel square gives 4 at side 32 and 0.5 at side 256,
  // where source pixels repeat.
  const double step = static_cast<double>(from) / side;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      Rgba sum;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const double fx = (x + (sx + 0.5) / kSamples) * step, fy = (y + (sy + 0.5) / kSamples) * step;
          // The offset is added after the cast, so truncation rounds down even when x0 or y0 is
          // negative.
          const Rgba p = Pixel(pic, x0 + static_cast<int>(fx), y0 + static_cast<int>(fy));
          sum.r += p.r * p.a;
          sum.g += p.g * p.a;
          sum.b += p.b * p.a;
          sum.a += p.a;
        }
      }
      uint8_t* o = &out[(static_cast<size_t>(y) * side + x) * 4];
      const double n = kSamples * kSamples;
      // Without coverage the colour bytes keep their initial zeros, which also avoids dividing by
      // zero. With 16 of 64 samples pure red, red is 255 and alpha 64.
      if (sum.a > 0) {
        o[0] = static_cast<uint8_t>(sum.r / sum.a * 255.0 + 0.5);
        o[1] = static_cast<uint8_t>(sum.g / sum.a * 255.0 + 0.5);
        o[2] = static_cast<uint8_t>(sum.b / sum.a * 255.0 + 0.5);
      }
      o[3] = static_cast<uint8_t>(sum.a / n * 255.0 + 0.5);
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: vk14_icongen PCX X Y SIDE NAME OUTDIR\n");
    return 2;
  }
  const std::optional<Picture> read = vk::ReadPcxFile(argv[1]);
  if (!read) {
    std::fprintf(stderr, "vk14_icongen: %s is no 8-bit PCX picture\n", argv[1]);
    return 1;
  }
  const Picture& pic = *read;
  // atoi gives 0 for text that is no number, so a bad SIDE is rejected below while a bad X or Y
  // means 0.
  const int x0 = std::atoi(argv[2]), y0 = std::atoi(argv[3]), from = std::atoi(argv[4]);
  if (from <= 0) return 2;
  // Each size is resampled from the source picture, so no blur builds up from one to the next.
  for (int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const std::string folder =
        std::string(argv[6]) + "/hicolor/" + std::to_string(side) + "x" + std::to_string(side) + "/apps";
    std::filesystem::create_directories(folder);
    if (!WritePng(folder + "/" + argv[5] + ".png", side, Resample(pic, x0, y0, from, side))) {
      std::fprintf(stderr, "vk14_icongen: cannot write %s\n", folder.c_str());
      return 1;
    }
  }
  return 0;
}
