/*
 * Checks entry names and sorts them into kinds by extension. ReservedFileName builds on
 * KindOfEntry, so a new music extension in the table also widens the set of reserved names.
 */
#include "format/issue_names.h"

#include "format/text.h"

namespace vk {

namespace {

struct KindByExtension {
  std::string_view extension;
  EntryKind kind;
};
constexpr KindByExtension kKinds[] = {
    {"TXT", EntryKind::kText},  {"PCX", EntryKind::kPicture}, {"FLI", EntryKind::kAnimation},
    {"MOD", EntryKind::kMusic}, {"S3M", EntryKind::kMusic},
};

}  // namespace

bool ValidEntryName(std::string_view name) {
  constexpr std::string_view kMarks = "!#$%&'()-@^_`{}~";
  const size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  // A dot must be followed by an extension: "A" passes here, "A." does not.
  if (base.empty() || base.size() > 8 || ext.size() > 3 || (dot != std::string_view::npos && ext.empty())) {
    return false;
  }
  for (const std::string_view part : {base, ext}) {
    for (const char c : part) {
      // The split was at the first dot and kMarks has none, so a second dot, as in "A.B.C", fails
      // here.
      if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || kMarks.find(c) != std::string_view::npos)) {
        return false;
      }
    }
  }
  return UpcaseHu(name) == name;
}

bool ReservedFileName(std::string_view name) {
  const PString upper = UpcaseHu(name);
  // Modules are caught by kind, so any music name is reserved, not just those in kModuleFileNames.
  return upper == kDataFileName || upper == kTableFileName || upper == kSettingsFileName ||
         upper == kSoundConfigName || upper == kProgramFileName || KindOfEntry(upper) == EntryKind::kMusic;
}

EntryKind KindOfEntry(std::string_view name) {
  const PString ext = ExtensionOf(name);
  for (const KindByExtension& k : kKinds) {
    if (ext == k.extension) return k.kind;
  }
  return EntryKind::kOther;
}

}  // namespace vk
