/*
 * Both openers share one helper that records the place on screen and hands the new page back
 * through reference parameters; the caller does the actual opening.
 */
#include "reader/help.h"

#include "graphics/pointer.h"
#include "reader/page.h"
#include "session/history.h"

namespace vk {

namespace {

bool OpenFixedPage(const char* target, PString& result, uint16_t& TargetPage, uint16_t& TargetLink) {
  const ViewerState& v = Viewer();
  if (v.Name == target) return false;
  SetButton(7, true);
  // Pushed while the viewer still describes the old page, before the caller switches.
  PushHistory(v.Name, v.CurrentPage, v.SelectedLink);
  result = target;
  TargetPage = 0;
  TargetLink = 0;
  return true;
}

}  // namespace

bool OpenHelp(PString& result, uint16_t& TargetPage, uint16_t& TargetLink) {
  return OpenFixedPage(kHelpPage, result, TargetPage, TargetLink);
}

bool OpenMusicList(PString& result, uint16_t& TargetPage, uint16_t& TargetLink) {
  return OpenFixedPage(kMusicListPage, result, TargetPage, TargetLink);
}

}  // namespace vk
