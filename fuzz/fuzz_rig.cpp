/*
 * Builds the setting in which a fuzz input runs: a fresh headless machine and a real data file on
 * disk. Boot has to come first, because it enters the scratch folder against which the relative
 * file names here resolve. BindIssue then writes, binds and opens the data file through the
 * program's own code. The host and the table stay in statics between inputs.
 */
#include "fuzz_rig.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "archive/archive.h"
#include "archive/xms_cache.h"
#include "format/data_file.h"
#include "graphics/screen.h"
#include "host/headless/headless_host.h"
#include "host/headless/script.h"
#include "input/input.h"
#include "platform/console.h"
#include "platform/exit.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/soundlib/soundlib.h"
#include "shell/shell.h"

namespace fuzzrig {

namespace fs = std::filesystem;

namespace {

// The scratch folder lives in memory when the system offers it.
void EnterScratchOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  // The process id keeps fuzz processes running side by side out of each other's files.
  const fs::path dir = base / ("vk14_fuzz_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::current_path(dir);
}

std::unique_ptr<host::HeadlessHost>& Host() {
  static std::unique_ptr<host::HeadlessHost> host;
  return host;
}

}  // namespace

void Boot(std::string_view script, bool graphics) {
  EnterScratchOnce();
  host::HeadlessOptions options;
  std::string error;
  host::ParseScript(std::string(script), options.script, error);
  options.audio = false;
  options.shots_dir = ".";
  auto next = std::make_unique<host::HeadlessHost>(std::move(options));
  vk::ResetArchiveState();  // before the old machine's files go
  pc::BootMachine(*next, {});
  // The previous host is destroyed only here, once the machine has been booted on its successor.
  Host() = std::move(next);
  pc::Console().mirror_to_stdout = false;

  vk::ResetProgram();
  pc::SoundResetLibrary();
  if (graphics) {
    vk::SetGraphicsMode();
    vk::Input().MousePresent = vk::MouseReset();
  }
}

void BindIssue(const std::vector<Entry>& entries, bool xms) {
  static vk::LoadedIssueTable table;
  constexpr uint8_t kKey = 0x6B;
  std::vector<vk::DataEntry> data;
  for (const auto& e : entries) data.push_back({e.name, std::string(e.bytes), e.pages});
  vk::WriteDataFile(vk::kDataFileName, data, kKey);
  // Same entries and key as the file just written, so the directory agrees with it.
  vk::TableOfRows(vk::DataRows(data), kKey, table);
  vk::BindIssue(table.table);
  if (!vk::OpenDataFile()) std::abort();
  vk::Archive().BuffersAllocated = true;
  if (xms) vk::UploadToXms(true);
}

void WriteFile(const std::string& name, std::string_view bytes) {
  // Truncation matters because the folder outlives an input: a shorter file must not keep a longer
  // one's tail.
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void NoteEnded() {
  try {
    // Rethrows the exception being handled to sort it by type; with none in flight this would
    // terminate the process.
    throw;
  } catch (const pc::QuitSignal&) {
  } catch (const pc::ProgramExit&) {
  }
}

}  // namespace fuzzrig
