#include "host/sdl/sdl_host.h"

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>

#include "format/issue_names.h"
#include "host/keys.h"
#include "host/sdl/screenshot.h"
#include "host/sdl/sdl_audio_outputs.h"
#include "host/user_state.h"
#include "host/signals.h"
#include "os/os.h"
#include "platform/host.h"

namespace host {

namespace {

// SDL's names of the keys that type no text, as the physical key names of
// the host core (host/keys.h) spell them.
std::string PhysicalKeyName(SDL_Keycode sym) {
  if (sym >= SDLK_0 && sym <= SDLK_9) return "Digit" + std::to_string(sym - SDLK_0);
  if (sym >= SDLK_a && sym <= SDLK_z) return std::string("Key") + static_cast<char>('A' + (sym - SDLK_a));
  if (sym >= SDLK_F1 && sym <= SDLK_F10) return "F" + std::to_string(sym - SDLK_F1 + 1);
  switch (sym) {
    case SDLK_RETURN: return "Enter";
    case SDLK_KP_ENTER: return "NumpadEnter";
    case SDLK_ESCAPE: return "Escape";
    case SDLK_BACKSPACE: return "Backspace";
    case SDLK_TAB: return "Tab";
    case SDLK_HOME: return "Home";
    case SDLK_END: return "End";
    case SDLK_PAGEUP: return "PageUp";
    case SDLK_PAGEDOWN: return "PageDown";
    case SDLK_UP: return "ArrowUp";
    case SDLK_DOWN: return "ArrowDown";
    case SDLK_LEFT: return "ArrowLeft";
    case SDLK_RIGHT: return "ArrowRight";
    case SDLK_INSERT: return "Insert";
    case SDLK_DELETE: return "Delete";
    default: return "";
  }
}

// Room left around the window for its frame and the desktop's edges.
constexpr int kWindowFrameW = 40;
constexpr int kWindowFrameH = 80;
// The longest sleep of an idle poll. Every real deadline ends it sooner, and
// a quit signal comes in as an event; this only bounds how late anything
// the host does not know of would be seen.
constexpr uint64_t kLongestIdleUs = 1'000'000;
// How long a notice stays over the picture.
constexpr uint64_t kNoticeUs = 4'000'000;

const char* Env(const char* name) { return std::getenv(name); }

// An empty value and "0" both count as off, so a user can switch the variable off without
// unsetting it.
bool SetTo(const char* name) {
  const char* value = Env(name);
  return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

// The GL implementation behind an OpenGL renderer, when it names one that
// draws on the CPU.
bool GlRendersOnCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  // The six-letter prefix takes in the OpenGL ES renderers too, whose SDL names also begin with
  // "opengl".
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  // The function is fetched through SDL, so the host needs no link to a GL library of its own.
  // glGetString needs a current GL context, which is why this runs right after the renderer was
  // created.
  auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (get_string == nullptr) return false;
  const unsigned char* name = get_string(0x1F01);  // GL_RENDERER
  if (name == nullptr) return false;
  const std::string text(reinterpret_cast<const char*>(name));
  return text.find("llvmpipe") != std::string::npos || text.find("softpipe") != std::string::npos ||
         text.find("swrast") != std::string::npos;
}

}  // namespace

SdlHost::SdlHost(SdlOptions options) : options_(std::move(options)) {}

SdlHost::~SdlHost() {
  if (quit_relay_.joinable()) {
    ReleaseQuitWaiter();
    quit_relay_.join();
  }
  CloseAudio();
  if (window_ != nullptr) SaveWindowState();
  if (options_.verbose && !present_costs_us_.empty()) {
    std::vector<uint32_t> costs = present_costs_us_;
    std::sort(costs.begin(), costs.end());
    Verbose("presents: " + std::to_string(costs.size()) + ", median " +
            std::to_string(costs[costs.size() / 2]) + " us, slowest " + std::to_string(costs.back()) + " us");
  }
  if (record_ != nullptr && !record_file_.Finish()) {
    std::fprintf(stderr, "vk14: cannot write %s\n", options_.record_path.c_str());
  }
  record_ = nullptr;
  if (notice_texture_ != nullptr) SDL_DestroyTexture(notice_texture_);
  if (stage_ != nullptr) SDL_DestroyTexture(stage_);
  if (source_ != nullptr) SDL_DestroyTexture(source_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_Quit();
}

void SdlHost::Verbose(const std::string& line) const {
  if (options_.verbose) std::fprintf(stderr, "vk14: %s\n", line.c_str());
}

bool SdlHost::InitVideo() {
  const char* named = Env("SDL_VIDEODRIVER");
  if (named != nullptr && *named != '\0') {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    Verbose(std::string("video driver ") + named + ": " + SDL_GetError());
    return false;
  }
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* name = SDL_GetVideoDriver(i);
    if (name == nullptr || !WorthTryingVideoDriver(name, Env)) continue;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, name);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    start_failure_ = std::string(name) + ": " + SDL_GetError();
    Verbose("video driver " + start_failure_);
  }
  Verbose("no display to open a window on");
  return false;
}

