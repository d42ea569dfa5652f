#include "host/web/web_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <string>

#include "format/codepage.h"
#include "host/keys.h"
#include "host/viewport.h"
#include "host/web/web_text.h"
#include "host/web/web_audio.h"
#include "platform/soundlib/soundlib.h"
#include "platform/host.h"

namespace host {

namespace {

// A poll that finds nothing waits for the next event this long at first;
// after a quiet while (no event, no sleep, no drawing) twice as long at
// every further quiet poll, up to a second as in the window: every event
// of the page and every real deadline end the wait sooner, hidden page or
// not. The short waits last long enough for a program that polls several
// times a loop to look at a press before the release held behind it is due.
constexpr IdlePolicy kIdlePolicy{8'000, 1'000'000, 24};
// How long a pressed button is held before the events after it (its
// release) are delivered: as the headless host does.
constexpr uint64_t kPressHoldUs = 100'000;

WebHost* g_host = nullptr;

// Waits until the page wakes it (an event arrived) or the timeout passes;
// the browser runs in the meantime.
EM_JS(void, vk14_wait, (int timeout_ms), {
  Asyncify.handleSleep(function(wakeUp) {
    var done = false;
    var timer = 0;
    var finish = function() {
      if (done) return;
      done = true;
      clearTimeout(timer);
      Module.vk14Wake = null;
      wakeUp();
    };
    timer = setTimeout(finish, timeout_ms);
    // Woken from an event handler: resume after it has returned.
    Module.vk14Wake = function() { Promise.resolve().then(finish); };
  });
});

EM_JS(void, vk14_wake, (), {
  if (Module.vk14Wake) Module.vk14Wake();
});

// The canvas: its CSS size is the on-screen box (in page pixels); its
// backing store the frame itself where the box is a whole multiple of it
// (the browser's compositor scales it by that whole factor, pixel for
// pixel) or where no whole upscale fits, else the stage (the frame upscaled
// by whole factors, nearest-neighbour), which the browser then fits smoothly
// into the box. Only the frame's changed rows are drawn.
EM_JS(void, vk14_present,
      (const uint8_t* rgba, int width, int height, int top, int bottom, int stage_w, int stage_h), {
        var screen = document.getElementById('screen');
        var v = Module.vk14Layout;
        if (!screen || !v) return;
        var exact = stage_w == v.w && stage_h == v.h;
        var direct = exact || (stage_w == width && stage_h == height);
        var bw = direct ? width : stage_w, bh = direct ? height : stage_h;
        if (screen.width != bw || screen.height != bh || !v.ctx) {
          screen.width = bw;
          screen.height = bh;
          v.ctx = screen.getContext('2d');
          top = 0;
          bottom = height;
        }
        var rendering = exact ? 'pixelated' : 'auto';
        if (screen.style.imageRendering != rendering) screen.style.imageRendering = rendering;
        var src = screen;
        if (!direct) {
          src = Module.vk14Source;
          if (!src || src.width != width || src.height != height) {
            src = Module.vk14Source = document.createElement('canvas');
            src.width = width;
            src.height = height;
            top = 0;
            bottom = height;
          }
        }
        Module.vk14FrameCanvas = src;
        if (bottom <= top) return;
        var rows = new Uint8ClampedArray(HEAPU8.buffer, rgba + top * width * 4, (bottom - top) * width * 4);
        src.getContext('2d').putImageData(new ImageData(rows, width, bottom - top), 0, top);
        if (!direct) {
          var sy = bh / height;
          v.ctx.imageSmoothingEnabled = false;
          v.ctx.drawImage(src, 0, top, width, bottom - top, 0, top * sy, bw, (bottom - top) * sy);
        }
        if (Module.vk14Screen) Module.vk14Screen(top, bottom);
        // The first picture of the graphics mode (the logo), for the page's figures.
        if (!Module.vk14LogoMs && width == 640) {
          for (var i = 0; i < width * height * 4; i += 4 * 61) {
            if (HEAPU8[rgba + i] | HEAPU8[rgba + i + 1] | HEAPU8[rgba + i + 2]) {
              Module.vk14LogoMs = performance.now();
              break;
            }
          }
        }
      });

// The room the page gives the screen, in device pixels, and the ratio of
// device to page pixels.
EM_JS(void, vk14_room, (int* width, int* height, double* ratio), {
  var r = window.devicePixelRatio || 1;
  var room = document.getElementById('room');
  var w = room ? room.clientWidth : window.innerWidth;
  var h = room ? room.clientHeight : window.innerHeight;
  HEAP32[width >> 2] = Math.max(1, Math.floor(w * r));
  HEAP32[height >> 2] = Math.max(1, Math.floor(h * r));
  HEAPF64[ratio >> 3] = r;
});

EM_JS(void, vk14_set_layout, (int x, int y, int w, int h, double ratio), {
  var screen = document.getElementById('screen');
  if (!screen) return;
  var old = Module.vk14Layout || {};
  Module.vk14Layout = {x : x, y : y, w : w, h : h, ctx : old.ctx};
  screen.style.width = (w / ratio) + 'px';
  screen.style.height = (h / ratio) + 'px';
});

// The canvas's place on the page (CSS pixels): left, top, width, height.
EM_JS(void, vk14_canvas_rect, (double* out), {
  var screen = document.getElementById('screen');
  var r = screen ? screen.getBoundingClientRect() : {left : 0, top : 0, width : 640, height : 480};
  HEAPF64[out >> 3] = r.left;
  HEAPF64[(out >> 3) + 1] = r.top;
  HEAPF64[(out >> 3) + 2] = Math.max(1, r.width);
  HEAPF64[(out >> 3) + 3] = Math.max(1, r.height);
});

EM_JS(int, vk14_page_hidden, (), { return document.hidden ? 1 : 0; });

// The page's fullscreen (the whole page, so that the picture keeps its own
// box and the pointer maps through it).
EM_JS(void, vk14_toggle_fullscreen, (), {
  if (window.vk14Page && window.vk14Page.toggleFullscreen) window.vk14Page.toggleFullscreen();
});

// The prompt that reads text now: "text", "digits" or "".
EM_JS(void, vk14_typing, (int kind), {
  if (Module.vk14Typing) Module.vk14Typing(kind == 1 ? 'text' : kind == 2 ? 'digits' : "");
});

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void* user) {
  auto* self = static_cast<WebHost*>(user);
  const bool alt = e->altKey != 0, ctrl = e->ctrlKey != 0;
  if (alt && (std::string_view(e->code) == "Enter" || std::string_view(e->code) == "NumpadEnter")) {
    vk14_toggle_fullscreen();
    return EM_TRUE;
  }
  if (auto key = KeyFromPhysical(e->code, alt)) {
    self->Queue({WebHost::Event::Kind::kKey, key->scan, key->ascii});
    return EM_TRUE;
  }
  // Text: one character, typed without Ctrl or Alt (AltGr, which browsers
  // report as both, types text on many layouts).
  const std::string_view key = e->key;
  const bool single = !key.empty() && key.size() <= 4 && (static_cast<uint8_t>(key[0]) >= 0x20);
  if (single && e->metaKey == 0 && (alt == ctrl)) {
    size_t pos = 0;
    vk::DecodeUtf8(key, pos);
    if (pos == key.size()) {
      self->QueueText(e->key);
      return EM_TRUE;
    }
  }
  return EM_FALSE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  auto* self = static_cast<WebHost*>(user);
  int x = 0, y = 0;
  self->PointerToScreen(e->clientX, e->clientY, x, y);
  self->Queue({WebHost::Event::Kind::kMove, 0, 0, x, y});
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
  const int button = e->button == 0 ? 0 : e->button == 2 ? 1 : -1;
  if (button < 0) return EM_FALSE;
  self->Queue({WebHost::Event::Kind::kButton, 0, 0, x, y, button, type == EMSCRIPTEN_EVENT_MOUSEDOWN});
  return EM_TRUE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* user) {
  static_cast<WebHost*>(user)->Relayout();
  return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  static_cast<WebHost*>(user)->SetHidden(e->hidden != 0);
  return EM_FALSE;
}

}  // namespace

WebHost::WebHost() : start_ms_(emscripten_get_now()) { g_host = this; }

WebHost::~WebHost() {
  CloseAudio();
  if (g_host == this) g_host = nullptr;
}

void WebHost::Start() {
  hidden_ = vk14_page_hidden() != 0;
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnKeyDown);
  emscripten_set_mousedown_callback("#screen", this, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnMouse);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnResize);
  emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
  Relayout();
}

