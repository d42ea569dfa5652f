#include "host/places.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "format/issue_names.h"

namespace host {

namespace {

constexpr const char* kShareSuffix = "/../share/vornikal14";

// Whether a folder holds an entry named like the data file (matched without
// regard to case, as the reader's file layer does). Any kind counts: a data
// file that cannot be read is still the one the user meant, and the program
// says what is wrong with it.
bool HoldsIssue(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return false;
  bool found = false;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    for (char& c : name) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    if (name == vk::kDataFileName) {
      found = true;
      break;
    }
  }
  closedir(dir);
  return found;
}

std::string ExecutableFolder() {
  std::vector<char> buffer(4096);
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return "";
  std::string path(buffer.data(), static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// "/usr/bin/../share/vornikal14" as "/usr/share/vornikal14", for messages.
std::string Tidy(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string out = real;
  std::free(real);
  return out;
}

}  // namespace

Places ChoosePlaces(const PlaceFacts& facts) {
  Places places;
  const std::string user_folder = facts.data_home.empty() ? "" : facts.data_home + "/vornikal14";
  places.drive_c = (user_folder.empty() ? std::string("vornikal14") : user_folder) + "/drive_c";
  const bool magazine_folder = facts.current_has_issue && !facts.current_is_exe_folder;
  if (facts.table_given || magazine_folder || facts.exe_folder.empty()) return places;
  if (facts.exe_folder_has_issue) {
    places.issue_folder = facts.exe_folder;
  } else if (facts.share_folder_has_issue) {
    places.issue_folder = facts.share_folder;
  } else {
    return places;  // no issue anywhere: the program says the file is missing
  }
  places.run_folder = user_folder;
  return places;
}

std::string UserDataHome() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') return xdg;
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    return std::string(home) + "/.local/share";
  }
  return "";
}

PlaceFacts GatherPlaceFacts(bool table_given) {
  PlaceFacts facts;
  facts.table_given = table_given;
  facts.current_has_issue = HoldsIssue(".");
  facts.exe_folder = ExecutableFolder();
  if (!facts.exe_folder.empty()) {
    struct stat here {
    }, exe{};
    facts.current_is_exe_folder = ::stat(".", &here) == 0 && ::stat(facts.exe_folder.c_str(), &exe) == 0 &&
                                  here.st_dev == exe.st_dev && here.st_ino == exe.st_ino;
    facts.exe_folder_has_issue = HoldsIssue(facts.exe_folder);
    facts.share_folder = Tidy(facts.exe_folder + kShareSuffix);
    facts.share_folder_has_issue = HoldsIssue(facts.share_folder);
  }
  facts.data_home = UserDataHome();
  return facts;
}

}  // namespace host
