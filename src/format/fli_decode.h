// Chunk decoding of 320x200 FLI frames, independent of where the pixels go.
//
// A sink receives the results: Pixel(index, colour) for a pixel index
// 0..63999 (row = index / 320, column = index % 320), DacIndex(i) and
// DacData(v) exactly as the DAC ports receive them, and Black() for a frame
// cleared to colour 0. The player's sink draws on the screen and programs
// the DAC; tests and tools use FrameSink, a plain frame with its palette.
//
// Every byte read is checked against the bytes given: a chunk or packet that
// runs past them ends the decoding of that frame. Pixel indices past the
// 320x200 area are dropped.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "format/le.h"

namespace vk {

inline constexpr int kFliWidth = 320;
inline constexpr int kFliHeight = 200;
inline constexpr uint32_t kFliPixels = kFliWidth * kFliHeight;
inline constexpr uint16_t kFliMagic = 0xAF11;
inline constexpr uint32_t kFliHeaderBytes = 128;
inline constexpr uint32_t kFliFrameHeaderBytes = 16;

enum FliChunkType : uint8_t {
  kChunkColour64 = 11,
  kChunkLineDelta = 12,
  kChunkBlack = 13,
  kChunkByteRun = 15,
  kChunkCopy = 16,
};

enum class ChunkResult {
  kDecoded,   // p moved past the chunk
  kUnknown,   // not a chunk type we play; p unchanged
  kTruncated  // the chunk ran past the bytes; the frame's decoding ends
};

inline uint16_t FliWord(std::span<const uint8_t> b, size_t at) { return Get16(b, at); }
inline uint32_t FliDword(std::span<const uint8_t> b, size_t at) { return Get32(b, at); }

// Decodes the chunk starting at p. Only the low byte of the type is used.
// The chunk is walked by the bytes its type consumes, not by its size field.
template <class Sink>
ChunkResult DecodeChunk(std::span<const uint8_t> b, size_t& p, Sink& sink) {
  const size_t n = b.size();
  if (p > n || n - p < 6) return ChunkResult::kTruncated;
  auto have = [&](size_t at, size_t count) { return at <= n && n - at >= count; };
  auto put = [&](uint32_t d, uint8_t colour) {
    if (d < kFliPixels) sink.Pixel(d, colour);
  };

  switch (b[p + 4]) {
    case kChunkColour64: {
      size_t q = p + 6;
      if (!have(q, 2)) return ChunkResult::kTruncated;
      const unsigned packets = b[q];
      q += 2;
      unsigned index = 0;
      for (unsigned k = 0; k < packets; ++k) {
        if (!have(q, 2)) return ChunkResult::kTruncated;
        index += b[q];
        const unsigned count = b[q + 1] == 0 ? 256u : b[q + 1];
        q += 2;
        if (!have(q, 3 * count)) return ChunkResult::kTruncated;
        sink.DacIndex(static_cast<uint8_t>(index));
        for (unsigned j = 0; j < 3 * count; ++j) sink.DacData(b[q + j]);
        q += 3 * count;
        index += count;
      }
      p = q;
      return ChunkResult::kDecoded;
    }
    case kChunkLineDelta: {
      if (!have(p, 10)) return ChunkResult::kTruncated;
      const uint32_t first_line = FliWord(b, p + 6);
      const uint32_t lines = FliWord(b, p + 8);
      size_t q = p + 10;
      for (uint32_t line = first_line; line < first_line + lines; ++line) {
        if (!have(q, 1)) return ChunkResult::kTruncated;
        const unsigned packets = b[q++];
        uint32_t d = line * kFliWidth;
        for (unsigned k = 0; k < packets; ++k) {
          if (!have(q, 2)) return ChunkResult::kTruncated;
          d += b[q];
          const int size = static_cast<int8_t>(b[q + 1]);
          q += 2;
          if (size < 0) {
            if (!have(q, 1)) return ChunkResult::kTruncated;
            const uint8_t colour = b[q++];
            for (int j = 0; j < -size; ++j) put(d++, colour);
          } else if (size > 0) {
            if (!have(q, static_cast<size_t>(size))) return ChunkResult::kTruncated;
            for (int j = 0; j < size; ++j) put(d++, b[q + j]);
            q += size;
          }
        }
      }
      p = q;
      return ChunkResult::kDecoded;
    }
    case kChunkBlack:
      sink.Black();
      p += 6;
      return ChunkResult::kDecoded;
    case kChunkByteRun: {
      size_t q = p + 6;
      for (uint32_t line = 0; line < kFliHeight; ++line) {
        if (!have(q, 1)) return ChunkResult::kTruncated;
        const unsigned packets = b[q++];
        uint32_t d = line * kFliWidth;
        for (unsigned k = 0; k < packets; ++k) {
          if (!have(q, 1)) return ChunkResult::kTruncated;
          const int size = static_cast<int8_t>(b[q++]);
          if (size > 0) {
            if (!have(q, 1)) return ChunkResult::kTruncated;
            const uint8_t colour = b[q++];
            for (int j = 0; j < size; ++j) put(d++, colour);
          } else {
            if (!have(q, static_cast<size_t>(-size))) return ChunkResult::kTruncated;
            for (int j = 0; j < -size; ++j) put(d++, b[q + j]);
            q += -size;
          }
        }
      }
      p = q;
      return ChunkResult::kDecoded;
    }
    case kChunkCopy: {
      if (!have(p + 6, kFliPixels)) return ChunkResult::kTruncated;
      for (uint32_t d = 0; d < kFliPixels; ++d) sink.Pixel(d, b[p + 6 + d]);
      p += 6 + kFliPixels;
      return ChunkResult::kDecoded;
    }
    default: return ChunkResult::kUnknown;
  }
}

// The player's walk over one frame's chunk bytes: each chunk begins where
// the one before it ended; in frame 30 one byte lies before every chunk
// after the first. An unknown chunk leaves the position where it is.
template <class Sink>
void DecodeFrame(std::span<const uint8_t> chunks, uint16_t chunk_count, uint32_t frame_number, Sink& sink) {
  size_t p = 0;
  for (uint32_t c = 1; c <= chunk_count; ++c) {
    if (frame_number == 30 && c > 1) ++p;
    if (DecodeChunk(chunks, p, sink) == ChunkResult::kTruncated) return;
  }
}

// Walk by the size fields instead, as general FLI readers do: each chunk is
// decoded within the bytes its size gives, the next one starts behind them.
template <class Sink>
void DecodeFrameBySize(std::span<const uint8_t> chunks, uint16_t chunk_count, Sink& sink) {
  size_t start = 0;
  for (uint32_t c = 0; c < chunk_count; ++c) {
    if (chunks.size() - start < 6) return;
    const uint32_t size = FliDword(chunks, start);
    if (size < 6 || size > chunks.size() - start) return;
    size_t p = start;
    DecodeChunk(chunks.subspan(0, start + size), p, sink);
    start += size;
  }
}

// A 320x200 frame and a 256-entry DAC of 6-bit components, fed like the
// hardware: a write index, then red, green, blue with auto-increment.
struct FrameSink {
  std::array<uint8_t, kFliPixels> pixels{};
  std::array<std::array<uint8_t, 3>, 256> dac{};
  uint8_t dac_index = 0;
  uint8_t dac_component = 0;

  void Pixel(uint32_t d, uint8_t colour) { pixels[d] = colour; }
  void DacIndex(uint8_t i) {
    dac_index = i;
    dac_component = 0;
  }
  void DacData(uint8_t v) {
    dac[dac_index][dac_component] = v & 0x3F;
    if (++dac_component == 3) {
      dac_component = 0;
      ++dac_index;
    }
  }
  void Black() { pixels.fill(0); }
};

}  // namespace vk
