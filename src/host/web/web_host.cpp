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
#include "platform/host.h"

namespace host {

namespace {

// A poll that finds nothing waits for the next event this long at first;
// after a quiet while (no event, no sleep, no drawing) longer, up to the
// longest wait, as fine as the program's own 18.2 Hz ticks. The short waits
// last long enough for a program that polls several times a loop to look at
// a press before the release held behind it is due.
constexpr IdlePolicy kIdlePolicy{8'000, 50'000, 24};
// After input, the page's look at the files (settings, exports).
constexpr uint64_t kAfterInputForUs = 3'000'000;
constexpr uint64_t kAfterInputEveryUs = 100'000;
// How long a pressed button is held before the events after it (its
// release) are delivered: as the headless host does.
constexpr uint64_t kPressHoldUs = 100'000;
// A touch moves the pointer this long before it presses.
constexpr uint64_t kTouchMoveUs = 50'000;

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

// The canvas: its backing store is the on-screen box in device pixels, its
// CSS size that box in page pixels. The frame's changed rows go into a
// canvas of the frame's size; from there an exact nearest-neighbour upscale
// by whole factors (the stage) and, only when the stage is not the box
// itself, a smooth fit into the box.
EM_JS(void, vk14_present,
      (const uint8_t* rgba, int width, int height, int top, int bottom, int stage_w, int stage_h), {
        var screen = document.getElementById('screen');
        var v = Module.vk14Layout;
        if (!screen || !v) return;
        var src = Module.vk14Source;
        if (!src || src.width != width || src.height != height) {
          src = Module.vk14Source = document.createElement('canvas');
          src.width = width;
          src.height = height;
          top = 0;
          bottom = height;
        }
        if (bottom > top) {
          var rows = new Uint8ClampedArray(HEAPU8.buffer, rgba + top * width * 4, (bottom - top) * width * 4);
          src.getContext('2d').putImageData(new ImageData(rows, width, bottom - top), 0, top);
        }
        var ctx = screen.getContext('2d');
        if (stage_w == v.w && stage_h == v.h) {
          ctx.imageSmoothingEnabled = false;
          ctx.drawImage(src, 0, 0, v.w, v.h);
        } else {
          var mid = Module.vk14Stage;
          if (!mid || mid.width != stage_w || mid.height != stage_h) {
            mid = Module.vk14Stage = document.createElement('canvas');
            mid.width = stage_w;
            mid.height = stage_h;
          }
          var mctx = mid.getContext('2d');
          mctx.imageSmoothingEnabled = false;
          mctx.drawImage(src, 0, 0, stage_w, stage_h);
          ctx.imageSmoothingEnabled = true;
          ctx.imageSmoothingQuality = 'high';
          ctx.drawImage(mid, 0, 0, v.w, v.h);
        }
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
  var h = window.innerHeight;
  HEAP32[width >> 2] = Math.max(1, Math.floor(w * r));
  HEAP32[height >> 2] = Math.max(1, Math.floor(h * r));
  HEAPF64[ratio >> 3] = r;
});

EM_JS(void, vk14_set_layout, (int x, int y, int w, int h, double ratio), {
  var screen = document.getElementById('screen');
  if (!screen) return;
  Module.vk14Layout = {x : x, y : y, w : w, h : h};
  if (screen.width != w) screen.width = w;
  if (screen.height != h) screen.height = h;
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

EM_JS(void, vk14_toggle_fullscreen, (), {
  var screen = document.getElementById('screen');
  if (document.fullscreenElement)
    document.exitFullscreen();
  else if (screen && screen.requestFullscreen)
    screen.requestFullscreen();
});

// Web Audio: a script processor pulls the sound library's mixing. An
// audio context made before the user touched the page starts suspended; the
// next key or click (the sound set-up's Enter at the first start) resumes it.
EM_JS(int, vk14_audio_open, (int rate_hz, int buffer_frames), {
  try {
    var AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) return 0;
    var ctx;
    try {
      ctx = new AC({sampleRate : rate_hz, latencyHint : 'interactive'});
    } catch (e) {
      ctx = new AC();
    }
    var node = ctx.createScriptProcessor(buffer_frames, 0, 2);
    node.onaudioprocess = function(ev) {
      var left = ev.outputBuffer.getChannelData(0);
      var right = ev.outputBuffer.getChannelData(1);
      var n = left.length;
      var ptr = Module._vk14_web_mix(n);
      if (!ptr) {
        left.fill(0);
        right.fill(0);
        return;
      }
      var s = HEAP16.subarray(ptr >> 1, (ptr >> 1) + 2 * n);
      for (var i = 0; i < n; ++i) {
        left[i] = s[2 * i] / 32768;
        right[i] = s[2 * i + 1] / 32768;
      }
    };
    node.connect(ctx.destination);
    Module.vk14Audio = {ctx : ctx, node : node};
    if (!Module.vk14AudioGesture) {
      Module.vk14AudioGesture = function() {
        var a = Module.vk14Audio;
        if (a && a.ctx.state == 'suspended') a.ctx.resume();
      };
      [ 'keydown', 'mousedown', 'touchstart' ].forEach(
          function(type) { document.addEventListener(type, Module.vk14AudioGesture, true); });
    }
    if (ctx.state == 'suspended') ctx.resume();
    return ctx.sampleRate;
  } catch (e) {
    return 0;
  }
});

EM_JS(void, vk14_audio_close, (), {
  var a = Module.vk14Audio;
  if (!a) return;
  Module.vk14Audio = null;
  a.node.onaudioprocess = null;
  a.node.disconnect();
  a.ctx.close();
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

// A finger is the left button: down where it touches, up where it leaves.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  auto* self = static_cast<WebHost*>(user);
  if (e->numTouches < 1) return EM_FALSE;
  const EmscriptenTouchPoint& t = e->touches[0];
  int x = 0, y = 0;
  self->PointerToScreen(t.clientX, t.clientY, x, y);
  self->Queue({WebHost::Event::Kind::kMove, 0, 0, x, y});
  if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
    // The pointer comes to the finger first, as a mouse moves before it
    // clicks: the program sees what lies under it before the press.
    self->Queue({WebHost::Event::Kind::kPause});
    self->Queue({WebHost::Event::Kind::kButton, 0, 0, x, y, 0, true});
  }
  if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
    self->Queue({WebHost::Event::Kind::kButton, 0, 0, x, y, 0, false});
  }
  return EM_TRUE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* user) {
  static_cast<WebHost*>(user)->Relayout();
  return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent*, void* user) {
  static_cast<WebHost*>(user)->Relayout();
  return EM_FALSE;
}

}  // namespace

WebHost::WebHost() : start_ms_(emscripten_get_now()) { g_host = this; }

WebHost::~WebHost() {
  CloseAudio();
  if (g_host == this) g_host = nullptr;
}

void WebHost::Start() {
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnKeyDown);
  emscripten_set_mousedown_callback("#screen", this, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnMouse);
  emscripten_set_touchstart_callback("#screen", this, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback("#screen", this, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback("#screen", this, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback("#screen", this, EM_TRUE, OnTouch);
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
      case Event::Kind::kPause: hold_until_us_ = now_us + kTouchMoveUs; break;
      case Event::Kind::kButton:
        pc::HostMouseMove(event.x, event.y);
        pc::HostMouseButton(event.button, event.down);
        // A press stays alone for a while, so that a program busy for a
        // moment still reads it before the release that came with it.
        if (event.down) hold_until_us_ = now_us + kPressHoldUs;
        break;
    }
  }
  if (delivered > 0) {
    active_since_idle_ = true;
    after_input_until_us_ = now_us + kAfterInputForUs;
    next_after_input_us_ = 0;
  }
  events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(delivered));
  if (TakeFrame(pacer_, NowUs(), pc::ScreenSerial(), vk14_page_hidden() == 0) != Present::kNo) Present();
}

