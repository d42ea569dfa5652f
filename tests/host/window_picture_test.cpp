// The window's picture on the CPU: exact at whole multiples, sharp between
// them (blended pixels only at a source pixel's edge, one wide), only the
// rows a change reaches; and the notice line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "host/window_picture.h"

namespace {

// 640x480 of blocks of random colours out of 16, 1 to 4 pixels wide and
// tall, as text and pictures give.
std::vector<uint32_t> Picture(std::vector<uint32_t>& colours) {
  colours.clear();
  for (uint32_t i = 0; i < 16; ++i) colours.push_back((i * 0x3F1D27u) & 0xFFFFFF);
  std::vector<uint32_t> p(640 * 480);
  uint32_t seed = 7;
  auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (int y = 0; y < 480;) {
    const int tall = 1 + static_cast<int>(next() % 4);
    for (int x = 0; x < 640;) {
      const uint32_t c = colours[next() % 16];
      const int wide = 1 + static_cast<int>(next() % 4);
      for (int yy = y; yy < std::min(480, y + tall); ++yy)
        for (int xx = x; xx < std::min(640, x + wide); ++xx) p[static_cast<size_t>(yy) * 640 + xx] = c;
      x += wide;
    }
    y += tall;
  }
  return p;
}

struct Scaled {
  std::vector<uint32_t> pixels;
  int w, h;
};

Scaled Scale(const std::vector<uint32_t>& source, int out_w, int out_h) {
  const host::Viewport v = host::FitScreen(640, 480, out_w, out_h);
  host::PictureScaler scaler;
  scaler.Configure(640, 480, v);
  Scaled s{std::vector<uint32_t>(static_cast<size_t>(out_w) * out_h, 0), out_w, out_h};
  int first = 0, last = 0;
  scaler.Draw(source.data(), 0, 480, s.pixels.data(), out_w, out_h, out_w, first, last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, v.h);
  return s;
}

TEST(WindowPicture, SharpBetweenOneAndTwoAsAboveTwo) {
  std::vector<uint32_t> colours;
  const std::vector<uint32_t> source = Picture(colours);
  auto share = [&](const Scaled& s) { return host::SingleBlendedRunShare(s.pixels, s.w, s.h, colours); };
  const double at_1_43 = share(Scale(source, 916, 687));
  const double at_1_9 = share(Scale(source, 1224, 918));
  const double at_2_5 = share(Scale(source, 1600, 1200));
  // A plain bilinear fit of the source, as the window had below 2x.
  Scaled soft{std::vector<uint32_t>(916 * 687), 916, 687};
  for (int y = 0; y < 687; ++y) {
    const double sy = std::clamp((y + 0.5) * 480 / 687 - 0.5, 0.0, 479.0);
    for (int x = 0; x < 916; ++x) {
      const double sx = std::clamp((x + 0.5) * 640 / 916 - 0.5, 0.0, 639.0);
      const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
      const int x1 = std::min(x0 + 1, 639), y1 = std::min(y0 + 1, 479);
      const double fx = sx - x0, fy = sy - y0;
      uint32_t out = 0;
      for (int shift = 0; shift < 24; shift += 8) {
        auto c = [&](int px, int py) { return (source[static_cast<size_t>(py) * 640 + px] >> shift) & 0xFF; };
        const double v = (c(x0, y0) * (1 - fx) + c(x1, y0) * fx) * (1 - fy) + (c(x0, y1) * (1 - fx) + c(x1, y1) * fx) * fy;
        out |= static_cast<uint32_t>(std::lround(v)) << shift;
      }
      soft.pixels[static_cast<size_t>(y) * 916 + x] = out;
    }
  }
  const double soft_1_43 = share(soft);
  EXPECT_GE(at_1_43, at_2_5);
  EXPECT_GE(at_1_9, at_2_5);
  EXPECT_GT(at_1_43, 0.9);
  EXPECT_LT(soft_1_43, 0.5) << "the plain bilinear fit this replaces";
  // Whole multiples are exact: no blended pixel at all.
  const Scaled at_2 = Scale(source, 1280, 960);
  EXPECT_EQ(share(at_2), 1.0);
  for (int y = 0; y < 960; y += 37)
    for (int x = 0; x < 1280; x += 13)
      ASSERT_EQ(at_2.pixels[static_cast<size_t>(y) * 1280 + x], source[static_cast<size_t>(y / 2) * 640 + x / 2]);
}

TEST(WindowPicture, AChangeRedrawsOnlyTheRowsItReaches) {
  std::vector<uint32_t> colours;
  std::vector<uint32_t> source = Picture(colours);
  const host::Viewport v = host::FitScreen(640, 480, 916, 687);
  host::PictureScaler scaler;
  EXPECT_TRUE(scaler.Configure(640, 480, v));
  EXPECT_FALSE(scaler.Configure(640, 480, v));
  std::vector<uint32_t> out(916 * 687, 0);
  int first = 0, last = 0;
  scaler.Draw(source.data(), 0, 480, out.data(), 916, 687, 916, first, last);
  for (int y = 100; y < 200; ++y)
    for (int x = 0; x < 640; ++x) source[static_cast<size_t>(y) * 640 + x] = 0x123456;
  std::vector<uint32_t> full = out;
  scaler.Draw(source.data(), 0, 480, full.data(), 916, 687, 916, first, last);
  std::vector<uint32_t> part = out;
  scaler.Draw(source.data(), 100, 200, part.data(), 916, 687, 916, first, last);
  EXPECT_EQ(part, full);
  // Rows 100..199 of the source are output rows 143..286 or so, one more
  // at each end where a blend reaches them.
  EXPECT_GE(first, 141);
  EXPECT_LE(first, 143);
  EXPECT_GE(last, 286);
  EXPECT_LE(last, 288);
}

TEST(WindowPicture, TheNoticeIsItsTextOnABand) {
  const host::NoticePicture n = host::DrawNotice("Kimentve: 14-02-01.TXT", 640, 1);
  EXPECT_EQ(n.width, 640);
  EXPECT_EQ(n.height, 24);
  int lit = 0;
  for (const uint32_t p : n.pixels) lit += p == 0xFFFF55;
  EXPECT_GT(lit, 22 * 10);  // every letter has some pixels
  const host::NoticePicture big = host::DrawNotice("Kimentve: 14-02-01.TXT", 1280, 2);
  int big_lit = 0;
  for (const uint32_t p : big.pixels) big_lit += p == 0xFFFF55;
  EXPECT_EQ(big_lit, 4 * lit);
  // Too long for its band: cut with "...", never past it.
  const host::NoticePicture cut = host::DrawNotice(std::string(200, 'x'), 320, 1);
  EXPECT_EQ(cut.pixels.size(), 320u * 24);
}

}  // namespace
