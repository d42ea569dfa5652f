// Where the reader finds the issue and where it keeps the user's files.
//
// A folder that holds VK#14.DAT is the magazine's folder, as under DOS: the
// reader run there reads that issue and keeps its settings and exports
// beside it. Run anywhere else, or in the folder of its own executable (a
// build folder), it reads the issue installed with it (beside the
// executable in a build folder, ../share/vornikal14 in an install) as a
// read-only source and keeps the user's files in the user's data folder, so
// a clean rebuild loses none of them.
#pragma once

#include <string>

namespace host {

struct PlaceFacts {
  bool current_has_issue = false;  // an entry VK#14.DAT in the current folder
  bool current_is_exe_folder = false;
  bool table_given = false;  // --issue-table: a fixture issue in the current folder
  std::string exe_folder;    // folder of the running executable ("" unknown)
  bool exe_folder_has_issue = false;
  std::string share_folder;  // exe_folder/../share/vornikal14, tidied
  bool share_folder_has_issue = false;
  std::string data_home;  // $XDG_DATA_HOME, else ~/.local/share ("" none)
};

struct Places {
  std::string run_folder;    // the program's current directory ("" = the process's own)
  std::string issue_folder;  // read-only source of the issue's files ("" = none)
  std::string drive_c;       // default host folder of drive C:
  // No user data folder to keep the user's files in (no absolute HOME or
  // XDG_DATA_HOME) while the issue is an installed one: the run writes
  // nothing, and the session's bookmarks last as long as it does.
  bool read_only = false;
};

// A pure decision; tests give it a table of situations.
Places ChoosePlaces(const PlaceFacts& facts);

// The user's data folder: $XDG_DATA_HOME when it is an absolute path, else
// $HOME/.local/share, else "" (on Windows %APPDATA% when absolute).
std::string UserDataHome();

// Looks at this machine: the current folder, the executable, the
// environment.
PlaceFacts GatherPlaceFacts(bool table_given);

}  // namespace host