bool SdlHost::Start() {
  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0 || !InitVideo()) return false;
  quit_relay_ = std::thread([] {
    if (!WaitForQuitSignal()) return;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  // --scale N: that whole scale, whole multiples only. Else the window as
  // the user left it last time (when it still fits the desktop), else the
  // largest that fits.
  const UserState state(options_.state_folder);
  SDL_Rect usable{0, 0, 640, 480};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 640, 480};
  double scale = options_.scale;
  int window_w = 640, window_h = 480;
  bool fullscreen = options_.fullscreen;
  if (scale > 0) {
    whole_only_ = true;
    WindowSizeAt(scale, window_w, window_h);
  } else {
    scale = LargestWindowScale(usable.w, usable.h, kWindowFrameW, kWindowFrameH);
    WindowSizeAt(scale, window_w, window_h);
    int saved_w = 0, saved_h = 0;
    if (std::sscanf(state.Get("window").c_str(), "%dx%d", &saved_w, &saved_h) == 2 && saved_w >= 320 &&
        saved_h >= 240 && saved_w <= usable.w && saved_h <= usable.h) {
      window_w = saved_w;
      window_h = saved_h;
      scale = std::min(saved_w / 640.0, saved_h / 480.0);
    }
    whole_only_ = state.Get("fit") == "whole";
    fullscreen = fullscreen || state.Get("fullscreen") == "1";
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Started from the desktop, the reader's own console window would stand
  // empty behind it.
  os::CloseOwnConsole();
  window_ = SDL_CreateWindow(vk::kIssueTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, window_w, window_h,
                             flags);
  if (window_ == nullptr) {
    start_failure_ = SDL_GetError();
    Verbose("cannot open a window: " + start_failure_);
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 320, 240);
  if (!CreateRenderer(scale)) {
    Verbose(std::string("cannot draw into the window: ") + SDL_GetError());
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  // Frames go out at most once a refresh; a display that names no sensible
  // rate is taken as 60 Hz.
  SDL_DisplayMode mode{};
  int refresh_hz = 60;
  if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 && mode.refresh_rate >= 24 &&
      mode.refresh_rate <= 500) {
    refresh_hz = mode.refresh_rate;
  }
  pacer_.refresh_us = 1000000u / static_cast<uint64_t>(refresh_hz);
  pacer_.settle = true;
  Verbose("display refresh " + std::to_string(mode.refresh_rate) + " Hz, frames at most " +
          std::to_string(refresh_hz) + " a second");
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  if (!options_.record_path.empty()) {
    // Never through a link; the script takes its name at the run's end.
    if (record_file_.Open(options_.record_path)) {
      record_ = record_file_.get();
      std::fprintf(record_, "# vk14 session recorded for --play\n");
    } else {
      std::fprintf(stderr, "vk14: cannot write %s\n", options_.record_path.c_str());
    }
  }
  return true;
}

bool SdlHost::CreateRenderer(double scale) {
  RendererFacts facts;
  facts.gpu_device = os::HasGpuDevice();
  facts.software_gl = SetTo("LIBGL_ALWAYS_SOFTWARE");
  facts.fullscreen = options_.fullscreen;
  facts.window_scale = scale;
  if (const char* forced = Env("SDL_RENDER_DRIVER"); forced != nullptr) facts.forced_driver = forced;
  RendererChoice choice = ChooseRenderer(facts);
  if (choice.accelerated) {
    renderer_ = SDL_CreateRenderer(
        window_, -1, facts.forced_driver.empty() ? SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE : 0);
    if (renderer_ != nullptr && facts.forced_driver.empty() && GlRendersOnCpu(renderer_)) {
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
      choice = {false, "the GL driver renders on the CPU"};
    }
  }
  if (renderer_ == nullptr) {
    if (choice.accelerated) choice = {false, "no accelerated renderer"};
    // The window's own framebuffer (XShm on X11), not a GL texture behind
    // it: that would load the whole GL stack for a plain copy. The picture
    // is scaled straight into it on the CPU, and only the rows that
    // changed go to the display; a framebuffer of another pixel format
    // gets SDL's software renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const SDL_Surface* surface = SDL_GetWindowSurface(window_);
    surface_mode_ = surface != nullptr && surface->format->format == SDL_PIXELFORMAT_RGB888;
    if (!surface_mode_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer_ == nullptr && !surface_mode_) return false;
  SDL_RendererInfo info{};
  info.name = "window surface";
  if (renderer_ != nullptr) SDL_GetRendererInfo(renderer_, &info);
  const char* driver = SDL_GetCurrentVideoDriver();
  int window_w = 640, window_h = 480;
  SDL_GetWindowSize(window_, &window_w, &window_h);
  char scale_text[16];
  std::snprintf(scale_text, sizeof scale_text, "%.3g", scale);
  Verbose(std::string("renderer ") + info.name + " (" + choice.reason + "), window " +
          std::to_string(window_w) + "x" + std::to_string(window_h) + " at scale " + scale_text +
          ", video driver " + (driver != nullptr ? driver : "?"));
  return true;
}

// Microseconds since the first call. The start is read once, on that call, so times begin near 0
// and both readings come from the same monotonic clock, which changes of the system date do not
// move.
uint64_t SdlHost::NowUs() {
  static const uint64_t start_ns = [] {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<uint64_t>(t.tv_sec) * 1'000'000'000u + static_cast<uint64_t>(t.tv_nsec);
  }();
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (static_cast<uint64_t>(t.tv_sec) * 1'000'000'000u + static_cast<uint64_t>(t.tv_nsec) - start_ns) /
         1000;
}

void SdlHost::SleepUntilUs(uint64_t t_us) {
  // A program that sleeps has finished drawing what it wants seen during
  // the sleep (a pressed button, a step of an effect): it goes out first.
  if (window_ != nullptr) {
    pacer_.serial_at_last_look = pc::ScreenSerial();
    const Present present = TakeFrame(pacer_, NowUs(), pc::ScreenSerial(), Visible());
    if (present != Present::kNo) Draw(present == Present::kForced);
  }
  // An absolute sleep on the clock NowUs reads: no drift, no spinning.
  const uint64_t now = NowUs();
  if (t_us <= now) return;
  timespec deadline{};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  const uint64_t ns = static_cast<uint64_t>(deadline.tv_nsec) + (t_us - now) * 1000;
  deadline.tv_sec += static_cast<time_t>(ns / 1'000'000'000u);
  deadline.tv_nsec = static_cast<long>(ns % 1'000'000'000u);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR && !QuitSignalled()) {
  }
}

bool SdlHost::Visible() const {
  return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

void SdlHost::Pump() {
  if (QuitSignalled()) pc::RequestQuit();
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  if (!notice_.empty() && NowUs() >= notice_until_us_) {
    // Its time is up: the picture under it is shown again.
    notice_.clear();
    pacer_.forced = true;
  }
  const Present present = TakeFrame(pacer_, NowUs(), pc::ScreenSerial(), Visible());
  if (present == Present::kNo) return;
  Draw(present == Present::kForced);
  if (options_.verbose && !first_frame_noted_) {
    // On the clock other programs read too, so a benchmark can tell how
    // long after its start the first frame came.
    first_frame_noted_ = true;
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    char line[64];
    std::snprintf(line, sizeof line, "first frame at %lld.%06ld s (monotonic)",
                  static_cast<long long>(t.tv_sec), t.tv_nsec / 1000);
    Verbose(line);
  }
}

void SdlHost::Idle(PollKind kind) {
  // Waiting for a key: the page on screen is complete.
  if (kind == PollKind::kKeyboard) read_aloud_.Follow();
  // Waits from 1 ms up to kLongestIdleUs while the program finds nothing
  // new; every wait ends early at the next event. A hidden window presents
  // nothing, so a pending frame is no reason to wake.
  IdleFacts facts;
  facts.now_us = NowUs();
  facts.screen_serial = pc::ScreenSerial();
  facts.input = pc::InputNotYetRead();
  facts.frame_waits = FramePending(pacer_, facts.screen_serial) && Visible();
  facts.frame_due_us = FrameDueUs(pacer_);
  if (!notice_.empty()) facts.host_due_us = notice_until_us_;
  const uint64_t wait_us = PlanIdleWait(idle_, IdlePolicy{1000, kLongestIdleUs}, facts);
  if (wait_us > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>((wait_us + 999) / 1000));
}

void SdlHost::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: pc::RequestQuit(); break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) pc::RequestQuit();
      pacer_.forced = true;
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: pacer_.forced = true; break;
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
    pacer_.forced = true;
    return;
  }
  if (sym == SDLK_F11 && key.repeat == 0) {
    // Whole multiples of the picture only, or the sharp fit of the window.
    whole_only_ = !whole_only_;
    ShowNotice(whole_only_ ? "Csak eg\u00e9sz nagy\u00edt\u00e1s (F11)" : "Az ablakhoz igaz\u00edtott k\u00e9p (F11)");
    return;
  }
  if (sym == SDLK_F12 || sym == SDLK_PRINTSCREEN) {
    // The program never reads these keys (a PC keyboard's F12 gives a code
    // its key loop ignores): they belong to the window.
    if (key.repeat == 0) TakeScreenshot();
    return;
  }
  const bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
  if (ctrl && sym == SDLK_c) {
    // Copying is the window's: the program never sees Ctrl+C.
    if (key.repeat == 0) CopyPageText();
    return;
  }
  if (sym == SDLK_F8) {
    // F8 is a key the program ignores and no desktop or browser takes: it
    // switches reading aloud.
    if (key.repeat == 0) {
      const std::string said = read_aloud_.Toggle();
      std::printf("vk14: %s\n", said.c_str());
      std::fflush(stdout);
      ShowNotice(said);
    }
    return;
  }
  const std::optional<pc::BiosKey> bios = KeyFromPhysical(PhysicalKeyName(sym), alt);
  if (!bios) return;
  Record("key " + NameOfKey(*bios));
  pc::PushKey(*bios);
}

void SdlHost::HandleText(const char* utf8) {
  if ((SDL_GetModState() & (KMOD_ALT | KMOD_CTRL)) != 0) return;
  for (const pc::BiosKey key : KeysOfText(utf8)) {
    Record("key " + NameOfKey(key));
    pc::PushKey(key);
  }
}

void SdlHost::TakeScreenshot() {
  Frame shot;
  RenderFrame(shot);
  std::string error;
  const std::string path = SaveScreenshot(shot, UserPicturesFolder(), error);
  if (path.empty()) {
    std::fprintf(stderr, "vk14: screenshot not saved: %s\n", error.c_str());
    ShowNotice("A k\u00e9perny\u0151k\u00e9p nem menthet\u0151: " + error);
    return;
  }
  std::printf("vk14: screenshot saved to %s\n", path.c_str());
  std::fflush(stdout);
  ShowNotice("K\u00e9perny\u0151k\u00e9p: " + path.substr(path.rfind('/') + 1));
}

void SdlHost::CopyPageText() {
  const std::string text = pc::PageText(pc::SnapshotTextLayer());
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    std::fprintf(stderr, "vk14: nothing copied: %s\n", SDL_GetError());
    ShowNotice("A sz\u00f6veg nem m\u00e1solhat\u00f3");
    return;
  }
  ShowNotice("Az oldal sz\u00f6vege a v\u00e1g\u00f3lapon (Ctrl+C)");
}

void SdlHost::ShowNotice(const std::string& utf8) {
  notice_ = utf8;
  notice_until_us_ = NowUs() + kNoticeUs;
  pacer_.forced = true;
}

void SdlHost::SayInDialog(const std::string& utf8) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, vk::kIssueTitle, utf8.c_str(), window_);
}

