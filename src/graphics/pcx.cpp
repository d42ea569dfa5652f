#include "graphics/pcx.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "archive/archive.h"
#include "format/text.h"
#include "graphics/palette.h"
#include "graphics/screen.h"
#include "input/input.h"
#include "platform/text_layer.h"
#include "format/le.h"

namespace vk {

namespace {

constexpr int32_t kHeaderBytes = 128;
constexpr int32_t kPaletteBytes = 768;
constexpr int32_t kFixedBytes = kHeaderBytes + kPaletteBytes;  // 896
constexpr int64_t kScreen640Pixels = 640 * 480;
constexpr int64_t kScreen320Pixels = 320 * 200;

// What the decoders take from a picture entry's header.
struct PictureInfo {
  uint16_t row = 0;  // directory row
  int32_t offset = 0;
  int32_t size = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t filler = 0;  // bytes after each row's last pixel
};

// Finds the entry and reads its header. False for a name that is not in the
// directory and for an entry that cannot be one of our pictures: shorter
// than header and palette, a negative extent, or not run-length coded with
// 8 bits per pixel in a single plane.
bool LookUpPicture(std::string_view name, PictureInfo& info) {
  const uint16_t row = FindEntry(UpcaseHu(name));
  if (row == 0) return false;
  const DirectoryEntry& entry = Row(row);
  if (entry.Size < kFixedBytes) return false;
  uint8_t header[kHeaderBytes] = {};
  if (ReadArchive(entry.Offset, header, kHeaderBytes) != kHeaderBytes) return false;
  const uint8_t encoding = header[2], bits_per_pixel = header[3], planes = header[65];
  if (encoding != 1 || bits_per_pixel != 8 || planes != 1) return false;
  const int32_t x_min = Get16(header + 4), y_min = Get16(header + 6);
  const int32_t x_max = Get16(header + 8), y_max = Get16(header + 10);
  if (x_max < x_min || y_max < y_min) return false;
  info.row = row;
  info.offset = entry.Offset;
  info.size = entry.Size;
  info.width = x_max - x_min + 1;
  info.height = y_max - y_min + 1;
  // Our pictures pad odd rows with one filler byte and say so in their
  // bytes per line; other writers keep odd rows unpadded.
  const int32_t bytes_per_line = Get16(header + 66);
  info.filler = bytes_per_line > info.width ? bytes_per_line - info.width : 0;
  return true;
}

// The run-length stream of an entry, read in 30000-byte blocks through the
// TransferBuffer, with the byte counter that ends the decoding.
class PictureStream {
 public:
  explicit PictureStream(const PictureInfo& info)
      : buffer_(Archive().TransferBuffer.data()), next_block_(info.offset + kHeaderBytes) {
    ReadBlock();
  }

  uint8_t Next() {
    if (position_ > WindowSize) ReadBlock();
    ++counter_;
    return buffer_[position_++ - 1];
  }

  // The bytes Next would give from here without reading another block, at
  // most `limit` of them; Consume(n) takes n of them as n calls of Next.
  const uint8_t* Ahead(int64_t limit, int32_t& count) {
    if (position_ > WindowSize) ReadBlock();
    count = static_cast<int32_t>(std::min<int64_t>(WindowSize - position_ + 1, std::max<int64_t>(limit, 0)));
    return buffer_ + position_ - 1;
  }
  void Consume(int32_t n) {
    position_ += n;
    counter_ += n;
  }

  int64_t counter() const { return counter_; }
  int32_t last_block_bytes() const { return last_block_bytes_; }

 private:
  void ReadBlock() {
    last_block_bytes_ = ReadArchive(next_block_, buffer_, WindowSize);
    next_block_ += WindowSize;
    position_ = 1;
  }

  uint8_t* buffer_;
  int32_t next_block_;
  int32_t position_ = 1;  // 1-based into the buffer
  int32_t last_block_bytes_ = 0;
  int64_t counter_ = kFixedBytes;
};

// Writes pixels at a running linear screen offset through the video window.
// The start's bank is mapped at once, later banks when the offset enters
// them. Anything before the screen's first or past its last pixel is
// dropped, and no bank beyond the screen is ever mapped. Pixels gather in a
// small buffer and reach the window as spans that split only at bank ends;
// nothing else touches the window while a picture decodes, so the banks
// are mapped in the same order and number as pixel by pixel.
class PixelSink {
 public:
  PixelSink(int64_t start, int64_t limit) : offset_(start), limit_(limit) {
    if (offset_ >= 0 && offset_ < limit_) SelectWriteBank(static_cast<uint16_t>(offset_ >> 16));
  }

