// FLI files made by others, and the issue's own two animations, against
// libavcodec's FLIC decoder; and every corpus file through the player.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "anim/fli.h"
#include "format/fli_decode.h"
#include "anim/fli_libav.h"
#include "support/rig.h"
#include "platform/dos.h"
#include "session/settings.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// A file that cannot be opened gives an empty vector, not an error, so callers notice it only
// through their own checks of size or content.
Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

fs::path CorpusDir() { return fs::path(VK14_CORPUS_DIR) / "fli"; }

// Does not descend into subdirectories. With the error_code overload a missing directory yields an
// empty list instead of an exception, which the corpus tests turn into a skip. Directory order is
// unspecified, so the sort keeps runs repeatable.
std::vector<fs::path> FilesIn(const fs::path& dir) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file()) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

// The frame records of a file, walked by their size fields.
std::vector<std::span<const uint8_t>> FrameRecords(const Bytes& file) {
  // The spans point into file, which must outlive them.
  std::vector<std::span<const uint8_t>> out;
  size_t at = vk::kFliHeaderBytes;
  while (file.size() >= at + 16) {
    const uint32_t size = vk::FliDword(file, at);
    // A size below the 16-byte header could leave the walk stuck, as 0 would never advance it. The
    // loop condition keeps at within the file, so the subtraction cannot wrap. A bad record ends
    // the list, and the ones before it stay.
    if (size < 16 || size > file.size() - at) break;
    out.push_back(std::span<const uint8_t>(file).subspan(at, size));
    at += size;
  }
  return out;
}

// Widens six-bit DAC values to eight bits by repeating the top two bits at the bottom: 63 becomes
// 252 | 3 = 255, and 33 becomes 132 | 2 = 134.
uint32_t Rgb(const std::array<uint8_t, 3>& c) {
  auto e = [](uint8_t v) { return static_cast<uint32_t>((v << 2) | (v >> 4)); };
  return e(c[0]) << 16 | e(c[1]) << 8 | e(c[2]);
}

#ifdef VK14_HAVE_LIBAV
// Decodes every frame record with libavcodec and with ours; by_size picks
// the walk by size fields, else the player's walk with its frame numbers.
void ExpectSameAsLibav(const Bytes& file, bool by_size) {
  flitest::LibavFlic libav(std::span<const uint8_t>(file).first(vk::kFliHeaderBytes));
  ASSERT_TRUE(libav.ok());
  const auto records = FrameRecords(file);
  // More records than the header counts are allowed, because a ring frame may follow the last one;
  // the loop below compares that one too.
  ASSERT_GE(records.size(), vk::FliWord(file, 6));
  // Kept across the loop: a delta frame changes only some pixels, so each frame builds on the
  // picture and colours left by the one before.
  vk::FrameSink ours;
  std::vector<uint8_t> theirs;
  for (size_t f = 0; f < records.size(); ++f) {
    const auto chunks = records[f].subspan(16);
    const uint16_t count = vk::FliWord(records[f], 6);
    // Only the player's walk takes the frame number, which it needs for the spare bytes of frame
    // 30.
    if (by_size)
      vk::DecodeFrameBySize(chunks, count, ours);
    else
      vk::DecodeFrame(chunks, count, static_cast<uint32_t>(f), ours);
    ASSERT_TRUE(libav.Decode(records[f])) << "libavcodec gave no frame " << f;
    libav.Pixels(theirs);
    ASSERT_EQ(theirs.size(), ours.pixels.size());
    size_t differ = 0, first = 0;
    for (size_t i = 0; i < theirs.size(); ++i)
      if (theirs[i] != ours.pixels[i] && differ++ == 0) first = i;
    ASSERT_EQ(differ, 0u) << "frame " << f << ": " << differ << " pixels differ, first at x " << first % 320
                          << " y " << first / 320;
    for (int i = 0; i < 256; ++i)
      ASSERT_EQ(Rgb(ours.dac[i]), libav.Colour(i)) << "frame " << f << " colour " << i;
  }
}

TEST(FliCorpus, SizeWalkDecodesLikeLibavcodec) {
  const auto files = FilesIn(CorpusDir());
  if (files.empty()) GTEST_SKIP() << "no corpus at " << CorpusDir();
  for (const auto& path : files) {
    SCOPED_TRACE(path.filename().string());
    const Bytes file = ReadFile(path);
    ASSERT_EQ(vk::FliWord(file, 4), vk::kFliMagic);
    // A failed assertion in the helper leaves only the helper, so the remaining files are still
    // compared.
    ExpectSameAsLibav(file, true);
  }
}
#endif

