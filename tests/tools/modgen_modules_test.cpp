// The issue's own modules as the composer writes them: deterministic, read
// by a second module library (libxmp) as well as ours, long enough, and
// never clipping when mixed.
#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifdef VK14_HAVE_LIBXMP
#include <xmp.h>
#endif

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Runs the composer into a fresh directory and hands back its path; the caller removes it. The tag
// keeps two runs within one process apart, the process id keeps parallel test processes apart. A
// failing tool is recorded by EXPECT and the path is still returned.
fs::path Compose(const std::string& tag) {
  const fs::path dir = fs::temp_directory_path() / ("vk14_modgen_" + tag + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string command = std::string("'") + VK14_MODGEN + "' '" + dir.string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  return dir;
}

struct Expected {
  const char* name;
  const char* xmp_type_start;  // libxmp's name of the format
  int channels;
  double min_seconds;
  size_t signature_at;
  const char* signature;
};

// In a MOD the mark follows 20 bytes of title, 31 sample headers of 30 bytes, 2 bytes and a
// 128-byte order table: 20 + 930 + 2 + 128 = 1080.
const Expected kModules[] = {
    {"VK#14_01.MOD", "Protracker", 4, 180.0, 1080, "M.K."},
    {"VK#14_02.MOD", "Protracker", 4, 180.0, 1080, "M.K."},
    {"VK#14_03.S3M", "Scream Tracker 3", 8, 180.0, 44, "SCRM"},
    {"VK#14_04.MOD", "Protracker", 4, 180.0, 1080, "M.K."},
};

// Composes the modules once for the suite; the tests only read the shared directory, so their
// order does not matter.
class ModgenModules : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { dir_ = new fs::path(Compose("a")); }
  static void TearDownTestSuite() {
    fs::remove_all(*dir_);
    delete dir_;
  }
  static fs::path* dir_;
};
fs::path* ModgenModules::dir_ = nullptr;

// Compares a second run with the shared one byte for byte, so a time stamp or an unseeded random
// number in the output would show here.
TEST_F(ModgenModules, OutputIsTheSameOnEveryRun) {
  const fs::path again = Compose("b");
  for (const Expected& m : kModules) EXPECT_EQ(ReadFile(*dir_ / m.name), ReadFile(again / m.name)) << m.name;
  fs::remove_all(again);
}

TEST_F(ModgenModules, SecondLibraryLoadsThem) {
#ifndef VK14_HAVE_LIBXMP
  GTEST_SKIP() << "libxmp not available";
#else
  for (const Expected& m : kModules) {
    SCOPED_TRACE(m.name);
    std::vector<uint8_t> bytes = ReadFile(*dir_ / m.name);
    ASSERT_EQ(std::memcmp(bytes.data() + m.signature_at, m.signature, 4), 0);
    xmp_context xmp = xmp_create_context();
    ASSERT_EQ(xmp_load_module_from_memory(xmp, bytes.data(), static_cast<long>(bytes.size())), 0);
    xmp_module_info info;
    xmp_get_module_info(xmp, &info);
    // A search from position 0 backwards can match only at the start, so this is a prefix test and
    // a longer type name still passes.
    EXPECT_EQ(std::string(info.mod->type).rfind(m.xmp_type_start, 0), 0u) << info.mod->type;
    EXPECT_EQ(info.mod->chn, m.channels);
    EXPECT_GE(info.mod->ins, 8);
    // Played through by libxmp too: it ends (no endless loop) and makes sound.
    ASSERT_EQ(xmp_start_player(xmp, 44100, 0), 0);
    xmp_frame_info frame;
    double peak = 0;
    int frames = 0;
    // At 125 BPM a libxmp frame lasts 20 ms, so 20000 frames are about 400 seconds. The loop
    // normally leaves earlier, when loop_count shows that the song has started over.
    while (xmp_play_frame(xmp) == 0 && frames++ < 20000) {
      xmp_get_frame_info(xmp, &frame);
      if (frame.loop_count > 0) break;
      const int16_t* s = static_cast<const int16_t*>(frame.buffer);
      // buffer_size counts bytes and the samples have 16 bits, hence the half.
      for (int i = 0; i < frame.buffer_size / 2; ++i)
        peak = std::max(peak, std::fabs(static_cast<double>(s[i])));
    }
    EXPECT_GT(peak, 3000.0);
    xmp_end_player(xmp);
    xmp_release_module(xmp);
    xmp_free_context(xmp);
  }
#endif
}

TEST_F(ModgenModules, LongEnoughAndNeverClipping) {
  for (const Expected& m : kModules) {
    SCOPED_TRACE(m.name);
    std::vector<uint8_t> bytes = ReadFile(*dir_ / m.name);
    openmpt_module* mod =
        openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent, nullptr,
                                           openmpt_error_func_ignore, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(mod, nullptr);
    EXPECT_GE(openmpt_module_get_duration_seconds(mod), m.min_seconds);
    // Without dither noise the peak and the limit count come from the mix itself.
    openmpt_module_ctl_set_integer(mod, "dither", 0);
    std::vector<int16_t> buffer(2 * 4096);
    double sum = 0;
    size_t count = 0;
    int peak = 0, at_limit = 0;
    // The call returns frames, not samples: n frames fill 2 * n entries of the buffer. It returns
    // 0 at the end of the song, which ends the loop.
    while (size_t n = openmpt_module_read_interleaved_stereo(mod, 44100, 4096, buffer.data())) {
      for (size_t i = 0; i < 2 * n; ++i) {
        const int v = buffer[i];
        peak = std::max(peak, std::abs(v));
        at_limit += (v >= 32767 || v <= -32768);
        sum += static_cast<double>(v) * v;
      }
      count += 2 * n;
    }
    openmpt_module_destroy(mod);
    // count holds the samples of both channels. If nothing was rendered, 0 / 0 gives NaN and the
    // comparison below fails.
    const double rms = std::sqrt(sum / static_cast<double>(count));
    EXPECT_EQ(at_limit, 0) << "samples at full scale";
    // Leaves about 0.2 dB below full scale, so a mix that only just fits is refused too.
    EXPECT_LT(peak, 32000);
    EXPECT_GT(peak, 12000) << "too quiet";
    EXPECT_GT(rms, 2000.0);
  }
}

}  // namespace
