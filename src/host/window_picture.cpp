#include "host/window_picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "format/codepage.h"
#include "format/font.h"

namespace host {

namespace {

// Blend weights (of 256) this close to either side snap to it: a sample
// that lies mostly on one side of an edge takes that side's colour, so an
// edge blends across at most one output pixel, and below 2x, where a one
// pixel stroke covers less than two output pixels, across fewer of them.
int SnapWeight(int source, int box) { return box < 2 * source ? 96 : 64; }

constexpr uint32_t kNoticeBackground = 0x101830;
constexpr uint32_t kNoticeText = 0xFFFF55;
constexpr uint32_t kNoticeEdge = 0x5555FF;

uint32_t Blend(uint32_t a, uint32_t b, int weight) {
  if (weight == 0) return a;
  const uint32_t w = static_cast<uint32_t>(weight), v = 256 - w;
  const uint32_t rb = (((a & 0xFF00FF) * v + (b & 0xFF00FF) * w) >> 8) & 0xFF00FF;
  const uint32_t g = (((a & 0x00FF00) * v + (b & 0x00FF00) * w) >> 8) & 0x00FF00;
  return rb | g;
}

}  // namespace

std::vector<AxisTap> AxisTaps(int source, int stage, int box) {
  source = std::max(1, source);
  stage = std::max(source, stage);
  box = std::max(1, box);
  const int factor = stage / source;
  const int snap = SnapWeight(source, box);
  std::vector<AxisTap> taps(static_cast<size_t>(box));
  for (int o = 0; o < box; ++o) {
    // The output pixel's centre on the stage, sampled between its two
    // nearest stage pixels; the stage repeats each source pixel `factor`
    // times, so only a sample across a source pixel's edge blends.
    const double c = std::clamp((o + 0.5) * stage / box - 0.5, 0.0, static_cast<double>(stage - 1));
    const int i0 = static_cast<int>(std::floor(c));
    const double f = c - i0;
    AxisTap& t = taps[static_cast<size_t>(o)];
    t.a = std::min(i0 / factor, source - 1);
    t.b = std::min(std::min(i0 + 1, stage - 1) / factor, source - 1);
    t.weight = t.a == t.b ? 0 : static_cast<int>(std::lround(f * 256));
    if (t.weight >= 256 - snap) t.a = t.b;
    if (t.weight <= snap || t.weight >= 256 - snap) {
      t.weight = 0;
      t.b = t.a;
    }
  }
  return taps;
}

bool PictureScaler::Configure(int source_w, int source_h, const Viewport& viewport) {
  if (source_w == source_w_ && source_h == source_h_ && viewport.w == viewport_.w && viewport.h == viewport_.h &&
      viewport.x == viewport_.x && viewport.y == viewport_.y && viewport.stage_w == viewport_.stage_w &&
      viewport.stage_h == viewport_.stage_h)
    return false;
  source_w_ = source_w;
  source_h_ = source_h;
  viewport_ = viewport;
  x_taps_ = AxisTaps(source_w, viewport.stage_w, viewport.w);
  y_taps_ = AxisTaps(source_h, viewport.stage_h, viewport.h);
  row_a_.assign(static_cast<size_t>(viewport.w), 0);
  row_b_.assign(static_cast<size_t>(viewport.w), 0);
  return true;
}

void PictureScaler::ScaleRow(const uint32_t* row, uint32_t* out) const {
  if (viewport_.w == source_w_) {
    std::memcpy(out, row, static_cast<size_t>(source_w_) * 4);
    return;
  }
  for (size_t x = 0; x < x_taps_.size(); ++x) {
    const AxisTap& t = x_taps_[x];
    out[x] = Blend(row[t.a], row[t.b], t.weight);
  }
}

void PictureScaler::Draw(const uint32_t* source, int top, int bottom, uint32_t* out, int out_w, int out_h,
                         int pitch, int& first, int& last) {
  const int rows = static_cast<int>(y_taps_.size());
  first = 0;
  while (first < rows && y_taps_[static_cast<size_t>(first)].b < top) ++first;
  last = first;
  while (last < rows && y_taps_[static_cast<size_t>(last)].a < bottom) ++last;
  // The box may lie partly outside the drawable (a whole-only fit in a
  // small window): only its visible rows and columns are written.
  int a_row = -1, b_row = -1;
  const int x0 = std::max(0, -viewport_.x);
  const int x1 = std::min(viewport_.w, out_w - viewport_.x);
  for (int o = first; o < last; ++o) {
    const int y = viewport_.y + o;
    if (y < 0 || y >= out_h || x1 <= x0) continue;
    const AxisTap& t = y_taps_[static_cast<size_t>(o)];
    if (a_row != t.a) {
      if (b_row == t.a) {
        std::swap(row_a_, row_b_);
        std::swap(a_row, b_row);
      } else {
        ScaleRow(source + static_cast<size_t>(t.a) * source_w_, row_a_.data());
        a_row = t.a;
      }
    }
    uint32_t* line = out + static_cast<size_t>(y) * pitch + viewport_.x;
    if (t.weight == 0) {
      std::memcpy(line + x0, row_a_.data() + x0, static_cast<size_t>(x1 - x0) * 4);
      continue;
    }
    if (b_row != t.b) {
      ScaleRow(source + static_cast<size_t>(t.b) * source_w_, row_b_.data());
      b_row = t.b;
    }
    for (int x = x0; x < x1; ++x)
      line[x] = Blend(row_a_[static_cast<size_t>(x)], row_b_[static_cast<size_t>(x)], t.weight);
  }
}

NoticePicture DrawNotice(const std::string& utf8, int width, int scale) {
  scale = std::max(1, scale);
  NoticePicture n;
  n.width = std::max(1, width);
  n.height = 24 * scale;
  n.pixels.assign(static_cast<size_t>(n.width) * n.height, kNoticeBackground);
  for (int x = 0; x < n.width; ++x) n.pixels[static_cast<size_t>(x)] = kNoticeEdge;
  std::string text;
  size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t c = vk::DecodeUtf8(utf8, pos);
    const auto byte = vk::MagazineFromUnicode(c);
    text.push_back(static_cast<char>(byte && *byte >= 0x20 ? *byte : '?'));
  }
  const int left = 8 * scale, top = 4 * scale;
  const int fits = std::max(0, (n.width - 2 * left) / (8 * scale));
  if (static_cast<int>(text.size()) > fits) text = text.substr(0, static_cast<size_t>(std::max(0, fits - 3))) + "...";
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t* glyph = &vk::kFontTable[static_cast<uint8_t>(text[i]) * vk::kFontSlotBytes];
    for (int gy = 0; gy < vk::kGlyphRows * scale; ++gy) {
      const uint8_t bits = glyph[gy / scale];
      uint32_t* row = n.pixels.data() + static_cast<size_t>(top + gy) * n.width + left +
                      static_cast<int>(i) * 8 * scale;
      for (int gx = 0; gx < 8 * scale; ++gx)
        if (bits & (0x80 >> (gx / scale))) row[gx] = kNoticeText;
    }
  }
  return n;
}