// The issue's animations, made afresh by the tool.
class FliIssue : public ::testing::Test {
 protected:
  // Runs the tool once for the whole suite. The process id keeps parallel runs in separate
  // directories, and creating the directory is left to the tool.
  static void SetUpTestSuite() {
    dir_ = new fs::path(fs::temp_directory_path() / ("vk14_fligen_" + std::to_string(::getpid())));
    const std::string cmd = std::string(VK14_FLIGEN) + " '" + dir_->string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(*dir_, ec);
    delete dir_;
  }
  static Bytes File(const char* name) { return ReadFile(*dir_ / name); }
  static fs::path* dir_;
};
fs::path* FliIssue::dir_ = nullptr;

TEST_F(FliIssue, AnimationsHaveTheIssuesShape) {
  for (const char* name : {"URHAJO1.FLI", "URHAJO2.FLI"}) {
    SCOPED_TRACE(name);
    const Bytes file = File(name);
    ASSERT_GE(file.size(), 128u);
    EXPECT_EQ(vk::FliWord(file, 4), vk::kFliMagic);
    EXPECT_EQ(vk::FliWord(file, 8), 320);
    EXPECT_EQ(vk::FliWord(file, 10), 200);
    const uint16_t frames = vk::FliWord(file, 6);
    EXPECT_GE(frames, 60);
    // The player waits `speed` retraces after every frame, at 60 Hz in the
    // 640x480 mode of the frame picture: each one runs ten seconds or more.
    EXPECT_GE(frames * vk::FliWord(file, 16), 10 * 60) << "frames " << frames;
    const auto records = FrameRecords(file);
    ASSERT_EQ(records.size(), frames + 1u) << "frames and the ring frame";
    std::set<uint8_t> first_types, later_types;
    for (size_t f = 0; f < frames; ++f) {
      EXPECT_LE(records[f].size() - 16, 65520u) << "frame " << f;
      size_t at = 16;
      for (uint16_t c = 0; c < vk::FliWord(records[f], 6); ++c) {
        (f == 0 ? first_types : later_types).insert(records[f][at + 4]);
        at += vk::FliDword(records[f], at);
      }
    }
    EXPECT_TRUE(first_types.count(11) && (first_types.count(15) || first_types.count(16)));
    EXPECT_TRUE(later_types.count(11) && later_types.count(12) && later_types.count(13));
    EXPECT_GE(vk::FliWord(records[30], 6), 2) << "frame 30 should show its spare byte rule";
  }
  EXPECT_EQ(File("URHAJO1.FLI"), [] {
    const fs::path again = *dir_ / "again";
    EXPECT_EQ(std::system((std::string(VK14_FLIGEN) + " '" + again.string() + "'").c_str()), 0);
    return ReadFile(again / "URHAJO1.FLI");
  }()) << "the tool must be deterministic";
}

#ifdef VK14_HAVE_LIBAV
// Played by our walk (frame 30 included) they look as any FLI reader shows
// them.
TEST_F(FliIssue, PlayerWalkDecodesLikeLibavcodec) {
  for (const char* name : {"URHAJO1.FLI", "URHAJO2.FLI"}) {
    SCOPED_TRACE(name);
    ExpectSameAsLibav(File(name), false);
  }
}
#endif

// Whatever their padding or damage, the corpus files play safely: an FLC
// plays nothing, the rest run to their end or stop.
TEST(FliCorpus, EveryFilePlaysSafelyInThePlayer) {
  const fs::path root = CorpusDir();
  std::vector<fs::path> files = FilesIn(root);
  for (const char* sub : {"flc", "malformed"})
    for (const auto& f : FilesIn(root / sub)) files.push_back(f);
  if (files.empty()) GTEST_SKIP() << "no corpus at " << root;
  for (const auto& path : files) {
    SCOPED_TRACE(path.filename().string());
    Bytes file = ReadFile(path);
    // Worked out before the file is moved into the rig. The size check comes first because the
    // magic occupies bytes 4 and 5.
    const bool flc = file.size() >= 6 && vk::FliWord(file, 4) != vk::kFliMagic;
    vktest::Rig rig(vktest::Unframed());
    // Neither 0 (interrupted) nor 1 (complete), so a value left untouched can be told from both.
    vk::Settings().Record.AnimationCompleted = 0xA5;
    rig.Add("ANIM.FLI", std::move(file));
    rig.Bind();
    // Taken after Bind, so that only memory the player itself fails to return shows up as a
    // difference.
    const uint32_t free_before = pc::DosLargestFreeBlock();
    vk::PlayAnimation("ANIM.FLI");
    EXPECT_EQ(pc::DosLargestFreeBlock(), free_before);
    if (flc)
      EXPECT_EQ(vk::Settings().Record.AnimationCompleted, 0xA5);
    else
      EXPECT_LE(vk::Settings().Record.AnimationCompleted, 1);
  }
}

}  // namespace