void WebHost::Idle(PollKind kind) {
  if (kind == PollKind::kKeyboard) PublishTextLayer();
  // What the user started (an export, a bookmark) may finish a while after
  // the input: look a few times a second for the next seconds.
  const bool looking = after_input_ && NowUs() < after_input_until_us_;
  if (looking && NowUs() >= next_after_input_us_) {
    next_after_input_us_ = NowUs() + kAfterInputEveryUs;
    after_input_();
  }
  IdleFacts facts;
  facts.now_us = NowUs();
  facts.screen_serial = pc::ScreenSerial();
  facts.input = pc::InputNotYetRead();
  facts.frame_waits = FramePending(pacer_, facts.screen_serial) && vk14_page_hidden() == 0;
  facts.frame_due_us = FrameDueUs(pacer_);
  facts.active_since_idle = active_since_idle_;
  active_since_idle_ = false;
  // Held events are due when their hold ends.
  if (!events_.empty()) facts.host_due_us = hold_until_us_;
  if (looking) facts.host_due_us = std::min(facts.host_due_us.value_or(UINT64_MAX), next_after_input_us_);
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

bool WebHost::OpenAudio(pc::AudioSpec& audio_format, pc::AudioCallback callback, void* user) {
  CloseAudio();
  // A script processor takes a power of two of at least 256 frames; 2048
  // keeps the page's own pauses (drawing, decoding) from breaking the sound.
  const int frames = 2048;
  const int rate = vk14_audio_open(audio_format.rate_hz, frames);
  if (rate <= 0) return false;
  audio_callback_ = callback;
  audio_user_ = user;
  audio_open_ = true;
  audio_paused_ = true;
  audio_format.rate_hz = rate;
  audio_format.channels = 2;
  audio_format.buffer_frames = frames;
  audio_buffer_.assign(static_cast<size_t>(frames) * 2, 0);
  return true;
}

const int16_t* WebHost::Mix(int frames) {
  if (!audio_open_ || audio_paused_ || audio_callback_ == nullptr || frames <= 0) return nullptr;
  if (audio_buffer_.size() < static_cast<size_t>(frames) * 2)
    audio_buffer_.assign(static_cast<size_t>(frames) * 2, 0);
  std::fill(audio_buffer_.begin(), audio_buffer_.begin() + frames * 2, int16_t{0});
  audio_callback_(audio_user_, audio_buffer_.data(), frames);
  return audio_buffer_.data();
}

void WebHost::PauseAudio(bool paused) { audio_paused_ = paused; }

void WebHost::CloseAudio() {
  if (!audio_open_) return;
  audio_open_ = false;
  audio_callback_ = nullptr;
  vk14_audio_close();
}

}  // namespace host

extern "C" EMSCRIPTEN_KEEPALIVE const int16_t* vk14_web_mix(int frames) {
  return host::g_host != nullptr ? host::g_host->Mix(frames) : nullptr;
}