double SingleBlendedRunShare(const std::vector<uint32_t>& pixels, int width, int height,
                             const std::vector<uint32_t>& pure) {
  const std::unordered_set<uint32_t> colours(pure.begin(), pure.end());
  const size_t n = static_cast<size_t>(width) * height;
  std::vector<uint8_t> blended(n);
  for (size_t i = 0; i < n; ++i) blended[i] = colours.count(pixels[i] & 0xFFFFFF) == 0;
  // A blended pixel's run along its row and along its column: an edge runs
  // along one of them, and the other is how wide the edge's blend is.
  std::vector<int> along_row(n, 0), along_column(n, 0);
  for (int pass = 0; pass < 2; ++pass) {
    const int lines = pass == 0 ? height : width, length = pass == 0 ? width : height;
    std::vector<int>& runs = pass == 0 ? along_row : along_column;
    auto at = [&](int line, int i) {
      return pass == 0 ? static_cast<size_t>(line) * width + i : static_cast<size_t>(i) * width + line;
    };
    for (int line = 0; line < lines; ++line) {
      for (int i = 0; i < length;) {
        if (!blended[at(line, i)]) {
          ++i;
          continue;
        }
        int end = i;
        while (end < length && blended[at(line, end)]) ++end;
        for (int k = i; k < end; ++k) runs[at(line, k)] = end - i;
        i = end;
      }
    }
  }
  long all = 0, sharp = 0;
  for (size_t i = 0; i < n; ++i) {
    if (!blended[i]) continue;
    ++all;
    sharp += std::min(along_row[i], along_column[i]) == 1;
  }
  return all == 0 ? 1.0 : static_cast<double>(sharp) / static_cast<double>(all);
}

}  // namespace host
