// The page's sound output: an audio worklet (web/vk14-audio.js) that plays
// a ring of frames on the browser's audio thread and asks the page for
// more; the page answers with the program's mixing at full volume
// (vk14_web_mix), a fifth of a second at a time, and tells the worklet the
// music volume on its own, which it applies as the frames go out. Behind it
// a gain node mutes; browsers without worklets get a script processor. An audio context made before the user
// touched the page starts suspended: the first key, click or tap resumes it.
#pragma once

namespace host {

// Opens the output at about `rate_hz`; the context's own rate, 0 when the
// page has no sound.
int OpenWebAudio(int rate_hz);
void CloseWebAudio();
// The music volume (0..64) the frames are played at from now on.
void SetWebAudioVolume(int volume);
// Drops the frames not yet played (the music changed).
void FlushWebAudio();

// Frames the page asks for at a time: 186 ms at 44.1 kHz.
inline constexpr int kWebAudioChunkFrames = 8192;

}  // namespace host
