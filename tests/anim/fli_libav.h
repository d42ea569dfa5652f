// libavcodec's FLIC decoder as a reference for our FLI decoding: frame
// records in, 8-bit indices and the palette out.
#pragma once

#ifdef VK14_HAVE_LIBAV
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/mem.h>
}

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace flitest {

class LibavFlic {
 public:
  // header: the file's 128 bytes.
  explicit LibavFlic(std::span<const uint8_t> header) {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_FLIC);
    ctx_ = avcodec_alloc_context3(codec);
    ctx_->width = header[8] | header[9] << 8;
    ctx_->height = header[10] | header[11] << 8;
    ctx_->extradata = static_cast<uint8_t*>(av_mallocz(header.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    std::memcpy(ctx_->extradata, header.data(), header.size());
    ctx_->extradata_size = static_cast<int>(header.size());
    ok_ = avcodec_open2(ctx_, codec, nullptr) == 0;
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
  }
  ~LibavFlic() {
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    avcodec_free_context(&ctx_);
  }
  LibavFlic(const LibavFlic&) = delete;
  LibavFlic& operator=(const LibavFlic&) = delete;

  bool ok() const { return ok_; }

  // Decodes one frame record (with its 16-byte header). False when the
  // decoder gives no picture for it.
  bool Decode(std::span<const uint8_t> record) {
    if (av_new_packet(packet_, static_cast<int>(record.size())) < 0) return false;
    std::memcpy(packet_->data, record.data(), record.size());
    const int sent = avcodec_send_packet(ctx_, packet_);
    av_packet_unref(packet_);
    if (sent < 0) return false;
    return avcodec_receive_frame(ctx_, frame_) == 0;
  }
  // Of the last decoded picture.
  void Pixels(std::vector<uint8_t>& out) const {
    out.resize(static_cast<size_t>(ctx_->width) * ctx_->height);
    for (int y = 0; y < ctx_->height; ++y)
      std::memcpy(&out[static_cast<size_t>(y) * ctx_->width], frame_->data[0] + y * frame_->linesize[0],
                  static_cast<size_t>(ctx_->width));
  }
  uint32_t Colour(int i) const {  // 0xRRGGBB
    uint32_t v;
    std::memcpy(&v, frame_->data[1] + 4 * i, 4);
    return v & 0xFFFFFF;
  }

 private:
  AVCodecContext* ctx_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  bool ok_ = false;
};

}  // namespace flitest
#endif
