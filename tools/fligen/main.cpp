// vk14_fligen OUTDIR [--png DIR]
//
// Writes URHAJO1.FLI and URHAJO2.FLI into OUTDIR. With --png, every frame is
// decoded again the way the reader plays it and saved as DIR/<name>_NNN.png,
// for looking at.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "format/fli_decode.h"
#include "format/png_write.h"
#include "fli_writer.h"
#include "format/issue_names.h"
#include "scene.h"

namespace {

// Rows are produced on demand: the callback turns each pixel index into its palette colour through
// frame.dac. It repeats the top two bits of a 6-bit component at the bottom, so 63 becomes 252 | 3
// = 255 and 0 stays 0.
bool WritePng(const std::string& path, const vk::FrameSink& frame) {
  return vk::WritePngFile(path, vk::kFliWidth, vk::kFliHeight, vk::PngPixels::kRgb,
                               [&frame](int y, uint8_t* row) {
                                 for (int x = 0; x < vk::kFliWidth; ++x) {
                                   const auto& c = frame.dac[frame.pixels[y * vk::kFliWidth + x]];
                                   for (int k = 0; k < 3; ++k)
                                     row[x * 3 + k] = static_cast<uint8_t>(c[k] << 2 | c[k] >> 4);
                                 }
                               });
}

// Plays the file as the reader does and writes every frame as a picture.
bool DumpFrames(const std::vector<uint8_t>& fli, const std::string& dir, const std::string& stem) {
  const std::span<const uint8_t> all(fli);
  const uint16_t frames = vk::FliWord(all, 6);
  size_t at = vk::kFliHeaderBytes;
  // One sink serves all frames, because a delta frame changes only some lines and needs the
  // picture and palette left by the frames before it.
  vk::FrameSink sink;
  for (uint32_t f = 0; f < frames; ++f) {
    // The size includes the frame's own 16-byte header, hence size - 16 for the chunk data and a
    // plain += size to reach the next frame.
    const uint32_t size = vk::FliDword(all, at);
    const uint16_t chunks = vk::FliWord(all, at + 6);
    vk::DecodeFrame(all.subspan(at + 16, size - 16), chunks, f, sink);
    at += size;
    char name[32];
    std::snprintf(name, sizeof name, "_%03u.png", f);
    if (!WritePng(dir + "/" + stem + name, sink)) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Two forms are accepted: one argument, or three with --png in the middle. Bad usage returns 2,
  // a failed write returns 1.
  if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--png")) {
    std::fprintf(stderr, "usage: vk14_fligen OUTDIR [--png DIR]\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code ec;
  // The error code is not examined here; a folder that could not be made shows up as a failed file
  // write below.
  std::filesystem::create_directories(out, ec);

  struct Job {
    const char* name;
    std::vector<fligen::FrameSpec> (*frames)();
  };
  const Job jobs[] = {{vk::kOpeningAnimation, fligen::ArrivalFrames},
                      {vk::kClosingAnimation, fligen::DepartureFrames}};
  for (const Job& job : jobs) {
    const std::vector<uint8_t> fli = fligen::EncodeFli(job.frames(), 5);
    std::ofstream file(out / job.name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(fli.data()), static_cast<std::streamsize>(fli.size()));
    if (!file) {
      std::fprintf(stderr, "vk14_fligen: cannot write %s\n", (out / job.name).c_str());
      return 1;
    }
    if (argc == 4) {
      std::filesystem::create_directories(argv[3], ec);
      // Seven characters drop the extension: URHAJO1.FLI gives URHAJO1, and frame 5 becomes
      // URHAJO1_005.png.
      const std::string stem = std::string(job.name).substr(0, 7);
      if (!DumpFrames(fli, argv[3], stem)) {
        std::fprintf(stderr, "vk14_fligen: cannot write the frame pictures\n");
        return 1;
      }
    }
  }
  return 0;
}