void SdlHost::SaveWindowState() {
  const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  std::map<std::string, std::string> values{{"fullscreen", fullscreen ? "1" : ""},
                                            {"fit", whole_only_ ? "whole" : ""}};
  // A window given its scale on the command line leaves the user's own
  // size and fit alone.
  if (options_.scale > 0) values.erase("fit");
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (!fullscreen && options_.scale <= 0 && w > 0 && h > 0)
    values["window"] = std::to_string(w) + "x" + std::to_string(h);
  UserState(options_.state_folder).Set(values);
}

int SdlHost::NoticeScale() const { return std::max(1, viewport_.h / 480); }

void SdlHost::MouseToScreen(int window_x, int window_y, int& x, int& y) {
  int window_w = 1, window_h = 1;
  SDL_GetWindowSize(window_, &window_w, &window_h);
  const int drawable_w = drawable_w_, drawable_h = drawable_h_;
  const double px = static_cast<double>(window_x) * drawable_w / std::max(1, window_w);
  const double py = static_cast<double>(window_y) * drawable_h / std::max(1, window_h);
  x = static_cast<int>((px - viewport_.x) * 640.0 / std::max(1, viewport_.w));
  y = static_cast<int>((py - viewport_.y) * 480.0 / std::max(1, viewport_.h));
  x = std::clamp(x, 0, 639);
  y = std::clamp(y, 0, 479);
}

