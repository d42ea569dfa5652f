// The palette of MENUKEP.PCX, which is in force for everything drawn over
// it: 0..99 belong to the frame art, 100..109 are the reader's interface
// colours (108 white, 109 black), 110..255 are left to article pictures.
#pragma once

#include <algorithm>

#include "canvas.h"

namespace art::ui {

constexpr uint8_t kBlack = 0;
constexpr int kSteel = 1, kSteelCount = 24;  // dark navy-grey .. pale steel
constexpr int kGold = 25, kGoldCount = 16;   // brown .. pale gold
constexpr int kRed = 41, kRedCount = 12;
constexpr int kGreen = 53, kGreenCount = 12;
constexpr int kBlue = 65, kBlueCount = 16;  // night blue .. sky blue
constexpr int kCyan = 81, kCyanCount = 12;
constexpr int kGrey = 93, kGreyCount = 7;
constexpr uint8_t kWhite = 108, kOutline = 109;

inline uint8_t Steel(int i) { return static_cast<uint8_t>(kSteel + std::clamp(i, 0, kSteelCount - 1)); }
inline uint8_t Gold(int i) { return static_cast<uint8_t>(kGold + std::clamp(i, 0, kGoldCount - 1)); }
inline uint8_t Red(int i) { return static_cast<uint8_t>(kRed + std::clamp(i, 0, kRedCount - 1)); }
inline uint8_t Green(int i) { return static_cast<uint8_t>(kGreen + std::clamp(i, 0, kGreenCount - 1)); }
inline uint8_t Blue(int i) { return static_cast<uint8_t>(kBlue + std::clamp(i, 0, kBlueCount - 1)); }
inline uint8_t Cyan(int i) { return static_cast<uint8_t>(kCyan + std::clamp(i, 0, kCyanCount - 1)); }

// Fills entries 0..255 of img with the interface palette.
void LoadInterfacePalette(IndexedImage& img);

}  // namespace art::ui
