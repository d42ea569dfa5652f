// The reader's desktop icon, cut from the issue's own art: a square of an
// 8-bit PCX picture (the logo), its black background made transparent,
// resampled by area to OUTDIR/hicolor/NxN/apps/NAME.png.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Channels run from 0 to 1 and the default is fully transparent. Resample also uses it as a
// running sum, where values go beyond 1.
struct Rgba {
  double r = 0, g = 0, b = 0, a = 0;
};

// Palette indices row by row, width per row, without the padding a PCX line may carry.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> index;
  uint8_t palette[256][3] = {};
};

int Le16(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }

// One-plane 8-bit PCX with its 256-colour palette at the end.
bool ReadPcx(const std::string& path, Picture& pic) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // 128 bytes of header plus 769 of palette (a 0Ch marker and 256 x 3 bytes) is the least size.
  // Testing it first keeps the byte reads after it in range, and also rejects a file that could
  // not be opened, which reads as empty.
  if (b.size() < 128 + 769 || b[0] != 0x0A || b[3] != 8 || b[65] != 1 || b[b.size() - 769] != 0x0C)
    return false;
  // The corners are inclusive: 0 to 319 is 320 pixels.
  pic.width = Le16(b, 8) - Le16(b, 4) + 1;
  pic.height = Le16(b, 10) - Le16(b, 6) + 1;
  const int line = Le16(b, 66);
  if (pic.width <= 0 || pic.height <= 0 || pic.width > 4096 || pic.height > 4096 || line < pic.width)
    return false;
  pic.index.assign(static_cast<size_t>(pic.width) * pic.height, 0);
  size_t at = 128;
  const size_t end = b.size() - 769;
  for (int y = 0; y < pic.height; ++y) {
    int x = 0;
    while (x < line && at < end) {
      int count = 1;
      uint8_t value = b[at++];
      // Two set top bits mark a run: C5h 07h is five pixels of 07h.
      if ((value & 0xC0) == 0xC0 && at < end) {
        count = value & 0x3F;
        value = b[at++];
      }
      // A run is cut at the end of its line. Padding beyond the width is consumed but not stored;
      // pixels the data never reaches keep index 0.
      for (; count > 0 && x < line; --count, ++x) {
        if (x < pic.width) pic.index[static_cast<size_t>(y) * pic.width + x] = value;
      }
    }
  }
  for (int i = 0; i < 256; ++i) {
    for (int c = 0; c < 3; ++c) pic.palette[i][c] = b[end + 1 + static_cast<size_t>(i) * 3 + c];
  }
  return true;
}

Rgba Pixel(const Picture& pic, int x, int y) {
  // Outside the picture counts as transparent, so the cut square may reach over an edge.
  if (x < 0 || y < 0 || x >= pic.width || y >= pic.height) return {};
  const uint8_t* c = pic.palette[pic.index[static_cast<size_t>(y) * pic.width + x]];
  // Decided by colour, not index: black inside the art becomes transparent as well.
  if (c[0] == 0 && c[1] == 0 && c[2] == 0) return {};  // the background
  return {c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, 1.0};
}

bool WritePng(const std::string& path, int side, const std::vector<uint8_t>& rgba) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports errors by jumping back to this setjmp, so a failure in the calls below also
  // ends in this cleanup.
  if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, side, side, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < side; ++y) png_write_row(png, rgba.data() + static_cast<size_t>(y) * side * 4);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes the buffer, so a write error that shows only now still counts as failure.
  return std::fclose(file) == 0;
}

// Area resampling with 8x8 samples per output pixel, colours weighted by
// their coverage so the transparent background does not darken the edges.
std::vector<uint8_t> Resample(const Picture& pic, int x0, int y0, int from, int side) {
  std::vector<uint8_t> out(static_cast<size_t>(side) * side * 4);
  constexpr int kSamples = 8;
  const double step = static_cast<double>(from) / side;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      Rgba sum;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          // Samples sit at the centres of an 8x8 grid. From 128 to 32 the step is 4, and output
          // pixel 0 samples from 0.25 to 3.75, source pixels 0 to 3. When enlarging, source pixels
          // simply repeat.
          const double fx = (x + (sx + 0.5) / kSamples) * step, fy = (y + (sy + 0.5) / kSamples) * step;
          const Rgba p = Pixel(pic, x0 + static_cast<int>(fx), y0 + static_cast<int>(fy));
          sum.r += p.r * p.a;
          sum.g += p.g * p.a;
          sum.b += p.b * p.a;
          sum.a += p.a;
        }
      }
      uint8_t* o = &out[(static_cast<size_t>(y) * side + x) * 4];
      const double n = kSamples * kSamples;
      // With 16 of 64 samples pure red, red is 16 / 16 = 255 and alpha 16 / 64 = 64. With no
      // coverage the colour stays 0, avoiding a division by zero.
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
  Picture pic;
  if (!ReadPcx(argv[1], pic)) {
    std::fprintf(stderr, "vk14_icongen: %s is no 8-bit PCX picture\n", argv[1]);
    return 1;
  }
  const int x0 = std::atoi(argv[2]), y0 = std::atoi(argv[3]), from = std::atoi(argv[4]);
  // atoi gives 0 for text that is no number, so such a SIDE stops here.
  if (from <= 0) return 2;
  // Each size is resampled from the source picture, not from another icon. The first failed write
  // stops the run, and icons already written stay.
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
