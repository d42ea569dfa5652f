// The screenshot key: the screen as the program drew it (640x480, 320x200,
// or the text screen as rendered), as a PNG in the user's pictures folder.
#pragma once

#include <functional>
#include <string>

#include "host/render.h"

namespace host {

// The pictures folder as xdg-user-dir names it: XDG_PICTURES_DIR from
// user-dirs.dirs (its "$HOME/..." or absolute form), else the variable of
// the environment, else $HOME/Pictures. `user_dirs` is the text of
// $XDG_CONFIG_HOME/user-dirs.dirs (empty when there is none).
std::string PicturesFolder(const std::function<const char*(const char*)>& env, const std::string& user_dirs);

// The folder of this user's desktop: reads the environment and user-dirs.dirs.
std::string UserPicturesFolder();

// Writes the frame as a new PNG (never over an existing file, never through
// a symbolic link) named after the local time into `folder`, which it
// creates. Returns the file's path, or empty with `error` set.
std::string SaveScreenshot(const Frame& frame, const std::string& folder, std::string& error);

}  // namespace host
