#include "host/places.h"

#include <vector>

#include "format/issue_names.h"
#include "os/os.h"

namespace host {

namespace {

constexpr const char* kShareSuffix = "/../share/vornikal14";

// Whether a folder holds an entry named like the data file (matched without
// regard to case, as the reader's file layer does). Any kind counts: a data
// file that cannot be read is still the one the user meant, and the program
// says what is wrong with it.
bool HoldsIssue(const std::string& folder) {
  std::vector<std::string> names;
  if (os::ListFolder(folder, names) != os::Error::kOk) return false;
  for (std::string name : names) {
    for (char& c : name) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    if (name == vk::kDataFileName) return true;
  }
  return false;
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
  if (user_folder.empty()) {
    // Never the install or build folder, nor whatever folder the reader was
    // started in: it reads the installed issue and writes nowhere.
    places.read_only = true;
    places.run_folder = places.issue_folder;
    places.drive_c = places.issue_folder;
    return places;
  }
  places.run_folder = user_folder;
  return places;
}

std::string UserDataHome() { return os::UserDataHome(); }

PlaceFacts GatherPlaceFacts(bool table_given) {
  PlaceFacts facts;
  facts.table_given = table_given;
  facts.current_has_issue = HoldsIssue(".");
  facts.exe_folder = os::ExecutableFolder();
  if (!facts.exe_folder.empty()) {
    // The same folder by its identity, not by the spelling of its path.
    facts.current_is_exe_folder = os::SameEntry(".", facts.exe_folder);
    facts.exe_folder_has_issue = HoldsIssue(facts.exe_folder);
    // "/usr/bin/../share/vornikal14" as "/usr/share/vornikal14", for messages.
    facts.share_folder = os::Canonical(facts.exe_folder + kShareSuffix);
    facts.share_folder_has_issue = HoldsIssue(facts.share_folder);
  }
  facts.data_home = UserDataHome();
  return facts;
}

}  // namespace host
