// 256-colour PCX pictures stored as entries of the data file, streamed
// through the TransferBuffer in 30000-byte blocks and decoded straight into
// the video window.
//
// None of these touches the mouse pointer: callers hide it first. A name
// that is not in the directory, or an entry that cannot be one of our
// pictures (shorter than header + palette, a negative extent, not 8 bits in
// one plane with run-length coding), draws nothing.
#pragma once

#include <cstdint>
#include <string_view>

namespace vk {

// A full-screen picture with all 256 colours, decoded under a black
// palette. A 320x200 picture switches to the 320x200 mode first.
void ShowScreenPicture(std::string_view name);
// A picture with its top-left pixel at (x, y). With the flag, colours
// 110..255 are blacked out while it is decoded and then come from the
// picture; 0..109 are left alone.
void DrawPicture(std::string_view name, uint16_t x, uint16_t y, bool with_palette);
// A picture of a control (a button, the slider's knob), drawn as
// DrawPicture without its palette but not listed among the screen's
// pictures: it is part of the frame around the text.
void DrawControlPicture(std::string_view name, uint16_t x, uint16_t y);
// The picture alone, centred, until a key or a mouse button; F2 saves the
// entry to disk meanwhile. Returns with the 640x480 mode set again.
void ViewPicture(std::string_view name);
// Waits for a key or a mouse button; F2 extracts the entry `name`.
void WaitKeyOrClick(std::string_view name);

}  // namespace vk
