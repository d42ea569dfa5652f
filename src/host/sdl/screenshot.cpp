/*
 * Finds the user's pictures folder and saves a rendered frame there as a PNG. The folder comes
 * from the system's own answer if it has one, else from the text of user-dirs.dirs and the
 * environment, which PicturesFolder weighs without touching the disk. SaveScreenshot then takes
 * the first free name for the current second and reports failure through an empty path and the
 * error text.
 */
#include "host/sdl/screenshot.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "host/frame_png.h"
#include "os/os.h"

namespace host {

namespace {

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

}  // namespace

std::string PicturesFolder(const std::function<const char*(const char*)>& env, const std::string& user_dirs) {
  const char* home_env = env("HOME");
  const std::string home = home_env != nullptr ? home_env : "";
  std::string found;
  // Only a starting value: a usable line in user_dirs replaces it, and the last such line wins.
  if (const char* value = env("XDG_PICTURES_DIR"); value != nullptr && *value != '\0') found = value;
  std::stringstream lines(user_dirs);
  std::string line;
  while (std::getline(lines, line)) {
    line = Trim(line);
    if (line.rfind("XDG_PICTURES_DIR=", 0) != 0) continue;
    std::string value = Trim(line.substr(17));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    // The 5 characters of $HOME give way to the real home, so "$HOME/Images" with home /home/u
    // becomes /home/u/Images.
    if (value.rfind("$HOME", 0) == 0) {
      value = home + value.substr(5);
    } else if (value.empty() || value[0] != '/') {
      continue;  // only the two forms xdg-user-dirs writes
    }
    found = value;
  }
  // A folder equal to $HOME means "not set" to xdg-user-dirs.
  while (found.size() > 1 && found.back() == '/') found.pop_back();
  // A file entry of "$HOME/" has lost its slash by now, equals home and so ends as home plus
  // /Pictures.
  if (found.empty() || found == home) found = (home.empty() ? std::string(".") : home) + "/Pictures";
  return found;
}

std::string UserPicturesFolder() {
  if (std::string known = os::PicturesFolder(); !known.empty()) return known;
  std::string config;
  // A relative XDG_CONFIG_HOME is passed over in favour of .config under HOME.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/') {
    config = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr) {
    config = std::string(home) + "/.config";
  }
  std::string text;
  if (!config.empty()) {
    // A file that cannot be opened leaves the text empty, so the environment or the default
    // decides.
    std::ifstream in(config + "/user-dirs.dirs");
    std::stringstream all;
    all << in.rdbuf();
    text = all.str();
  }
  return PicturesFolder([](const char* name) { return std::getenv(name); }, text);
}

std::string SaveScreenshot(const Frame& frame, const std::string& folder, std::string& error) {
  if (frame.width <= 0 || frame.height <= 0) {
    error = "no screen to save";
    return "";
  }
  // A folder the user linked elsewhere is used where it points.
  os::MakeFolders(folder);
  os::Info info;
  // Success is judged by what stands at the path now, so a folder that already existed passes.
  if (os::GetInfo(folder, info) != os::Error::kOk || info.kind != os::Kind::kFolder) {
    error = "cannot make the folder " + folder;
    return "";
  }
  const std::tm local = os::LocalTime(std::time(nullptr));
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  // The first try has no suffix, later ones add -1 to -99; only a name already taken moves on to
  // the next.
  for (int n = 0; n < 100; ++n) {
    const std::string path =
        folder + "/vk14-" + stamp + (n == 0 ? std::string() : "-" + std::to_string(n)) + ".png";
    os::File created = os::kNoFile;
    const os::Error e = os::CreateNew(path, created);
    if (e == os::Error::kExists) continue;
    if (e != os::Error::kOk) {
      error = "cannot write " + path + ": " + os::LastErrorText();
      return "";
    }
    FILE* file = os::StreamOf(created, "wb");
    if (file == nullptr || !WriteFramePng(file, frame)) {
      // Removes the new file so that a failed write leaves no partial picture under that name.
      os::Remove(path);
      error = "cannot write " + path;
      return "";
    }
    return path;
  }
  error = "too many screenshots in this second";
  return "";
}

}  // namespace host
