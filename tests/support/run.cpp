/*
 * Runs the reader as a child process through the shell and collects its output, error text and
 * exit code. PrepareDemoRun makes a working folder with the built data and music files, which the
 * caller passes to RunReader as cwd and removes itself. RunReader builds one command line, with
 * ReaderCommand choosing the program, and reads the pipe to its end before it takes the exit
 * status. Paths and arguments go through Quote, while the shell prefix and the runner stay open to
 * the shell.
 */
#include "support/run.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vktest {

namespace fs = std::filesystem;

namespace {

// Inside single quotes the shell takes all characters literally except the quote itself, so that
// one closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

}  // namespace

// An empty TMPDIR counts as unset. Returns an empty string when the folder cannot be made.
std::string MakeTempDir(const std::string& tag) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/vk14-" + tag + "-XXXXXX";
  // mkdtemp writes the final name into its argument, which must be writable and end in a zero
  // byte.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const char* made = mkdtemp(buffer.data());
  return made ? std::string(made) : std::string();
}

std::string CopyInto(const std::string& file, const std::string& folder) {
  const fs::path target = fs::path(folder) / fs::path(file).filename();
  fs::copy_file(file, target, fs::copy_options::overwrite_existing);
  // copy_file takes over the permissions too, so a copy of a read-only file would be read-only.
  fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
  return target.string();
}

std::string BuildPath(const std::string& name) { return std::string(VK14_BUILD_DIR) + "/" + name; }

bool FileExists(const std::string& path) { return fs::exists(path); }

// Gives 0 for a missing file as well as for an empty one.
uint64_t FileSize(const std::string& path) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  return ec ? 0 : size;
}

// A file that cannot be opened reads as an empty string.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string PrepareDemoRun(const std::string& tag) {
  const std::string dir = MakeTempDir(tag);
  for (const auto& entry : fs::directory_iterator(VK14_BUILD_DIR)) {
    const std::string name = entry.path().filename().string();
    // The last four characters, compared with case: "A.MOD" is copied, "a.mod" is not.
    const std::string ext = name.size() > 4 ? name.substr(name.size() - 4) : "";
    if (name == "VK#14.DAT" || name == "VK#14.TBL" || ext == ".MOD" || ext == ".S3M") {
      CopyInto(entry.path().string(), dir);
    }
  }
  // RunReader names this folder as the default --drive-c.
  fs::create_directories(dir + "/drive_c");
  return dir;
}

// The reader the whole-program tests run: the build's own, or the one
// VK14_TEST_READER names, started through VK14_TEST_RUNNER when that is set
// (words split at spaces: "wine" runs the Windows build through Wine).
std::string ReaderCommand(const std::string& binary) {
  const char* runner = std::getenv("VK14_TEST_RUNNER");
  const char* other = std::getenv("VK14_TEST_READER");
  // The two variables replace only the build's own reader; another binary named in the options
  // runs directly.
  const bool demo = binary == std::string(VK14_BINARY);
  std::string command = demo && other != nullptr && *other != '\0' ? Quote(other) : Quote(binary);
  if (demo && runner != nullptr && *runner != '\0') command = std::string(runner) + " " + command;
  return command;
}

bool ReaderSeesLinksAsFiles() {
  // Nothing is probed: the answer is whether a runner is set.
  const char* runner = std::getenv("VK14_TEST_RUNNER");
  return runner != nullptr && *runner != '\0';
}

ReaderRun RunReader(const ReaderOptions& options) {
  ReaderRun run;
  const std::string binary = options.binary.empty() ? std::string(VK14_BINARY) : options.binary;
  // If the cd fails, && keeps the reader from starting in the wrong folder.
  std::string command =
      "cd " + Quote(options.cwd) + " && " + options.shell_prefix + " " + ReaderCommand(binary);
  if (options.headless) command += " --headless --shots .";
  bool has_drive = false;
  // A --drive-c among the test's own arguments replaces the default one.
  for (const auto& arg : options.args) has_drive = has_drive || arg == "--drive-c";
  if (!has_drive && options.headless) command += " --drive-c " + Quote(options.cwd + "/drive_c");
  // The script and the captured error stream live in a folder of their own,
  // so runs that share a working folder (the build folder) never read each
  // other's, and the working folder holds only what the reader made.
  const std::string own = MakeTempDir("run");
  if (!options.script.empty()) {
    const std::string script_path = own + "/script.vks";
    WriteWholeFile(script_path, options.script);
    command += " --play " + Quote(script_path);
  }
  for (const auto& arg : options.args) command += " " + Quote(arg);
  const std::string err_path = own + "/stderr.txt";
  // popen passes on standard output only, so errors go through a file. With /dev/null as input the
  // reader cannot wait for the terminal.
  command += " 2>" + Quote(err_path) + " </dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  // Waits for the child to end, so the error file is complete when it is read below. It must be
  // read before its folder is removed.
  const int status = pclose(pipe);
  // -1 means that the shell did not exit normally, for example because a signal ended it.
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.err = ReadWholeFile(err_path);
  std::error_code ignored;
  fs::remove_all(own, ignored);
  return run;
}

}  // namespace vktest
