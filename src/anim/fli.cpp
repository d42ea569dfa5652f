// The FLI player: frames are read one at a time from the data file into a
// 65520-byte frame buffer and decoded straight onto the screen, centred in
// the frame picture ANIMKEP.PCX.
#include "anim/fli.h"

#include <memory>

#include "format/fli_decode.h"
#include "archive/archive.h"
#include "graphics/pcx.h"
#include "graphics/pointer.h"
#include "graphics/screen.h"
#include "input/input.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/text_layer.h"
#include "platform/vga.h"
#include "session/settings.h"
#include "session/session.h"

namespace vk {
namespace {

constexpr uint32_t kMemoryNeeded = 70000;
constexpr uint32_t kFrameBufferBytes = 65520;
constexpr uint16_t kOriginX = 160;
constexpr uint16_t kOriginY = 140;

constexpr const char* kNoMemoryLine = "Sajnos nincs el\x82g mem\xA2ria az anim\xA0"
                                      "ci\xA2 lej\xA0tsz\xA0s\xA0hoz! :((";
constexpr const char* kNoMemoryHint = "Pr\xA2"
                                      "b\xA0ld meg NOSOUND-dal, vagy EMS-sel...";

// Pixels go to the frame area of the screen, colours to the DAC ports.
struct ScreenSink {
  void Pixel(uint32_t d, uint8_t colour) {
    PutPixel(static_cast<uint16_t>(kOriginX + d % kFliWidth), static_cast<uint16_t>(kOriginY + d / kFliWidth),
             colour);
  }
  void DacIndex(uint8_t i) { pc::OutPort(0x3C8, i); }
  void DacData(uint8_t v) { pc::OutPort(0x3C9, v); }
  void Black() { FillRect(kOriginX, kOriginY, kOriginX + kFliWidth - 1, kOriginY + kFliHeight - 1, 0); }
};

// The frame buffer, counted against the machine's free memory while held.
class FrameBufferHold {
 public:
  FrameBufferHold() : taken_(pc::DosAllocate(kFrameBufferBytes)) {
    if (taken_) bytes_ = std::make_unique<uint8_t[]>(kFrameBufferBytes);
  }
  ~FrameBufferHold() {
    if (taken_) pc::DosRelease(kFrameBufferBytes);
  }
  FrameBufferHold(const FrameBufferHold&) = delete;
  FrameBufferHold& operator=(const FrameBufferHold&) = delete;
  bool taken() const { return taken_; }
  uint8_t* data() { return bytes_.get(); }

 private:
  bool taken_;
  std::unique_ptr<uint8_t[]> bytes_;
};

void ShowNoMemoryMessage() {
  SetTextMode();
  pc::ConsoleWriteLine(ConsoleBanner);
  pc::ConsoleWriteLine();
  pc::ConsoleWriteLine(kNoMemoryLine);
  pc::ConsoleWrite(kNoMemoryHint);
  DiscardKeys();
  for (;;) {
    const uint8_t key = ReadKey();
    if (key == 0) {
      ReadKey();
      break;
    }
    if (key != 0xFF) break;
  }
  SetGraphicsMode();
}

bool InputWaiting() {
  if (!pc::Keyboard().buffer.empty() || pc::Keyboard().scan_pending) return true;
  return Input().MousePresent && (pc::MouseDriver().buttons & 3) != 0;
}

// Waits `speed` vertical retraces. Input ends the wait early: the check
// after the frame then stops the animation, so a damaged speed field cannot
// hold the reader for minutes.
void FrameDelay(uint16_t speed) {
  for (uint16_t i = 0; i < speed; ++i) {
    while ((pc::InPort(0x3DA) & 0x08) == 0) {
    }
    while ((pc::InPort(0x3DA) & 0x08) != 0) {
    }
    pc::CheckQuit();
    if (InputWaiting()) return;
  }
}

enum class FrameOutcome { kShown, kEnd };

// Reads frame `number` from the data file's position and shows it.
FrameOutcome PlayFrame(uint16_t handle, uint8_t* buffer, uint32_t number, uint16_t speed) {
  uint8_t header[kFliFrameHeaderBytes];
  uint32_t got = 0;
  if (pc::DosRead(handle, header, sizeof header, got) != pc::kDosOk || got < sizeof header)
    return FrameOutcome::kEnd;
  const std::span<const uint8_t> head(header, sizeof header);
  const uint32_t frame_size = FliDword(head, 0);
  const uint16_t chunk_count = FliWord(head, 6);
  const uint32_t data_bytes = frame_size > kFliFrameHeaderBytes ? frame_size - kFliFrameHeaderBytes : 0;

  if (data_bytes > kFrameBufferBytes) {
    // Does not fit the buffer: pass over it and keep the frames after it.
    uint32_t here = 0;
    if (pc::DosTell(handle, here) != pc::kDosOk) return FrameOutcome::kEnd;
    const uint64_t next = static_cast<uint64_t>(here) + data_bytes;
    if (next > 0xFFFFFFFFu || pc::DosSeek(handle, static_cast<uint32_t>(next)) != pc::kDosOk)
      return FrameOutcome::kEnd;
  } else {
    got = 0;
    if (data_bytes > 0 && pc::DosRead(handle, buffer, data_bytes, got) != pc::kDosOk) got = 0;
    ScreenSink sink;
    DecodeFrame(std::span<const uint8_t>(buffer, got), chunk_count, number, sink);
  }
  FrameDelay(speed);
  return FrameOutcome::kShown;
}

}  // namespace

void PlayAnimation(std::string_view name) {
  const uint16_t row = FindEntry(name);
  if (row == 0) return;

  if (pc::DosLargestFreeBlock() < kMemoryNeeded) {
    ShowNoMemoryMessage();
    return;
  }

  SetGraphicsMode();
  ShowScreenPicture(kAnimationBackdrop);
  // Its frames are no text: the layer names the animation instead.
  pc::LayerScreen(name, pc::ScreenKind::kAnimation);

  FrameBufferHold frame_buffer;
  if (!frame_buffer.taken()) return;

  const ArchiveState& archive = Archive();
  if (!archive.DataFileOpen) return;
  const uint16_t handle = archive.DataFile;
  uint8_t header[kFliHeaderBytes];
  uint32_t got = 0;
  if (Row(row).Offset < 0 || pc::DosSeek(handle, static_cast<uint32_t>(Row(row).Offset)) != pc::kDosOk)
    return;
  if (pc::DosRead(handle, header, sizeof header, got) != pc::kDosOk || got < sizeof header) return;
  const std::span<const uint8_t> head(header, sizeof header);
  if (FliWord(head, 4) != kFliMagic) return;
  const uint32_t frames = FliWord(head, 6);
  const uint16_t speed = FliWord(head, 16);

  uint32_t frame = 0;
  bool last_played = false;
  if (PlayFrame(handle, frame_buffer.data(), frame, speed) == FrameOutcome::kShown) {
    last_played = frame + 1 >= frames;
    while (frame + 1 < frames) {
      ++frame;
      if (PlayFrame(handle, frame_buffer.data(), frame, speed) == FrameOutcome::kEnd) break;
      if (frame + 1 >= frames) last_played = true;
      if (InputPending()) break;
    }
  }
  Settings().Record.AnimationCompleted = last_played ? 1 : 0;
  SettingsChanged();
}

}  // namespace vk