uint64_t WebHost::NowUs() {
  const double elapsed_ms = emscripten_get_now() - start_ms_;
  return elapsed_ms > 0 ? static_cast<uint64_t>(elapsed_ms * 1000.0) : 0;
}

void WebHost::SleepUntilUs(uint64_t t_us) {
  active_since_idle_ = true;
  for (;;) {
    const uint64_t now = NowUs();
    if (now >= t_us) return;
    emscripten_sleep(static_cast<unsigned>((t_us - now + 999) / 1000));
  }
}

void WebHost::Queue(const Event& event) {
  events_.push_back(event);
  vk14_wake();
}

void WebHost::QueueText(const char* utf8) {
  for (const pc::BiosKey key : KeysOfText(utf8)) Queue({Event::Kind::kKey, key.scan, key.ascii});
}

void WebHost::PointerToScreen(double css_x, double css_y, int& x, int& y) const {
  double rect[4];
  vk14_canvas_rect(rect);
  x = std::clamp(static_cast<int>(std::floor((css_x - rect[0]) * 640.0 / rect[2])), 0, 639);
  y = std::clamp(static_cast<int>(std::floor((css_y - rect[1]) * 480.0 / rect[3])), 0, 479);
}

void WebHost::Relayout() {
  vk14_room(&room_w_, &room_h_, &ratio_);
  // The box depends on the room only: 4:3 whatever the mode.
  const Viewport v = FitScreen(640, 480, room_w_, room_h_);
  vk14_set_layout(v.x, v.y, v.w, v.h, ratio_);
  pacer_.forced = true;
  vk14_wake();
}

