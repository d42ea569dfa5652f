/*
 * Encodes a list of 8-bit frames and their palettes as an FLI animation in memory. EncodeFli
 * writes the 128-byte header, stores the first frame whole and each later one as its difference
 * from the frame before, then adds a ring frame that leads back to the first. Pixel and colour
 * encoders return finished chunks, which FrameRecord joins behind a 16-byte frame header. Size
 * fields count their own header and are filled in once the contents are known. Input that does not
 * fit the format's fields throws std::logic_error.
 */
#include "fli_writer.h"
#include "format/le.h"

#include <algorithm>
#include <stdexcept>

namespace fligen {
namespace {

// The size field counts its own six header bytes: a chunk without data has size 6.
std::vector<uint8_t> Chunk(uint8_t type, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out;
  vk::Append32(out, static_cast<uint32_t>(6 + data.size()));
  vk::Append16(out, type);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// Needs at least one byte left, since p[0] is read and the result is never below 1.
int RunLength(const uint8_t* p, int left, int limit) {
  int r = 1;
  while (r < left && r < limit && p[r] == p[0]) ++r;
  return r;
}

// One row as byte-run packets: positive count = one byte repeated,
// negative = that many literal bytes.
void ByteRunRow(const uint8_t* row, std::vector<uint8_t>& out) {
  std::vector<uint8_t> packets;
  int count = 0;
  int x = 0;
  while (x < kWidth) {
    // A packet's count is a signed byte, hence the limit of 127.
    const int run = RunLength(row + x, kWidth - x, 127);
    if (run >= 3) {
      packets.push_back(static_cast<uint8_t>(run));
      packets.push_back(row[x]);
      x += run;
    } else {
      // Literals go on until a run of three begins. Shorter runs stay inside, as a packet of their
      // own would save nothing.
      int end = x;
      while (end < kWidth && end - x < 127 && RunLength(row + end, kWidth - end, 3) < 3) ++end;
      if (end == x) end = x + 1;
      packets.push_back(static_cast<uint8_t>(-(end - x)));
      packets.insert(packets.end(), row + x, row + end);
      x = end;
    }
    ++count;
  }
  if (count > 255) throw std::logic_error("byte-run row has too many packets");
  out.push_back(static_cast<uint8_t>(count));
  out.insert(out.end(), packets.begin(), packets.end());
}

// The changed part of one row as delta packets (skip, size, bytes).
// Returns false when the row needs more than 255 packets.
bool DeltaRow(const uint8_t* before, const uint8_t* after, std::vector<uint8_t>& out) {
  std::vector<uint8_t> packets;
  int count = 0;
  int x = 0;  // where the last packet left the write position
  int i = 0;
  while (true) {
    while (i < kWidth && before[i] == after[i]) ++i;
    if (i == kWidth) break;
    // The changed segment, bridging gaps of fewer than 3 unchanged pixels.
    int j = i + 1;
    // Changes at columns 10 and 13 have two equal pixels between them and become one segment; with
    // three equal pixels the segment ends. Equal pixels up to the row's end are left out.
    while (true) {
      while (j < kWidth && before[j] != after[j]) ++j;
      int gap = j;
      while (gap < kWidth && gap - j < 3 && before[gap] == after[gap]) ++gap;
      if (gap < kWidth && gap - j < 3) {
        j = gap;
        continue;
      }
      break;
    }
    int skip = i - x;
    // A skip is one byte, so longer ones are split with empty packets: 300 becomes (255, 0) and
    // then a skip of 45 on the next packet.
    while (skip > 255) {
      packets.push_back(255);
      packets.push_back(0);
      ++count;
      skip -= 255;
    }
    int k = i;
    while (k < j) {
      const int run = RunLength(after + k, j - k, 127);
      packets.push_back(static_cast<uint8_t>(skip));
      // Only the segment's first packet carries the skip; the next ones start where the previous
      // one ended.
      skip = 0;
      if (run >= 3) {
        // The signs are the reverse of the byte-run rows: here negative means a repeated byte and
        // positive means literals.
        packets.push_back(static_cast<uint8_t>(-run));
        packets.push_back(after[k]);
        k += run;
      } else {
        int end = k;
        while (end < j && end - k < 127 && RunLength(after + end, j - end, 3) < 3) ++end;
        if (end == k) end = k + 1;
        packets.push_back(static_cast<uint8_t>(end - k));
        packets.insert(packets.end(), after + k, after + end);
        k = end;
      }
      ++count;
    }
    x = i = j;
  }
  // The packet count is one byte. Nothing has been added to out yet, so the caller can still
  // encode the row another way.
  if (count > 255) return false;
  out.push_back(static_cast<uint8_t>(count));
  out.insert(out.end(), packets.begin(), packets.end());
  return true;
}

}  // namespace

std::vector<uint8_t> EncodeByteRun(const Image& image) {
  std::vector<uint8_t> data;
  for (int y = 0; y < kHeight; ++y) ByteRunRow(image.data() + y * kWidth, data);
  return Chunk(15, data);
}

// Covers the rows from the first changed one to the last. With changes in rows 50 and 60 it stores
// 50 and a count of 11; an unchanged row between them costs one byte, a packet count of 0. Equal
// images give an empty vector instead of a chunk.
std::vector<uint8_t> EncodeLineDelta(const Image& before, const Image& after) {
  int first = -1, last = -1;
  for (int y = 0; y < kHeight; ++y) {
    const bool same = std::equal(before.begin() + y * kWidth, before.begin() + (y + 1) * kWidth,
                                 after.begin() + y * kWidth);
    if (!same) {
      if (first < 0) first = y;
      last = y;
    }
  }
  if (first < 0) return {};
  std::vector<uint8_t> data;
  vk::Append16(data, static_cast<uint32_t>(first));
  vk::Append16(data, static_cast<uint32_t>(last - first + 1));
  for (int y = first; y <= last; ++y) {
    const uint8_t* b = before.data() + y * kWidth;
    const uint8_t* a = after.data() + y * kWidth;
    if (!DeltaRow(b, a, data)) {
      // Too fragmented: rewrite the whole row as literals.
      std::vector<uint8_t> row;
      // Three packets of up to 127 bytes, each with skip 0, cover a row of 320 pixels as 127 + 127
      // + 66.
      row.push_back(3);
      for (int x = 0; x < kWidth; x += 127) {
        const int n = std::min(127, kWidth - x);
        row.push_back(0);
        row.push_back(static_cast<uint8_t>(n));
        row.insert(row.end(), a + x, a + x + n);
      }
      data.insert(data.end(), row.begin(), row.end());
    }
  }
  return Chunk(12, data);
}

std::vector<uint8_t> EncodeColours(const Palette& palette, const std::vector<ColourRange>& ranges) {
  std::vector<uint8_t> data;
  vk::Append16(data, static_cast<uint32_t>(ranges.size()));
  int index = 0;
  for (const ColourRange& r : ranges) {
    if (r.first < index || r.count < 1 || r.first + r.count > 256 || r.first - index > 255)
      throw std::logic_error("colour ranges must ascend inside 0..255");
    // The skip counts from the end of the previous range: {10, 5} followed by {20, 2} gives skips
    // of 10 and 5. That is why ranges must ascend without overlap.
    data.push_back(static_cast<uint8_t>(r.first - index));
    // 256 does not fit a byte and is written as 0.
    data.push_back(static_cast<uint8_t>(r.count == 256 ? 0 : r.count));
    for (int i = r.first; i < r.first + r.count; ++i)
      for (int c = 0; c < 3; ++c) data.push_back(palette[i][c] & 0x3F);
    index = r.first + r.count;
  }
  return Chunk(11, data);
}

namespace {

std::vector<uint8_t> FrameRecord(const std::vector<std::vector<uint8_t>>& chunks, bool spare_bytes) {
  std::vector<uint8_t> out(16, 0);
  out[4] = 0xFA;
  out[5] = 0xF1;
  out[6] = static_cast<uint8_t>(chunks.size());
  out[7] = static_cast<uint8_t>(chunks.size() >> 8);
  for (size_t c = 0; c < chunks.size(); ++c) {
    const size_t at = out.size();
    out.insert(out.end(), chunks[c].begin(), chunks[c].end());
    // The extra byte is counted in the chunk's size, so a reader finds the next chunk by that size
    // and not by where the decoded data ends.
    if (spare_bytes && c + 1 < chunks.size()) {
      out.push_back(0);
      vk::Set32(out, at, static_cast<uint32_t>(chunks[c].size() + 1));
    }
  }
  vk::Set32(out, 0, static_cast<uint32_t>(out.size()));
  if (out.size() - 16 > 65520) throw std::logic_error("frame too large for the player");
  return out;
}

bool AllBlack(const Image& image) {
  return std::all_of(image.begin(), image.end(), [](uint8_t v) { return v == 0; });
}

// Equal images give no chunk. A change to all zeros needs just the empty chunk 13; otherwise the
// smaller of delta and whole image is taken, the delta on a tie.
std::vector<std::vector<uint8_t>> ChunksBetween(const Image& before, const Image& after) {
  std::vector<std::vector<uint8_t>> chunks;
  if (AllBlack(after) && !AllBlack(before)) {
    chunks.push_back(Chunk(13, {}));
    return chunks;
  }
  std::vector<uint8_t> delta = EncodeLineDelta(before, after);
  if (!delta.empty()) {
    std::vector<uint8_t> whole = EncodeByteRun(after);
    chunks.push_back(whole.size() < delta.size() ? std::move(whole) : std::move(delta));
  }
  return chunks;
}

}  // namespace

std::vector<uint8_t> EncodeFli(const std::vector<FrameSpec>& frames, uint16_t speed) {
  if (frames.empty() || frames.size() > 65535) throw std::logic_error("bad frame count");
  std::vector<uint8_t> out(128, 0);
  out[4] = 0x11;
  out[5] = 0xAF;
  out[6] = static_cast<uint8_t>(frames.size());
  out[7] = static_cast<uint8_t>(frames.size() >> 8);
  out[8] = kWidth & 0xFF;
  out[9] = kWidth >> 8;
  out[10] = kHeight;
  out[12] = 8;  // bits per pixel
  out[16] = static_cast<uint8_t>(speed);
  out[17] = static_cast<uint8_t>(speed >> 8);

  for (size_t f = 0; f < frames.size(); ++f) {
    std::vector<std::vector<uint8_t>> chunks;
    // Colours go ahead of the pixels, so the palette is set before the image that uses it.
    if (!frames[f].colour_ranges.empty())
      chunks.push_back(EncodeColours(frames[f].palette, frames[f].colour_ranges));
    if (f == 0) {
      chunks.push_back(EncodeByteRun(frames[0].image));
    } else {
      for (auto& c : ChunksBetween(frames[f - 1].image, frames[f].image)) chunks.push_back(std::move(c));
    }
    // Index 30 is the 31st frame; the spare bytes appear only if it has more than one chunk.
    const auto record = FrameRecord(chunks, f == 30);
    out.insert(out.end(), record.begin(), record.end());
  }

  // Ring frame: from the last frame back to the first, palette included.
  std::vector<std::vector<uint8_t>> ring;
  // The whole palette is sent because later frames may have changed any part of it. The header's
  // frame count does not include this ring frame.
  ring.push_back(EncodeColours(frames[0].palette, {{0, 256}}));
  for (auto& c : ChunksBetween(frames.back().image, frames[0].image)) ring.push_back(std::move(c));
  const auto record = FrameRecord(ring, false);
  out.insert(out.end(), record.begin(), record.end());

  vk::Set32(out, 0, static_cast<uint32_t>(out.size()));
  return out;
}

}  // namespace fligen
