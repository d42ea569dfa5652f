// The full-size issue: a generated issue with the shape of issue 14 (262
// entries: 226 texts, 34 pictures, 2 animations; 2,694,195 bytes), used to
// run the reader and its tests and benchmarks at the real issue's scale.
// Texts are deterministic Hungarian-like prose with the magazine's markup;
// the reader's own screens reuse the demo issue's pictures and animations,
// and twelve article pictures are generated to bring the file to its size.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "issue_build.h"

namespace vk::fullissue {

// The figures the generated issue meets exactly.
struct Figures {
  static constexpr int kRows = 262;
  static constexpr int kTexts = 226;
  static constexpr int kPictures = 34;
  static constexpr int kAnimations = 2;
  static constexpr int64_t kDataBytes = 2'694'195;
  static constexpr int32_t kSearchBytes = 115;
  static constexpr int32_t kHelpBytes = 2404;
  static constexpr int kHelpPages = 4;
  static constexpr int32_t kMusicListBytes = 349;
  static constexpr int32_t kImpressumBytes = 324;
  static constexpr int32_t kBookmarkBytes = 3834;
  static constexpr int kSearchable = 223;
  static constexpr int64_t kSearchableBytes = 1'180'000;
  static constexpr int kSearchablePages = 1279;
  static constexpr int32_t kLargestText = 42'637;
  static constexpr int kMostPages = 67;
};

struct Options {
  // Where the reader's interface pictures (MENUKEP.PCX, GOMB1BE.PCX, ...)
  // and URHAJO1.FLI / URHAJO2.FLI are found, in order.
  std::vector<std::filesystem::path> asset_dirs;
  std::vector<std::filesystem::path> module_dirs;
  // Stand-ins for interface assets and modules that are not found.
  bool placeholders = false;
};

// Builds the entries (throws issuebuild::BuildError when the interface assets
// leave too little room for the generated pictures, or are missing).
issuebuild::Issue MakeFullIssue(const Options& options);

// A PCX of exactly total_bytes bytes (header, run-length rows, palette) in
// colours first..last; throws when the size cannot be reached for width x
// height.
std::string PictureOfSize(uint16_t width, uint16_t height, uint8_t first, uint8_t last, int64_t total_bytes,
                          uint64_t seed);

}  // namespace vk::fullissue