  void Put(uint8_t colour) {
    buffer_[pending_++] = colour;
    if (pending_ >= kBufferBytes) Flush();
  }
  // A run of a run-length code (at most 63 pixels): stored as two wide
  // stores of its colour, of which the pixels past the run are written
  // over by what follows or never flushed.
  void PutRun(uint8_t colour, int run) {
    Wide fill;
    for (int i = 0; i < kWideBytes; ++i) fill[i] = colour;
    std::memcpy(buffer_ + pending_, &fill, kWideBytes);
    std::memcpy(buffer_ + pending_ + kWideBytes, &fill, kWideBytes);
    pending_ += run;
    if (pending_ >= kBufferBytes) Flush();
  }
  void Skip(int64_t pixels) {
    Flush();
    offset_ += pixels;
  }
  // Writes what is gathered; the decoders call it when they end.
  void Flush() {
    const int64_t first = std::max<int64_t>(offset_, 0);
    const int64_t end = std::min(offset_ + pending_, limit_);
    if (first < end)
      WritePixelRun(static_cast<uint32_t>(first), buffer_ + (first - offset_),
                    static_cast<uint32_t>(end - first));
    offset_ += pending_;
    pending_ = 0;
  }

 private:
  using Wide = uint8_t __attribute__((vector_size(32)));
  static constexpr int kWideBytes = 32;
  static constexpr int kMaxRun = 63;
  static constexpr int kBufferBytes = 16384;

  int64_t offset_;  // of the first gathered pixel
  int64_t limit_;
  int pending_ = 0;  // below kBufferBytes between calls
  // Room behind the flush mark for the last run and its wide stores.
  uint8_t buffer_[kBufferBytes + kMaxRun + 2 * kWideBytes];
};

int64_t VisibleLimit(int32_t row_length) { return row_length == 320 ? kScreen320Pixels : kScreen640Pixels; }

void LoadPalette(const PictureInfo& info, int first) {
  std::array<uint8_t, kPaletteBytes> palette{};
  ReadArchive(info.offset + info.size - kPaletteBytes, palette.data(), kPaletteBytes);
  for (int i = first; i <= 255; ++i)
    SetColour(static_cast<uint8_t>(i), palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]);
}

// Whole-screen decoding: rows lie end to end from offset 0, ended by the
// byte counter alone. The byte before the palette comes out as one more
// pixel behind the screen's end.
void DecodeScreen(const PictureInfo& info, int32_t row_length) {
  PixelSink sink(0, VisibleLimit(row_length));
  PictureStream stream(info);
  while (stream.counter() < info.size) {
    // Whole codes that lie in the block read and inside the counter's
    // limit go at once; a run code at the edge takes its colour by Next.
    int32_t count = 0;
    const uint8_t* const ahead = stream.Ahead(info.size - stream.counter(), count);
    const uint8_t* in = ahead;
    const uint8_t* const last = ahead + count - 1;
    while (in < last) {
      const uint8_t value = *in++;
      if (value > 0xC0) {
        sink.PutRun(*in++, value - 0xC0);
      } else {
        sink.Put(value);
      }
    }
    stream.Consume(static_cast<int32_t>(in - ahead));
    if (in == last) {
      const uint8_t value = stream.Next();
      if (value > 0xC0) {
        sink.PutRun(stream.Next(), value - 0xC0);
      } else {
        sink.Put(value);
      }
    }
  }
  sink.Flush();
}

// Positioned decoding with rows of `row_length` pixels on the screen. The
// filler after each row is dropped as decoded bytes, so a single filler
// code (as our pictures store it) costs one stream byte.
void DecodeAt(const PictureInfo& info, uint16_t x, uint16_t y, int32_t row_length) {
  const int64_t start = int64_t{y} * row_length + x;
  PixelSink sink(start, VisibleLimit(row_length));
  PictureStream stream(info);
  const int64_t row_step = row_length - info.width;
  int32_t column = 1;
  int32_t filler_left = 0;
  while (stream.counter() < info.size - 1 && stream.last_block_bytes() > 0) {
    uint8_t value = stream.Next();
    int run = 1;
    if (value > 0xC0) {
      run = value - 0xC0;
      value = stream.Next();
    }
    while (run > 0) {
      if (filler_left > 0) {
        const int dropped = std::min(run, filler_left);
        filler_left -= dropped;
        run -= dropped;
        continue;
      }
      const int n = std::min(run, info.width - column + 1);
      sink.PutRun(value, n);
      column += n;
      run -= n;
      if (column > info.width) {
        column = 1;
        sink.Skip(row_step);
        filler_left = info.filler;
      }
    }
  }
  sink.Flush();
}

// Where a picture goes on the graphics screen: listed among its pictures,
// or one that only covers the text beneath it (a control, a picture that
// is the whole screen).
enum class PictureUse { kListed, kUnlisted };

void DrawPictureIn(std::string_view name, uint16_t x, uint16_t y, bool with_palette, int32_t row_length,
                   PictureUse use = PictureUse::kListed) {
  if (with_palette)
    for (int i = kFirstPictureColour; i <= 255; ++i) SetColour(static_cast<uint8_t>(i), 0, 0, 0);
  SelectWriteBank(0);
  PictureInfo info;
  if (!LookUpPicture(name, info)) return;
  if (row_length == 640) {
    if (use == PictureUse::kListed)
      pc::LayerPicture(name, x, y, info.width, info.height);
    else
      pc::LayerClear(x, y, x + info.width - 1, y + info.height - 1);
  }
  DecodeAt(info, x, y, row_length);
  if (with_palette) LoadPalette(info, kFirstPictureColour);
}

}  // namespace

