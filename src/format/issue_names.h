// The names of this issue: who it is (banner, window title), the files
// beside its data file, the entries the program gives a meaning to, the
// rule every entry name follows, and the kind of an entry by its name.
// Everything that spells one of these names reads it from here.
#pragma once

#include <array>
#include <string_view>

namespace vk {

// Who the issue is: its title (the window's, and the one its opening
// pictures show) and the banner the console shows at start-up and (without
// a KILEP.TXT) at the end, in code page 852.
inline constexpr const char* kIssueTitle = "VORNIKAL #14";
inline constexpr const char* ConsoleBanner = "VORNIKAL #14 * Az igazs\xA0g oda\xA0t van... * (c) 2026 a VK14 csapat";

// The files beside the data file.
inline constexpr const char* kDataFileName = "VK#14.DAT";
inline constexpr const char* kTableFileName = "VK#14.TBL";
inline constexpr const char* kSettingsFileName = "VK#14.CFG";
inline constexpr const char* kSoundConfigName = "SOUND.CFG";
inline constexpr const char* kProgramFileName = "VK14";  // the reader itself
// Where the settings may live on drive C: instead, tried in this order.
inline constexpr const char* kSettingsOnDriveC = "C:\\VK#14.CFG";
inline constexpr const char* kSettingsFolderOnDriveC = "C:\\VK#14";
inline constexpr const char* kSettingsInFolderOnDriveC = "C:\\VK#14\\VK#14.CFG";
// The music modules; the first plays from start-up on.
inline constexpr std::array<const char*, 4> kModuleFileNames = {"VK#14_01.MOD", "VK#14_02.MOD", "VK#14_03.S3M",
                                                                "VK#14_04.MOD"};
inline constexpr const char* kOpeningModule = kModuleFileNames[0];

// Entries the program opens, writes or leaves out by name.
inline constexpr const char* kMainMenuPage = "FOMENU.TXT";    // where reading starts, and the empty History's place
inline constexpr const char* kSearchPage = "SEARCH.TXT";      // the search results, written in place
inline constexpr const char* kBookmarkPage = "BOOKMARK.TXT";  // the bookmark overview, written in place
inline constexpr const char* kHelpPage = "HELP.TXT";
inline constexpr const char* kMusicListPage = "ZENEINK.TXT";
inline constexpr const char* kQuitPage = "KILEP.TXT";        // shown on the text screen at the end
inline constexpr const char* kImpressumPage = "IMPRESUM.TXT";  // neither searched nor exported
inline constexpr const char* kLogoPicture = "ZKLOGO.PCX";
inline constexpr const char* kBackdropPicture = "MENUKEP.PCX";
inline constexpr const char* kOptionsPicture = "OPTIO.PCX";
inline constexpr const char* kKnobPicture = "OPTICSU.PCX";         // the brightness slider's knob
inline constexpr const char* kExitQuestionPicture = "BIZTOS.PCX";  // "are you sure?"
inline constexpr const char* kAnimationBackdrop = "ANIMKEP.PCX";   // the screen an animation starts on
inline constexpr const char* kOpeningAnimation = "URHAJO1.FLI";
inline constexpr const char* kClosingAnimation = "URHAJO2.FLI";
// The buttons' pictures: GOMB<n>BE.PCX pressed, GOMB<n>KI.PCX released,
// for the buttons 1 to 8.
inline constexpr std::string_view kButtonPicturePrefix = "GOMB";
inline constexpr int kButtonCount = 8;

// Targets of the main loop that are no entry: the exit question and the
// options screen.
inline constexpr const char* kExitTarget = "_EXIT";
inline constexpr const char* kOptionsTarget = "_OPTIONS";

// An entry name is a DOS 8.3 name in upper case: one to eight letters,
// digits or marks, then optionally a dot and one to three more.
bool ValidEntryName(std::string_view name);

// True for the name (in any case) of a file beside the data file that an
// extracted entry must never replace: the data file, its table, the
// settings, the sound configuration, the program and any module.
bool ReservedFileName(std::string_view name);

// What an entry is, by the last three characters of its name (in upper
// case): TXT text, PCX picture, FLI animation, MOD and S3M music.
enum class EntryKind { kText, kPicture, kAnimation, kMusic, kOther };
EntryKind KindOfEntry(std::string_view name);

}  // namespace vk
