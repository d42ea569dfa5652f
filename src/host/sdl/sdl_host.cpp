#include "host/sdl/sdl_host.h"

#include <algorithm>

#include "host/keys.h"
#include "host/sdl/sdl_audio_outputs.h"
#include "host/signals.h"
#include "format/codepage.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/vga.h"

namespace host {

namespace {

struct KeyMap {
  SDL_Keycode sym;
  uint8_t scan;
  uint8_t ascii;
};

// Keys that give no text: their BIOS codes as a PC keyboard delivers them.
constexpr KeyMap kKeys[] = {
    {SDLK_RETURN, 0x1C, 13}, {SDLK_KP_ENTER, 0x1C, 13}, {SDLK_ESCAPE, 0x01, 27},  {SDLK_BACKSPACE, 0x0E, 8},
    {SDLK_TAB, 0x0F, 9},     {SDLK_F1, 0x3B, 0},        {SDLK_F2, 0x3C, 0},       {SDLK_F3, 0x3D, 0},
    {SDLK_F4, 0x3E, 0},      {SDLK_F5, 0x3F, 0},        {SDLK_F6, 0x40, 0},       {SDLK_F7, 0x41, 0},
    {SDLK_F8, 0x42, 0},      {SDLK_F9, 0x43, 0},        {SDLK_F10, 0x44, 0},      {SDLK_HOME, 0x47, 0},
    {SDLK_UP, 0x48, 0},      {SDLK_PAGEUP, 0x49, 0},    {SDLK_LEFT, 0x4B, 0},     {SDLK_RIGHT, 0x4D, 0},
    {SDLK_END, 0x4F, 0},     {SDLK_DOWN, 0x50, 0},      {SDLK_PAGEDOWN, 0x51, 0}, {SDLK_INSERT, 0x52, 0},
    {SDLK_DELETE, 0x53, 0},
};

}  // namespace

SdlHost::SdlHost(SdlOptions options) : options_(std::move(options)) {}

SdlHost::~SdlHost() {
  CloseAudio();
  if (record_ != nullptr) std::fclose(record_);
  if (upscaled_ != nullptr) SDL_DestroyTexture(upscaled_);
  if (source_ != nullptr) SDL_DestroyTexture(source_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_Quit();
}

bool SdlHost::Start() {
  counter_hz_ = SDL_GetPerformanceFrequency();
  start_counter_ = SDL_GetPerformanceCounter();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "vk14: no display: %s\n", SDL_GetError());
    return false;
  }
  int width = 640, height = 480;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w >= 1280 + 40 && usable.h >= 960 + 80) {
    width = 1280;
    height = 960;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ =
      SDL_CreateWindow("VORNIKAL #14", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (window_ == nullptr) {
    std::fprintf(stderr, "vk14: cannot open a window: %s\n", SDL_GetError());
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 320, 240);
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) {
    std::fprintf(stderr, "vk14: cannot draw into the window: %s\n", SDL_GetError());
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 && mode.refresh_rate > 0) {
    refresh_us_ = 1000000u / static_cast<uint64_t>(mode.refresh_rate);
  }
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  if (!options_.record_path.empty()) {
    record_ = std::fopen(options_.record_path.c_str(), "w");
    if (record_ == nullptr)
      std::fprintf(stderr, "vk14: cannot write %s\n", options_.record_path.c_str());
    else
      std::fprintf(record_, "# vk14 session recorded for --play\n");
  }
  return true;
}

uint64_t SdlHost::NowUs() {
  const uint64_t ticks = SDL_GetPerformanceCounter() - start_counter_;
  return ticks / counter_hz_ * 1000000 + (ticks % counter_hz_) * 1000000 / counter_hz_;
}

void SdlHost::SleepUntilUs(uint64_t t_us) {
  for (;;) {
    const uint64_t now = NowUs();
    if (now >= t_us) return;
    const uint64_t remaining = t_us - now;
    if (remaining > 1500) {
      SDL_Delay(static_cast<Uint32>((remaining - 1000) / 1000));
    } else {
      SDL_Delay(0);
    }
  }
}

