// Hand-made FLI files for the player's tests.
#pragma once

#include <cstdint>
#include <vector>

#include "format/le.h"

namespace animtest {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, uint32_t v) { vk::Append16(b, v); }
inline void Put32(Bytes& b, uint32_t v) { vk::Append32(b, v); }

inline Bytes Chunk(uint8_t type, const Bytes& data) {
  Bytes out;
  Put32(out, static_cast<uint32_t>(6 + data.size()));
  Put16(out, type);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

struct ColourPacket {
  uint8_t skip, count;  // count 0 = 256
  uint8_t value;        // every component of every colour of the packet
};
inline Bytes ColourChunk(const std::vector<ColourPacket>& packets) {
  Bytes data;
  Put16(data, static_cast<uint32_t>(packets.size()));
  for (const auto& p : packets) {
    data.push_back(p.skip);
    data.push_back(p.count);
    for (int i = 0; i < 3 * (p.count ? p.count : 256); ++i) data.push_back(p.value);
  }
  return Chunk(11, data);
}

// A line-wise delta that sets one pixel index d (< 64000) to colour.
inline Bytes MarkChunk(uint32_t d, uint8_t colour) {
  Bytes data;
  const uint32_t line = d / 320, x = d % 320;
  Put16(data, line);
  Put16(data, 1);
  data.push_back(x > 255 ? 2 : 1);
  if (x > 255) {
    data.push_back(255);
    data.push_back(0);
  }
  data.push_back(static_cast<uint8_t>(x > 255 ? x - 255 : x));
  data.push_back(0xFF);  // run of one
  data.push_back(colour);
  return Chunk(12, data);
}

// A whole frame of one colour as byte runs.
inline Bytes FillChunk(uint8_t colour) {
  Bytes data;
  for (int y = 0; y < 200; ++y) {
    data.push_back(3);
    for (int n : {127, 127, 66}) {
      data.push_back(static_cast<uint8_t>(n));
      data.push_back(colour);
    }
  }
  return Chunk(15, data);
}

struct FrameSpec {
  std::vector<Bytes> chunks;
  bool spare_bytes = false;    // one byte before every chunk after the first
  int64_t size_override = -1;  // a frame size field that lies
};

inline Bytes FrameRecord(const FrameSpec& f) {
  Bytes body;
  for (size_t c = 0; c < f.chunks.size(); ++c) {
    if (f.spare_bytes && c > 0) body.push_back(0xEE);
    body.insert(body.end(), f.chunks[c].begin(), f.chunks[c].end());
  }
  Bytes out;
  Put32(out, f.size_override >= 0 ? static_cast<uint32_t>(f.size_override)
                                  : static_cast<uint32_t>(16 + body.size()));
  Put16(out, 0xF1FA);
  Put16(out, static_cast<uint32_t>(f.chunks.size()));
  out.resize(16, 0);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// A file; frame 30 gets its spare bytes unless told otherwise.
inline Bytes MakeFli(std::vector<FrameSpec> frames, uint16_t speed, int frame_count = -1,
                     uint16_t magic = 0xAF11, bool frame30_rule = true) {
  if (frame30_rule && frames.size() > 30) frames[30].spare_bytes = true;
  Bytes out;
  Put32(out, 0);
  Put16(out, magic);
  Put16(out, static_cast<uint32_t>(frame_count >= 0 ? frame_count : static_cast<int>(frames.size())));
  Put16(out, 320);
  Put16(out, 200);
  Put16(out, 8);
  Put16(out, 0);
  Put16(out, speed);
  out.resize(128, 0);
  for (const auto& f : frames) {
    const Bytes r = FrameRecord(f);
    out.insert(out.end(), r.begin(), r.end());
  }
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(out.size() >> (8 * i));
  return out;
}

// Frames 0..n-1, frame k marking pixel index k with colour 10 + k after a
// small colour chunk, so that which frames were decoded can be read off.
inline std::vector<FrameSpec> MarkedFrames(int n) {
  std::vector<FrameSpec> frames;
  for (int k = 0; k < n; ++k)
    frames.push_back({{ColourChunk({{static_cast<uint8_t>(200 + k % 50), 1, 7}}),
                       MarkChunk(static_cast<uint32_t>(k), static_cast<uint8_t>(10 + k))}});
  return frames;
}

}  // namespace animtest
