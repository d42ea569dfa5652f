// The window's picture drawn on the CPU: the emulated screen's pixels
// scaled into the viewport's box (exact at whole multiples, sharp bilinear
// between them: each source pixel a solid block with at most one blended
// row and column at its edge), only the rows whose source changed; and the
// notice line drawn over it. Plain arithmetic on 0x00RRGGBB pixels, apart
// from SDL, so that tests can look at every pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/viewport.h"

namespace host {

// Where each output pixel of one axis takes its colour from: source pixel
// `a`, blended with `b` by weight/256 (0: `a` alone).
struct AxisTap {
  int a = 0, b = 0;
  int weight = 0;
};

// The taps of one axis: `box` output pixels from `source` pixels through a
// whole-factor stage of `stage` pixels (see Viewport).
std::vector<AxisTap> AxisTaps(int source, int stage, int box);

class PictureScaler {
 public:
  // Rebuilds the tables when the source or the viewport changed; true then
  // (every row must be drawn again).
  bool Configure(int source_w, int source_h, const Viewport& viewport);

  // Draws the output rows that depend on source rows [top, bottom) into
  // `out` (out_w x out_h pixels, `pitch` pixels a row, the viewport's box
  // at its x, y, cut at the edges); returns those rows of the box as
  // [first, last).
  void Draw(const uint32_t* source, int top, int bottom, uint32_t* out, int out_w, int out_h, int pitch,
            int& first, int& last);

 private:
  void ScaleRow(const uint32_t* row, uint32_t* out) const;

  int source_w_ = 0, source_h_ = 0;
  Viewport viewport_{};
  std::vector<AxisTap> x_taps_, y_taps_;
  std::vector<uint32_t> row_a_, row_b_;
};

// A notice line as pixels: the text (UTF-8) in the graphics font, `scale`
// times its size, light on a dark band `width` pixels wide.
struct NoticePicture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};
NoticePicture DrawNotice(const std::string& utf8, int width, int scale);

// Of the blended pixels of a picture (pixels whose colour is none of
// `pure`, the source's colours), the share whose blend is one pixel wide
// across its edge (the shorter of its blended runs along its row and its
// column is one pixel): high for a sharp fit, low for a soft one.
double SingleBlendedRunShare(const std::vector<uint32_t>& pixels, int width, int height,
                             const std::vector<uint32_t>& pure);

}  // namespace host