void SdlHost::Pump() {
  if (QuitSignalled()) pc::RequestQuit();
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  const uint64_t serial = pc::Vga().change_serial;
  if (serial == presented_serial_ && !force_present_) return;
  if ((SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0) return;
  const uint64_t now = NowUs();
  if (!force_present_ && now - last_present_us_ < refresh_us_) return;
  presented_serial_ = serial;
  force_present_ = false;
  last_present_us_ = now;
  Present();
}

void SdlHost::Idle(PollKind) {
  // Sleep until the next event; with a frame still to present, only until
  // the refresh allows it.
  int timeout_ms = 8;
  if (pc::Vga().change_serial != presented_serial_ || force_present_) {
    const uint64_t due = last_present_us_ + refresh_us_;
    const uint64_t now = NowUs();
    timeout_ms = due > now ? static_cast<int>(std::min<uint64_t>(8, (due - now) / 1000 + 1)) : 0;
  }
  if (timeout_ms > 0) SDL_WaitEventTimeout(nullptr, timeout_ms);
}

void SdlHost::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: pc::RequestQuit(); break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) pc::RequestQuit();
      force_present_ = true;
      break;
    case SDL_KEYDOWN: HandleKey(event.key); break;
    case SDL_TEXTINPUT: HandleText(event.text.text); break;
    case SDL_MOUSEMOTION: {
      int x = 0, y = 0;
      MouseToScreen(event.motion.x, event.motion.y, x, y);
      if (record_ != nullptr && NowUs() - last_record_us_ > 15000)
        Record("move " + std::to_string(x) + " " + std::to_string(y));
      pc::HostMouseMove(x, y);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int button = event.button.button == SDL_BUTTON_LEFT    ? 0
                         : event.button.button == SDL_BUTTON_RIGHT ? 1
                                                                   : -1;
      if (button < 0) break;
      int x = 0, y = 0;
      MouseToScreen(event.button.x, event.button.y, x, y);
      pc::HostMouseMove(x, y);
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      Record("move " + std::to_string(x) + " " + std::to_string(y));
      Record(std::string(down ? "down " : "up ") + (button == 0 ? "left" : "right"));
      pc::HostMouseButton(button, down);
      break;
    }
    default: break;
  }
}

void SdlHost::HandleKey(const SDL_KeyboardEvent& key) {
  const SDL_Keycode sym = key.keysym.sym;
  const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
  if (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)) {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    force_present_ = true;
    return;
  }
  std::optional<pc::BiosKey> bios;
  if (alt && sym >= SDLK_0 && sym <= SDLK_9) {
    bios = pc::BiosKey{static_cast<uint8_t>(sym == SDLK_0 ? 0x81 : 0x78 + (sym - SDLK_1)), 0};
  } else if (alt && sym == SDLK_q) {
    bios = pc::BiosKey{0x10, 0};
  } else {
    for (const KeyMap& map : kKeys) {
      if (map.sym == sym) bios = pc::BiosKey{map.scan, map.ascii};
    }
  }
  if (!bios) return;
  Record("key " + NameOfKey(*bios));
  pc::PushKey(*bios);
}

void SdlHost::HandleText(const char* utf8) {
  if ((SDL_GetModState() & (KMOD_ALT | KMOD_CTRL)) != 0) return;
  const std::string text(utf8);
  size_t pos = 0;
  while (pos < text.size()) {
    const char32_t c = pc::DecodeUtf8(text, pos);
    auto byte = pc::MagazineFromUnicode(c);
    if (!byte || *byte < 0x20) continue;
    const pc::BiosKey key{0, *byte};
    Record("key " + NameOfKey(key));
    pc::PushKey(key);
  }
}

void SdlHost::MouseToScreen(int window_x, int window_y, int& x, int& y) {
  int window_w = 1, window_h = 1, drawable_w = 1, drawable_h = 1;
  SDL_GetWindowSize(window_, &window_w, &window_h);
  SDL_GetRendererOutputSize(renderer_, &drawable_w, &drawable_h);
  const double px = static_cast<double>(window_x) * drawable_w / std::max(1, window_w);
  const double py = static_cast<double>(window_y) * drawable_h / std::max(1, window_h);
  x = static_cast<int>((px - dest_.x) * 640.0 / std::max(1, dest_.w));
  y = static_cast<int>((py - dest_.y) * 480.0 / std::max(1, dest_.h));
  x = std::clamp(x, 0, 639);
  y = std::clamp(y, 0, 479);
}

