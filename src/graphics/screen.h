// The 640x480 screen with 256 colours through the VBE window and its banks,
// the BIOS 320x200 and text modes, pixels, rectangles and the retrace wait.
#pragma once

#include <cstdint>

namespace vk {

struct VesaWindowInfo {
  uint8_t granularity = 0;   // KB
  uint8_t write_window = 0;  // 0 = A, 1 = B
  uint8_t read_window = 0;
};

struct ScreenState {
  VesaWindowInfo VesaWindows;
  uint8_t CurrentBank = 0;
};

ScreenState& Screen();
void ResetScreenState();

void ResetBank();
bool DetectVesa();
void SetGraphicsMode();
void SetMode320x200();
void SetTextMode();
void SelectWriteBank(uint16_t bank);
void SelectReadBank(uint16_t bank);
void PutPixel(uint16_t x, uint16_t y, uint8_t colour);
uint8_t GetPixel(uint16_t x, uint16_t y);
void FillRect(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t colour);
void DrawFrame(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t colour);
void WaitRetrace();

// Runs of pixels at successive linear screen offsets (y * 640 + x), each
// pixel under PutPixel's rule (its bank mapped when it differs from
// CurrentBank), stored one bank piece at a time.
void WritePixelRun(uint32_t offset, const uint8_t* colours, uint32_t count);
void FillPixelRun(uint32_t offset, uint8_t colour, uint32_t count);

}  // namespace vk