void WebHost::Pump() {
  const uint64_t now_us = NowUs();
  size_t delivered = 0;
  for (; delivered < events_.size() && now_us >= hold_until_us_; ++delivered) {
    const Event& event = events_[delivered];
    switch (event.kind) {
      case Event::Kind::kKey: pc::PushKey(pc::BiosKey{event.scan, event.ascii}); break;
      case Event::Kind::kMove: pc::HostMouseMove(event.x, event.y); break;
      case Event::Kind::kButton:
        pc::HostMouseMove(event.x, event.y);
        pc::HostMouseButton(event.button, event.down);
        // A press stays alone for a while, so that a program busy for a
        // moment still reads it before the release that came with it.
        if (event.down) hold_until_us_ = now_us + kPressHoldUs;
        break;
    }
  }
  if (delivered > 0) active_since_idle_ = true;
  events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(delivered));
  if (audio_open_ && pc::SoundMasterVolume() != audio_volume_) {
    audio_volume_ = pc::SoundMasterVolume();
    SetWebAudioVolume(audio_volume_);
  }
  if (pc::PromptTextEntry() != text_entry_) {
    text_entry_ = pc::PromptTextEntry();
    vk14_typing(static_cast<int>(text_entry_));
  }
  // A hidden page draws nothing; the screen as it stands goes out when the
  // page shows again (a forced frame).
  if (TakeFrame(pacer_, NowUs(), pc::ScreenSerial(), !hidden_) != Present::kNo) Present();
}

void WebHost::Idle(PollKind kind) {
  if (kind == PollKind::kKeyboard) PublishTextLayer();
  if (idle_hook_) idle_hook_();
  IdleFacts facts;
  facts.now_us = NowUs();
  facts.screen_serial = pc::ScreenSerial();
  facts.input = pc::InputNotYetRead();
  facts.frame_waits = FramePending(pacer_, facts.screen_serial) && !hidden_;
  facts.frame_due_us = FrameDueUs(pacer_);
  facts.active_since_idle = active_since_idle_;
  active_since_idle_ = false;
  // Held events are due when their hold ends.
  if (!events_.empty()) facts.host_due_us = hold_until_us_;
  // Even a program at work yields to the browser here: the page draws and
  // takes its events only then.
  const uint64_t wait_us = PlanIdleWait(idle_, kIdlePolicy, facts);
  vk14_wait(static_cast<int>((wait_us + 999) / 1000));
}