void SdlHost::Draw(bool forced) {
  const uint64_t begin_us = NowUs();
  RenderFrame(frame_);
  if (surface_mode_)
    DrawToSurface(forced);
  else
    DrawWithRenderer(forced);
  if (options_.verbose && present_costs_us_.size() < (1u << 16)) {
    present_costs_us_.push_back(static_cast<uint32_t>(NowUs() - begin_us));
  }
}

void SdlHost::DrawToSurface(bool forced) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  bool all = forced || surface != last_surface_ || surface->w != drawable_w_ || surface->h != drawable_h_ ||
             notice_shown_ != !notice_.empty();
  last_surface_ = surface;
  drawable_w_ = surface->w;
  drawable_h_ = surface->h;
  viewport_ = FitScreen(frame_.width, frame_.height, surface->w, surface->h, whole_only_);
  if (scaler_.Configure(frame_.width, frame_.height, viewport_)) all = true;
  const int top = all ? 0 : frame_.changed_top;
  const int bottom = all ? frame_.height : frame_.changed_bottom;
  if (top >= bottom) return;  // the serial moved but no pixel did
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  auto* pixels = static_cast<uint32_t*>(surface->pixels);
  const int pitch = surface->pitch / 4;
  if (all) {
    for (int y = 0; y < surface->h; ++y) std::fill_n(pixels + static_cast<size_t>(y) * pitch, surface->w, 0u);
  }
  int first = 0, last = 0;
  scaler_.Draw(frame_.pixels.data(), top, bottom, pixels, surface->w, surface->h, pitch, first, last);
  SDL_Rect rects[2];
  int count = 0;
  auto add_rows = [&](int y0, int y1) {
    y0 = std::max(0, y0);
    y1 = std::min(surface->h, y1);
    if (y0 < y1) rects[count++] = SDL_Rect{0, y0, surface->w, y1 - y0};
  };
  if (all) {
    add_rows(0, surface->h);
  } else {
    add_rows(viewport_.y + first, viewport_.y + last);
  }
  notice_shown_ = !notice_.empty();
  if (notice_shown_) {
    // Over the bottom of the picture, drawn again whenever rows under it were.
    const NoticePicture n = DrawNotice(notice_, std::min(viewport_.w, surface->w), NoticeScale());
    const int nx = std::max(0, viewport_.x), ny = std::min(viewport_.y + viewport_.h, surface->h) - n.height;
    for (int y = 0; y < n.height; ++y) {
      if (ny + y < 0 || ny + y >= surface->h) continue;
      std::copy_n(n.pixels.data() + static_cast<size_t>(y) * n.width, std::min(n.width, surface->w - nx),
                  pixels + static_cast<size_t>(ny + y) * pitch + nx);
    }
    if (!all) add_rows(ny, ny + n.height);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (count > 0) SDL_UpdateWindowSurfaceRects(window_, rects, count);
}

