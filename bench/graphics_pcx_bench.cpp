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

// A 640x480 picture: the corpus's ImageMagick logo when it is there, else
// bands and noise of our own (then every figure says so in its label).
struct Picture {
  std::vector<uint8_t> bytes;
  bool generated = false;
};

const Picture& ScreenPicture() {
  static const Picture picture = [] {
    Picture p;
#ifdef VK14_CORPUS_DIR
    const std::filesystem::path corpus =
        std::filesystem::path(VK14_CORPUS_DIR) / "pcx" / "generated" / "im_logo_640x480.pcx";
    if (std::filesystem::exists(corpus)) {
      std::ifstream in(corpus, std::ios::binary);
      p.bytes.assign(std::istreambuf_iterator<char>(in), {});
      return p;
    }
#endif
    vk::IndexedImage image = vk::MakeImage(640, 480);
    uint32_t seed = 1;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        seed = seed * 1103515245u + 12345u;
        image.at(x, y) = static_cast<uint8_t>((x / 40 + y / 30) * 9 + ((seed >> 28) == 0 ? seed >> 20 : 0));
      }
    p.bytes = vk::EncodePcx(image);
    p.generated = true;
    return p;
  }();
  return picture;
}

void SayWhichPicture(benchmark::State& state) {
  if (ScreenPicture().generated) state.SetLabel("generated picture (corpus absent)");
}

void BM_ShowScreenPicture(benchmark::State& state) {
  vktest::Rig rig("wait 100000000\n");
  const std::vector<uint8_t>& bytes = ScreenPicture().bytes;
  SayWhichPicture(state);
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
  const std::vector<uint8_t>& bytes = ScreenPicture().bytes;
  SayWhichPicture(state);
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
// a linear 640x480 screen, every run as two 32-byte stores of its colour
// (the screen has room behind its end for the last run's overshoot),
// every single pixel as one byte; nothing else.
void BM_PlainRleDecode(benchmark::State& state) {
  using Wide = uint8_t __attribute__((vector_size(32)));
  const std::vector<uint8_t>& bytes = ScreenPicture().bytes;
  SayWhichPicture(state);
  std::vector<uint8_t> screen(640 * 480 + 64);
  const size_t stream_end = bytes.size() - 768;
  for (auto _ : state) {
    uint8_t* out = screen.data();
    uint8_t* const end = out + 640 * 480;
    const uint8_t* in = bytes.data() + 128;
    const uint8_t* const in_end = bytes.data() + stream_end;
    while (in < in_end && out < end) {
      const uint8_t b = *in++;
      if (b > 0xC0) {
        const uint8_t colour = in < in_end ? *in : 0;
        ++in;
        Wide fill;
        for (int i = 0; i < 32; ++i) fill[i] = colour;
        std::memcpy(out, &fill, 32);
        std::memcpy(out + 32, &fill, 32);
        out += b - 0xC0u;
      } else {
        *out++ = b;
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
  // The characters go from 0x41 to 0x7A and start over at column 58.
  for (int i = 0; i < 80; ++i) row.push_back(static_cast<char>(0x41 + i % 58));
  for (auto _ : state) {
    // Rows are 16 lines apart, from 116 down to 388.
    for (int r = 0; r < 18; ++r) vk::DrawText(12, static_cast<uint16_t>(116 + 16 * r), 100, 0, row);
    benchmark::DoNotOptimize(pc::Vga().memory[116 * 640 + 12]);
  }
  // Items are characters, 1440 a page.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 18 * 80);
}
BENCHMARK(BM_DrawTextPage)->Unit(benchmark::kMicrosecond);

}  // namespace
