// Where the screen goes in the window, how large the window opens, and which
// renderer draws it: pure arithmetic and rules, kept apart from SDL so that
// tables of cases can test them.
#pragma once

#include <functional>
#include <string>

namespace host {

// The screen in a window's drawable: the destination box (always 4:3, as a
// monitor showed every mode) and the first stage, an exact nearest-neighbour
// upscale of the source by whole factors. When the stage is the box itself
// the picture is copied once; otherwise the stage is smoothed into the box.
// The stage is the smallest whole upscale at least as large as the box, so
// the smoothing only ever shrinks it: each source pixel stays a solid block
// with at most one blended row and column at its edge (sharp bilinear), at
// every size above the source's own.
struct Viewport {
  int x = 0, y = 0, w = 640, h = 480;
  int stage_w = 640, stage_h = 480;
  bool Exact() const { return stage_w == w && stage_h == h; }
};

// whole_only: the box is the largest whole multiple of 640x480 that fits
// (at least 1x), centred, for those who want no smoothing at all.
Viewport FitScreen(int source_w, int source_h, int out_w, int out_h, bool whole_only = false);

// The scale a window opens at on a usable desktop of usable_w x usable_h,
// with its frame of frame_w x frame_h pixels: the largest whole multiple of
// 640x480 that fits when one of 2x or more does, else the largest
// fractional one between 1x and 2x (at least 1).
double LargestWindowScale(int usable_w, int usable_h, int frame_w, int frame_h);

// The window's size at a scale: 640x480 times it, 4:3, whole pixels.
void WindowSizeAt(double scale, int& w, int& h);

// What the renderer choice looks at, found at start-up.
struct RendererFacts {
  bool gpu_device = false;    // a DRM render node or card exists
  bool software_gl = false;   // LIBGL_ALWAYS_SOFTWARE, or the GL driver is llvmpipe/softpipe
  bool fullscreen = false;    // starts in fullscreen
  double window_scale = 1;    // the scale the window opens at
  std::string forced_driver;  // SDL_RENDER_DRIVER, when the user names one
};

struct RendererChoice {
  bool accelerated = false;
  std::string reason;
};

// SDL's software renderer wherever a GPU would buy nothing: no GPU, a GL
// that renders on the CPU, or a window small enough that a plain copy is as
// quick. The accelerated renderer where it pays: a large or fullscreen
// picture on a real GPU.
RendererChoice ChooseRenderer(const RendererFacts& facts);

// Whether SDL's video driver `name` may open the window when the user names
// none: only drivers of a real display, and only those whose display the
// environment points to (so that none of them complains on the way). The
// offscreen and dummy drivers open "windows" nobody sees.
bool WorthTryingVideoDriver(const std::string& name, const std::function<const char*(const char*)>& env);

}  // namespace host