void SdlHost::DrawWithRenderer(bool forced) {
  if (source_ == nullptr || source_w_ != frame_.width || source_h_ != frame_.height) {
    if (source_ != nullptr) SDL_DestroyTexture(source_);
    source_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, frame_.width,
                                frame_.height);
    source_w_ = frame_.width;
    source_h_ = frame_.height;
    frame_.changed_top = 0;
    frame_.changed_bottom = frame_.height;
  }
  if (source_ == nullptr) return;
  if (frame_.changed_bottom > frame_.changed_top) {
    // Only the band of rows that changed goes into the texture.
    const SDL_Rect rows{0, frame_.changed_top, frame_.width, frame_.changed_bottom - frame_.changed_top};
    SDL_UpdateTexture(source_, &rows, frame_.pixels.data() + static_cast<size_t>(rows.y) * frame_.width,
                      frame_.width * 4);
  } else if (!forced) {
    return;  // the serial moved but no pixel did
  }

  int out_w = 640, out_h = 480;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  drawable_w_ = out_w;
  drawable_h_ = out_h;
  viewport_ = FitScreen(source_w_, source_h_, out_w, out_h, whole_only_);
  const SDL_Rect dest{viewport_.x, viewport_.y, viewport_.w, viewport_.h};

  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const bool direct_stage = viewport_.stage_w == source_w_ && viewport_.stage_h == source_h_;
  if (viewport_.Exact() || direct_stage || !SDL_RenderTargetSupported(renderer_)) {
    // One copy: exact, or a smooth fit of the source itself.
    SDL_SetTextureScaleMode(source_, viewport_.Exact() ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_RenderCopy(renderer_, source_, nullptr, &dest);
  } else {
    // Two stages: an exact nearest-neighbour upscale, then a smooth fit.
    if (stage_ == nullptr || stage_w_ != viewport_.stage_w || stage_h_ != viewport_.stage_h) {
      if (stage_ != nullptr) SDL_DestroyTexture(stage_);
      stage_w_ = viewport_.stage_w;
      stage_h_ = viewport_.stage_h;
      stage_ =
          SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, stage_w_, stage_h_);
      if (stage_ != nullptr) SDL_SetTextureScaleMode(stage_, SDL_ScaleModeLinear);
    }
    SDL_SetTextureScaleMode(source_, SDL_ScaleModeNearest);
    if (stage_ != nullptr && SDL_SetRenderTarget(renderer_, stage_) == 0) {
      SDL_RenderCopy(renderer_, source_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      SDL_RenderCopy(renderer_, stage_, nullptr, &dest);
    } else {
      SDL_RenderCopy(renderer_, source_, nullptr, &dest);
    }
  }
  if (!notice_.empty()) {
    const NoticePicture n = DrawNotice(notice_, viewport_.w, NoticeScale());
    if (notice_texture_ != nullptr) SDL_DestroyTexture(notice_texture_);
    notice_texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, n.width, n.height);
    if (notice_texture_ != nullptr) {
      SDL_UpdateTexture(notice_texture_, nullptr, n.pixels.data(), n.width * 4);
      const SDL_Rect at{viewport_.x, viewport_.y + viewport_.h - n.height, n.width, n.height};
      SDL_RenderCopy(renderer_, notice_texture_, nullptr, &at);
    }
  }
  notice_shown_ = !notice_.empty();
  SDL_RenderPresent(renderer_);
}