void WebHost::Present() {
  RenderFrame(frame_);
  // The changed rows from 0x00RRGGBB to the canvas's R, G, B, A bytes.
  const size_t count = frame_.pixels.size();
  int top = frame_.changed_top, bottom = frame_.changed_bottom;
  if (rgba_.size() != count) {
    rgba_.assign(count, 0);
    top = 0;
    bottom = frame_.height;
  }
  for (size_t i = static_cast<size_t>(top) * frame_.width; i < static_cast<size_t>(bottom) * frame_.width;
       ++i) {
    const uint32_t p = frame_.pixels[i];
    rgba_[i] = 0xFF000000u | ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
  }
  const Viewport v = FitScreen(frame_.width, frame_.height, room_w_, room_h_);
  vk14_present(reinterpret_cast<const uint8_t*>(rgba_.data()), frame_.width, frame_.height, top, bottom,
               v.stage_w, v.stage_h);
}

void WebHost::SetHidden(bool hidden) {
  hidden_ = hidden;
  if (!hidden) Relayout();
}

bool WebHost::OpenAudio(pc::AudioSpec& audio_format, pc::AudioCallback callback, void* user) {
  CloseAudio();
  const int frames = kWebAudioChunkFrames;
  const int rate = OpenWebAudio(audio_format.rate_hz);
  if (rate <= 0) return false;
  audio_callback_ = callback;
  audio_user_ = user;
  audio_open_ = true;
  audio_paused_ = true;
  audio_format.rate_hz = rate;
  // The worklet applies the volume as the frames go out.
  pc::SoundHostAppliesVolume(true);
  audio_volume_ = -1;
  audio_format.channels = 2;
  audio_format.buffer_frames = frames;
  audio_buffer_.assign(static_cast<size_t>(frames) * 2, 0);
  return true;
}

const int16_t* WebHost::Mix(int frames) {
  if (!audio_open_ || audio_paused_ || audio_callback_ == nullptr || frames <= 0 || !pc::SoundPlaying())
    return nullptr;
  if (audio_buffer_.size() < static_cast<size_t>(frames) * 2)
    audio_buffer_.assign(static_cast<size_t>(frames) * 2, 0);
  std::fill(audio_buffer_.begin(), audio_buffer_.begin() + frames * 2, int16_t{0});
  audio_callback_(audio_user_, audio_buffer_.data(), frames);
  return audio_buffer_.data();
}

void WebHost::PauseAudio(bool paused) { audio_paused_ = paused; }

void WebHost::UnlockAudio() {
  if (audio_open_) FlushWebAudio();
}

void WebHost::CloseAudio() {
  if (!audio_open_) return;
  audio_open_ = false;
  audio_callback_ = nullptr;
  CloseWebAudio();
}

}  // namespace host

// The page's own pointer events (a finger on the screen, which the page
// turns into taps, drags and swipes) in screen pixels: 0 a move, 1 the left
// button down, 2 up.
extern "C" EMSCRIPTEN_KEEPALIVE void vk14_web_pointer(int kind, int x, int y) {
  if (host::g_host == nullptr) return;
  x = std::clamp(x, 0, 639);
  y = std::clamp(y, 0, 479);
  using Kind = host::WebHost::Event::Kind;
  if (kind == 0) host::g_host->Queue({Kind::kMove, 0, 0, x, y});
  if (kind == 1 || kind == 2) host::g_host->Queue({Kind::kButton, 0, 0, x, y, 0, kind == 1});
}

extern "C" EMSCRIPTEN_KEEPALIVE const int16_t* vk14_web_mix(int frames) {
  return host::g_host != nullptr ? host::g_host->Mix(frames) : nullptr;
}
