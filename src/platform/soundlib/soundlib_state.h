// Inside the sound library: its state and the shared error path.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/soundlib/soundlib.h"

struct openmpt_module;

namespace pc::soundlib {

struct LoadedModule {
  openmpt_module* module = nullptr;
  const ModulePlayer* player = nullptr;
};

struct LibraryState {
  SoundConfig config;
  // The named output of a configured device 1..3 (UTF-8, "" the default):
  // chosen in the dialog, kept by the host beside SOUND.CFG.
  std::string output_name;
  SoundErrorHandler handler = nullptr;
  // Output.
  bool initialised = false;
  bool silent = false;  // initialised, but there is no output
  bool output_notice_written = false;
  bool mono = false;
  AudioSpec granted;
  // Modules by handle; the one being mixed.
  std::map<int, LoadedModule> modules;
  int next_handle = 1;
  openmpt_module* playing = nullptr;  // read by the callback under the lock
  std::atomic<int> master_volume{64};
  bool host_applies_volume = false;  // the callback mixes at full volume
  // Memory blocks and open files.
  std::map<void*, std::unique_ptr<uint8_t[]>> blocks;
  std::map<int, uint16_t> files;  // library handle -> DOS handle
  int next_file = 1;
  // Sound mixed ahead at full volume, interleaved stereo (callback only,
  // emptied under the lock whenever the music changes). The module library
  // runs about once a second, in one stretch, instead of at every buffer;
  // the callback hands the sound out with the master volume applied, so a
  // volume step is still heard at the next buffer.
  std::vector<int16_t> ahead;
  size_t ahead_frames = 0;            // mixed
  size_t ahead_next = 0;              // handed out
  std::vector<int16_t> mono_scratch;  // callback only
};

LibraryState& Lib();

// A host's UTF-8 output name in the display's code page 852 ('?' for what
// it lacks), cut to `width` with "..." at its end.
std::string OutputNameForText(const std::string& utf8, size_t width = 60);

// The way the self-handling operations report an error: the handler, or
// the library's own message and the end of the run. Returns the code when a
// handler chose to return.
int Fail(int code);

}  // namespace pc::soundlib
