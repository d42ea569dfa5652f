// Picture decoding into the screen against libavcodec's PCX decoder and a
// plain run-length decode of the same file, and a full page of text.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "support/rig.h"
#include "format/pcx_codec.h"
#include "graphics/pcx.h"
#include "graphics/text.h"

#ifdef VK14_HAVE_LIBAV
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
}
#endif

namespace {

// A 640x480 picture: the corpus's ImageMagick logo when the corpus folder
// (VK14_CORPUS_DIR) holds it, else bands and noise of our own; the run
// says which.
std::vector<uint8_t> MakeScreenPicture() {
#ifdef VK14_CORPUS_DIR
  const std::filesystem::path corpus =
      std::filesystem::path(VK14_CORPUS_DIR) / "pcx" / "generated" / "im_logo_640x480.pcx";
  if (std::filesystem::exists(corpus)) {
    std::fprintf(stderr, "PCX benchmarks: the corpus picture %s\n", corpus.string().c_str());
    std::ifstream in(corpus, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
  }
#endif
  std::fprintf(stderr, "PCX benchmarks: a generated picture (no corpus folder in VK14_CORPUS_DIR)\n");
  vk::IndexedImage image = vk::MakeImage(640, 480);
  uint32_t seed = 1;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      seed = seed * 1103515245u + 12345u;
      image.at(x, y) = static_cast<uint8_t>((x / 40 + y / 30) * 9 + ((seed >> 28) == 0 ? seed >> 20 : 0));
    }
  return vk::EncodePcx(image);
}

const std::vector<uint8_t>& ScreenPicture() {
  static const std::vector<uint8_t> picture = MakeScreenPicture();
  return picture;
}

void BM_ShowScreenPicture(benchmark::State& state) {
  vktest::Rig rig("wait 100000000\n");
  const std::vector<uint8_t> bytes = ScreenPicture();
  rig.Add("SCREEN.PCX", bytes);
  rig.Bind();
  for (auto _ : state) {
    vk::ShowScreenPicture("SCREEN.PCX");
    benchmark::DoNotOptimize(pc::Vga().memory[640 * 479]);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ShowScreenPicture)->Unit(benchmark::kMillisecond);

#ifdef VK14_HAVE_LIBAV
void BM_LibavPcx(benchmark::State& state) {
  const std::vector<uint8_t> bytes = ScreenPicture();
  av_log_set_level(AV_LOG_QUIET);
  const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_PCX);
  if (codec == nullptr) {
    state.SkipWithError("no PCX decoder in libavcodec");
    return;
  }
  AVCodecContext* ctx = avcodec_alloc_context3(codec);
  avcodec_open2(ctx, codec, nullptr);
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  for (auto _ : state) {
    av_new_packet(packet, static_cast<int>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), packet->data);
    if (avcodec_send_packet(ctx, packet) < 0 || avcodec_receive_frame(ctx, frame) < 0) {
      state.SkipWithError("libavcodec refused the picture");
      break;
    }
    benchmark::DoNotOptimize(frame->data[0][0]);
    av_frame_unref(frame);
    av_packet_unref(packet);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&ctx);
}
BENCHMARK(BM_LibavPcx)->Unit(benchmark::kMillisecond);
#endif

// The plain limit: the same file's run-length stream decoded in memory into
// a linear 640x480 buffer (runs by memset), nothing else.
void BM_PlainRleDecode(benchmark::State& state) {
  const std::vector<uint8_t> bytes = ScreenPicture();
  std::vector<uint8_t> screen(640 * 480 + 64);
  const size_t stream_end = bytes.size() - 768;
  for (auto _ : state) {
    size_t out = 0;
    for (size_t i = 128; i < stream_end && out < 640 * 480;) {
      const uint8_t b = bytes[i++];
      if (b > 0xC0) {
        const size_t run = b - 0xC0u;
        std::memset(screen.data() + out, i < stream_end ? bytes[i] : 0, run);
        ++i;
        out += run;
      } else {
        screen[out++] = b;
      }
    }
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_PlainRleDecode)->Unit(benchmark::kMillisecond);

// A viewer page: 18 rows of 80 characters.
void BM_DrawTextPage(benchmark::State& state) {
  vktest::Rig rig("wait 100000000\n");
  std::string row;
  for (int i = 0; i < 80; ++i) row.push_back(static_cast<char>(0x41 + i % 58));
  for (auto _ : state) {
    for (int r = 0; r < 18; ++r) vk::DrawText(12, static_cast<uint16_t>(116 + 16 * r), 100, 0, row);
    benchmark::DoNotOptimize(pc::Vga().memory[116 * 640 + 12]);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 18 * 80);
}
BENCHMARK(BM_DrawTextPage)->Unit(benchmark::kMicrosecond);

}  // namespace
