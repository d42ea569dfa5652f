#include "host/viewport.h"

#include <algorithm>

namespace host {

namespace {

// The largest stage a source is upscaled to before the smoothing: beyond
// it (an 8K display) the last factor is left to the smoothing.
constexpr int kLargestStage = 8192;

int StageFor(int source, int box) {
  const int factor = std::max(1, (box + source - 1) / source);
  return source * std::max(1, std::min(factor, kLargestStage / source));
}

}  // namespace

Viewport FitScreen(int source_w, int source_h, int out_w, int out_h, bool whole_only) {
  source_w = std::max(1, source_w);
  source_h = std::max(1, source_h);
  out_w = std::max(1, out_w);
  out_h = std::max(1, out_h);
  Viewport v;
  if (whole_only) {
    const int k = std::max(1, std::min(out_w / 640, out_h / 480));
    v.w = 640 * k;
    v.h = 480 * k;
  } else if (static_cast<long>(out_w) * 3 <= static_cast<long>(out_h) * 4) {
    // The largest 4:3 box; a whole multiple of 640x480 when the drawable
    // is one, so the common window sizes stay exact.
    v.w = out_w;
    v.h = std::max(1, out_w * 3 / 4);
  } else {
    v.h = out_h;
    v.w = std::max(1, out_h * 4 / 3);
  }
  v.x = (out_w - v.w) / 2;
  v.y = (out_h - v.h) / 2;
  v.stage_w = StageFor(source_w, v.w);
  v.stage_h = StageFor(source_h, v.h);
  return v;
}

double LargestWindowScale(int usable_w, int usable_h, int frame_w, int frame_h) {
  const int by_width = (usable_w - frame_w) / 640;
  const int by_height = (usable_h - frame_h) / 480;
  const int whole = std::min(by_width, by_height);
  if (whole >= 2) return whole;
  const double fraction = std::min((usable_w - frame_w) / 640.0, (usable_h - frame_h) / 480.0);
  return std::clamp(fraction, 1.0, 2.0);
}

void WindowSizeAt(double scale, int& w, int& h) {
  // A width that is a multiple of 4 keeps the height whole at 4:3.
  w = std::max(640, static_cast<int>(640 * scale) / 4 * 4);
  h = w * 3 / 4;
}

RendererChoice ChooseRenderer(const RendererFacts& facts) {
  // The user's choice comes before all the checks below.
  if (!facts.forced_driver.empty()) {
    return {facts.forced_driver != "software", "SDL_RENDER_DRIVER names " + facts.forced_driver};
  }
  if (!facts.gpu_device) return {false, "no GPU device"};
  if (facts.software_gl) return {false, "the GL driver renders on the CPU"};
  if (!facts.fullscreen && facts.window_scale < 3) return {false, "a plain copy is as quick at this size"};
  return {true, facts.fullscreen ? "fullscreen on a GPU" : "a large window on a GPU"};
}

bool WorthTryingVideoDriver(const std::string& name, const std::function<const char*(const char*)>& env) {
  auto set = [&](const char* variable) {
    const char* value = env(variable);
    return value != nullptr && *value != '\0';
  };
  if (name == "offscreen" || name == "dummy" || name == "evdev") return false;
  if (name == "x11") return set("DISPLAY");
  if (name == "wayland") return set("WAYLAND_DISPLAY") || set("XDG_RUNTIME_DIR");
  return true;
}

}  // namespace host
