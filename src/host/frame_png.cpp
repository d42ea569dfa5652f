#include "host/frame_png.h"

#include "format/png_write.h"
#include "host/host_file.h"

namespace host {

namespace {

void FrameRow(const Frame& frame, int y, uint8_t* row) {
  const uint32_t* pixels = frame.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(frame.width);
  for (int x = 0; x < frame.width; ++x) {
    row[x * 3 + 0] = static_cast<uint8_t>(pixels[x] >> 16);
    row[x * 3 + 1] = static_cast<uint8_t>(pixels[x] >> 8);
    row[x * 3 + 2] = static_cast<uint8_t>(pixels[x]);
  }
}

}  // namespace

bool WriteFramePng(std::FILE* file, const Frame& frame) {
  return vk::WritePng(file, frame.width, frame.height, vk::PngPixels::kRgb,
                           [&frame](int y, uint8_t* row) { FrameRow(frame, y, row); });
}

// Never through a link, and under its name only when whole: the picture
// goes to a temporary file (the writer closes its stream), which takes the
// name once it is complete.
bool WriteFramePng(const std::string& path, const Frame& frame) {
  HostFile file;
  if (!file.Open(path)) return false;
  if (!WriteFramePng(file.Take(), frame)) return false;
  return file.Finish();
}

}  // namespace host
