// Error texts, memory blocks, files and the two players' identify tests.
#include <cstring>
#include <new>
#include <string>

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/exit.h"
#include "platform/soundlib/soundlib_state.h"

namespace pc {

namespace soundlib {

// The state is built on the first call and is the same object for every caller, so the file,
// memory and playback operations all share it.
LibraryState& Lib() {
  static LibraryState state;
  return state;
}

// With a handler set, the code goes to it and then back to the caller, who must still stop its own
// work. Without one the call does not return: output is closed first, so the mixing callback has
// ended before the message is written and ProgramExit unwinds the stack. SoundClose reports
// nothing through here, so the two cannot recurse.
int Fail(int code) {
  if (Lib().handler != nullptr) {
    Lib().handler(code);
    return code;
  }
  SoundClose();
  ConsoleWriteLine(std::string("MIDAS Error: ") + SoundErrorMessage(code));
  throw ProgramExit{1};
}

}  // namespace soundlib

using soundlib::Lib;

const char* SoundErrorMessage(int code) {
  static const char* const kMessages[kSoundErrorCount] = {
      "OK",
      "Undefined error",
      "Out of memory",
      "Invalid memory block",
      "Unable to open file",
      "Unable to read file",
      "Unable to write file",
      "Unable to close file",
      "Unexpected end of file",
      "Invalid module file",
      "Invalid configuration file",
      "Sound system not initialised",
      "Sound system already initialised",
      "Invalid module handle",
      "Invalid argument",
  };
  if (code < 0 || code >= kSoundErrorCount) return "Undefined error";
  return kMessages[code];
}

void SoundSetErrorHandler(SoundErrorHandler handler) { Lib().handler = handler; }

// Errors here come back as plain codes and do not pass through Fail. The block is zero-filled and
// stays owned by the library: it lives until SoundFree or SoundResetLibrary, and SoundClose leaves
// it alone.
int SoundAllocate(uint32_t bytes, void** block) {
  if (block == nullptr || bytes == 0) return kSoundInvalidArgument;
  std::unique_ptr<uint8_t[]> memory(new (std::nothrow) uint8_t[bytes]());
  if (!memory) return kSoundOutOfMemory;
  *block = memory.get();
  // Moving the owner into the map does not move the bytes, so the raw address serves as the key.
  Lib().blocks[*block] = std::move(memory);
  return kSoundOk;
}

int SoundFree(void* block) {
  auto it = Lib().blocks.find(block);
  // Null, a foreign pointer and a block already freed all end here, because none of them is a key
  // in the map.
  if (it == Lib().blocks.end()) return kSoundInvalidBlock;
  Lib().blocks.erase(it);
  return kSoundOk;
}

int SoundFileExists(const char* name, int* exists) {
  if (name == nullptr || exists == nullptr) return kSoundInvalidArgument;
  *exists = DosExists(name) ? 1 : 0;
  return kSoundOk;
}

int SoundFileOpen(const char* name, int* handle) {
  if (name == nullptr || handle == nullptr) return kSoundInvalidArgument;
  uint16_t dos = 0;
  // The library number is taken only after a successful open, so a failed one uses up no handle.
  if (DosOpen(name, DosAccess::kRead, dos) != kDosOk) return kSoundFileOpen;
  *handle = Lib().next_file++;
  Lib().files[*handle] = dos;
  return kSoundOk;
}

int SoundFileRead(int handle, void* destination, uint32_t bytes) {
  auto it = Lib().files.find(handle);
  if (it == Lib().files.end() || destination == nullptr) return kSoundInvalidArgument;
  uint32_t got = 0;
  if (DosRead(it->second, destination, bytes, got) != kDosOk) return kSoundFileRead;
  // A short read is reported by code alone: asking for 100 bytes and getting 60 gives
  // kSoundEndOfFile, and the 60 is not passed on.
  return got < bytes ? kSoundEndOfFile : kSoundOk;
}

int SoundFileClose(int handle) {
  auto it = Lib().files.find(handle);
  if (it == Lib().files.end()) return kSoundInvalidArgument;
  const uint16_t dos = it->second;
  // The entry goes before the DOS close, so the handle is dead even when that close fails.
  Lib().files.erase(it);
  return DosClose(dos) == kDosOk ? kSoundOk : kSoundFileClose;
}

namespace {

// Reads bytes 44 to 47, so the header must hold at least 48 bytes.
int IdentifyS3m(const uint8_t* header, int* recognised) {
  if (header == nullptr || recognised == nullptr) return kSoundInvalidArgument;
  *recognised = std::memcmp(header + 44, "SCRM", 4) == 0 ? 1 : 0;
  return kSoundOk;
}

// Only the four-channel kinds: the player mixes four channels.
int IdentifyMod(const uint8_t* header, int* recognised) {
  // The signature sits at bytes 1080 to 1083, so this test needs 1084 bytes of header.
  if (header == nullptr || recognised == nullptr) return kSoundInvalidArgument;
  static const char* const kSignatures[] = {"M.K.", "M!K!", "FLT4", "4CHN"};
  *recognised = 0;
  for (const char* signature : kSignatures)
    if (std::memcmp(header + 1080, signature, 4) == 0) *recognised = 1;
  return kSoundOk;
}

int SetVolume(int volume) {
  // Kept across close and initialise, so a restarted module comes back at
  // the volume last set.
  if (volume < 0 || volume > 64) return kSoundInvalidArgument;
  // Relaxed order is enough because the callback reads this number by itself; no other data is
  // published with it.
  Lib().master_volume.store(volume, std::memory_order_relaxed);
  return kSoundOk;
}

}  // namespace

const ModulePlayer kS3mPlayer{"Scream Tracker 3 Module Player", IdentifyS3m, SetVolume};
const ModulePlayer kModPlayer{"ProTracker Module Player", IdentifyMod, SetVolume};

}  // namespace pc
