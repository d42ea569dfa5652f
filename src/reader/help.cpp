/*
 * Both requests share one routine, which compares the target with the viewer's current name first,
 * so asking for the page already shown changes nothing.
 */
#include "reader/help.h"

#include "graphics/pointer.h"
#include "reader/page.h"
#include "session/history.h"

namespace vk {

namespace {

std::optional<Place> OpenFixedPage(const char* target) {
  if (Viewer().Name == target) return std::nullopt;
  SetButton(7, true);
  PushHistory(PlaceOnScreen());
  return Place{target, 0, 0};
}

}  // namespace

std::optional<Place> OpenHelp() { return OpenFixedPage(kHelpPage); }

std::optional<Place> OpenMusicList() { return OpenFixedPage(kMusicListPage); }

}  // namespace vk