void SdlHost::Record(const std::string& line) {
  if (record_ == nullptr) return;
  const uint64_t now = NowUs();
  const uint64_t gap_ms = (now - last_record_us_) / 1000;
  // The pause goes before the line it led up to: 250,400 us since the last line gives "wait 250".
  // The first line has no pause, as last_record_us_ is still 0, and gaps under 1 ms are left out.
  if (last_record_us_ != 0 && gap_ms > 0)
    std::fprintf(record_, "wait %llu\n", static_cast<unsigned long long>(gap_ms));
  std::fprintf(record_, "%s\n", line.c_str());
  // Flushed line by line, so a run that ends abruptly still leaves its script up to the last
  // input.
  std::fflush(record_);
  last_record_us_ = now;
}

std::vector<std::string> SdlHost::AudioOutputs() { return SdlAudioOutputs(); }

std::string SdlHost::SavedAudioOutput() { return UserState(options_.state_folder).Get("sound-output"); }

void SdlHost::SaveAudioOutput(const std::string& name) {
  UserState(options_.state_folder).Set({{"sound-output", name}});
}

bool SdlHost::OpenAudio(pc::AudioSpec& audio_format, pc::AudioCallback callback, void* user) {
  if (!options_.audio || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = audio_format.rate_hz;
  want.format = AUDIO_S16SYS;
  want.channels = static_cast<Uint8>(audio_format.channels);
  want.samples = static_cast<Uint16>(std::clamp(audio_format.buffer_frames, 64, 8192));
  want.callback = &SdlHost::AudioTrampoline;
  want.userdata = this;
  SDL_AudioSpec have{};
  audio_callback_ = callback;
  audio_user_ = user;
  // No name: the system's default output (followed when it changes). A
  // named output that is not there now plays through the default, and the
  // caller is told.
  std::string name = audio_format.output_name;
  if (!name.empty()) {
    const std::vector<std::string> outputs = SdlAudioOutputs();
    audio_format.output_found = std::find(outputs.begin(), outputs.end(), name) != outputs.end();
    if (!audio_format.output_found || name == outputs.front()) name.clear();
  }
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
  Verbose(std::string("audio ") + SDL_GetCurrentAudioDriver() + ", " + std::to_string(have.freq) + " Hz, " +
          std::to_string(have.samples) + " frames a buffer (" +
          std::to_string(have.samples * 1000 / std::max(1, have.freq)) + " ms)");
  return true;
}

void SdlHost::AudioTrampoline(void* user, Uint8* stream, int length) {
  auto* self = static_cast<SdlHost*>(user);
  // length is in bytes and a sample takes 2, so 4096 bytes of stereo are 1024 frames.
  const int frames = length / (2 * self->audio_channels_);
  // The buffer is silenced first, so whatever the callback leaves unwritten is heard as silence.
  std::fill(stream, stream + length, 0);
  if (self->audio_callback_ != nullptr) {
    self->audio_callback_(self->audio_user_, reinterpret_cast<int16_t*>(stream), frames);
  }
}

// Holds the callback off while the caller changes data it shares with it. Without a device there
// is no callback, and the call does nothing.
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
  // The device is closed before the callback is cleared, so the audio thread is done with it by
  // then. A second call finds the device at 0 and returns, which lets the destructor call this in
  // any case.
  SDL_CloseAudioDevice(audio_device_);
  audio_device_ = 0;
  audio_callback_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace host