void ShowScreenPicture(std::string_view name) {
  PictureInfo info;
  if (!LookUpPicture(name, info)) return;
  const bool small_mode = info.width == 320 && info.height == 200;
  if (small_mode) SetMode320x200();
  BlackPalette();
  pc::LayerScreen(name, pc::ScreenKind::kPicture);
  DecodeScreen(info, small_mode ? 320 : 640);
  LoadPalette(info, 0);
}

void DrawPicture(std::string_view name, uint16_t x, uint16_t y, bool with_palette) {
  DrawPictureIn(name, x, y, with_palette, 640);
}

void DrawControlPicture(std::string_view name, uint16_t x, uint16_t y) {
  DrawPictureIn(name, x, y, false, 640, PictureUse::kUnlisted);
}

void ViewPicture(std::string_view name) {
  PictureInfo info;
  if (!LookUpPicture(name, info)) return;
  const int32_t w = info.width, h = info.height;
  if ((w == 320 && h == 200) || (w == 640 && h == 480)) {
    ShowScreenPicture(name);
  } else if (w <= 320 && h <= 200) {
    SetMode320x200();
    BlackPalette();
    pc::LayerScreen(name, pc::ScreenKind::kPicture);
    DrawPictureIn(name, static_cast<uint16_t>((320 - w) / 2), static_cast<uint16_t>((200 - h) / 2), false,
                  320);
    LoadPalette(info, 0);
  } else if (w <= 640 && h <= 480) {
    SetGraphicsMode();
    BlackPalette();
    pc::LayerScreen(name, pc::ScreenKind::kPicture);
    DrawPictureIn(name, static_cast<uint16_t>((640 - w) / 2), static_cast<uint16_t>((480 - h) / 2), false,
                  640, PictureUse::kUnlisted);
    LoadPalette(info, 0);
  }
  // A picture larger than the screen is not shown; the wait still comes.
  WaitKeyOrClick(name);
  SetGraphicsMode();
}

void WaitKeyOrClick(std::string_view name) {
  DiscardKeys();
  for (;;) {
    bool done = false;
    if (KeyPressed()) {
      uint8_t code = ReadKey();
      if (code == 0) {
        // An extended key: F2 saves the picture and the wait goes on.
        code = ReadKey();
        if (code == scan::kF2) {
          ExtractEntry(name);
          code = 0xFF;
        }
      }
      done = code != 0xFF;
    }
    if (MouseLeftDown() || MouseRightDown()) done = true;
    if (done) return;
  }
}

}  // namespace vk