void SdlHost::Present() {
  RenderFrame(frame_);
  if (source_ == nullptr || source_w_ != frame_.width || source_h_ != frame_.height) {
    if (source_ != nullptr) SDL_DestroyTexture(source_);
    source_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, frame_.width,
                                frame_.height);
    SDL_SetTextureScaleMode(source_, SDL_ScaleModeNearest);
    source_w_ = frame_.width;
    source_h_ = frame_.height;
  }
  SDL_UpdateTexture(source_, nullptr, frame_.pixels.data(), frame_.width * 4);

  // The screen is always shown at 4:3: an integer multiple of 640x480 when
  // it fits, else the largest 4:3 box.
  int out_w = 640, out_h = 480;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  const int scale = std::min(out_w / 640, out_h / 480);
  if (scale >= 1) {
    dest_.w = 640 * scale;
    dest_.h = 480 * scale;
  } else {
    dest_.w = std::min(out_w, out_h * 4 / 3);
    dest_.h = dest_.w * 3 / 4;
  }
  dest_.x = (out_w - dest_.w) / 2;
  dest_.y = (out_h - dest_.h) / 2;

  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const bool exact = dest_.w % source_w_ == 0 && dest_.h % source_h_ == 0;
  if (exact || !SDL_RenderTargetSupported(renderer_)) {
    SDL_RenderCopy(renderer_, source_, nullptr, &dest_);
  } else {
    // Two stages: an exact nearest-neighbour upscale, then a smooth fit.
    const int kx = (dest_.w + source_w_ - 1) / source_w_;
    const int ky = (dest_.h + source_h_ - 1) / source_h_;
    if (upscaled_ == nullptr || upscaled_w_ != source_w_ * kx || upscaled_h_ != source_h_ * ky) {
      if (upscaled_ != nullptr) SDL_DestroyTexture(upscaled_);
      upscaled_w_ = source_w_ * kx;
      upscaled_h_ = source_h_ * ky;
      upscaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, upscaled_w_,
                                    upscaled_h_);
      SDL_SetTextureScaleMode(upscaled_, SDL_ScaleModeLinear);
    }
    SDL_SetRenderTarget(renderer_, upscaled_);
    SDL_RenderCopy(renderer_, source_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, upscaled_, nullptr, &dest_);
  }
  SDL_RenderPresent(renderer_);
}

void SdlHost::Record(const std::string& line) {
  if (record_ == nullptr) return;
  const uint64_t now = NowUs();
  const uint64_t gap_ms = (now - last_record_us_) / 1000;
  if (last_record_us_ != 0 && gap_ms > 0)
    std::fprintf(record_, "wait %llu\n", static_cast<unsigned long long>(gap_ms));
  std::fprintf(record_, "%s\n", line.c_str());
  std::fflush(record_);
  last_record_us_ = now;
}

std::vector<std::string> SdlHost::AudioOutputs() { return SdlAudioOutputs(); }

bool SdlHost::OpenAudio(pc::AudioSpec& audio_format, pc::AudioCallback callback, void* user) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = audio_format.rate_hz;
  want.format = AUDIO_S16SYS;
  want.channels = static_cast<Uint8>(audio_format.channels);
  want.samples = static_cast<Uint16>(audio_format.buffer_frames);
  want.callback = &SdlHost::AudioTrampoline;
  want.userdata = this;
  SDL_AudioSpec have{};
  audio_callback_ = callback;
  audio_user_ = user;
  // 0 is the system's default output (followed when it changes); another
  // number is a named output of the list the set-up dialog showed.
  const std::string name = SdlAudioOutputName(audio_format.output);
  audio_device_ = SDL_OpenAudioDevice(name.empty() ? nullptr : name.c_str(), 0, &want, &have,
                                      SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (audio_device_ == 0) {
    audio_callback_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  audio_channels_ = have.channels;
  audio_format.rate_hz = have.freq;
  audio_format.channels = have.channels;
  audio_format.buffer_frames = have.samples;
  return true;
}

void SdlHost::AudioTrampoline(void* user, Uint8* stream, int length) {
  auto* self = static_cast<SdlHost*>(user);
  const int frames = length / (2 * self->audio_channels_);
  std::fill(stream, stream + length, 0);
  if (self->audio_callback_ != nullptr) {
    self->audio_callback_(self->audio_user_, reinterpret_cast<int16_t*>(stream), frames);
  }
}

void SdlHost::LockAudio() {
  if (audio_device_ != 0) SDL_LockAudioDevice(audio_device_);
}
void SdlHost::UnlockAudio() {
  if (audio_device_ != 0) SDL_UnlockAudioDevice(audio_device_);
}
void SdlHost::PauseAudio(bool paused) {
  if (audio_device_ != 0) SDL_PauseAudioDevice(audio_device_, paused ? 1 : 0);
}
void SdlHost::CloseAudio() {
  if (audio_device_ == 0) return;
  SDL_CloseAudioDevice(audio_device_);
  audio_device_ = 0;
  audio_callback_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace host
