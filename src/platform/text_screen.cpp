/*
 * Builds UTF-8 text from a TextScreen record, for copying and for reading aloud, without changing
 * the record. PageText and SpokenText take the same body rows from BodyLines and differ in what
 * they put in front: the bare title or the full page announcement. When there is neither body text
 * nor a field, both fall back to the name of the full-screen picture or animation.
 */
#include "platform/text_screen.h"

#include <algorithm>

#include "format/codepage.h"

namespace pc {

namespace {

void AppendCell(std::string& out, char32_t ch) { vk::AppendUtf8(out, ch == 0 ? U' ' : ch); }

// Cutting single bytes is fine in UTF-8, as 0x20 never occurs inside a longer sequence.
std::string RightTrimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string Trimmed(std::string s) {
  s = RightTrimmed(std::move(s));
  const size_t first = s.find_first_not_of(' ');
  // The check is needed for an all-blank string: substr(npos) would throw.
  return first == std::string::npos ? std::string() : s.substr(first);
}

}  // namespace

// The first match wins. The pointer leads into this record's own fields, so it lasts only while
// they stay unchanged.
const TextField* TextScreen::field(std::string_view name) const {
  for (const TextField& f : fields)
    if (f.name == name) return &f;
  return nullptr;
}

// Blank rows stay as empty strings, so a line's index is its screen row.
std::vector<std::string> ScreenLines(const TextScreen& screen) {
  std::vector<std::string> lines;
  for (int r = 0; r < screen.rows; ++r) {
    std::string line;
    for (int c = 0; c < screen.columns; ++c) AppendCell(line, screen.at(r, c).ch);
    lines.push_back(RightTrimmed(std::move(line)));
  }
  return lines;
}

std::string_view ScreenKindWord(ScreenKind kind) {
  switch (kind) {
    case ScreenKind::kPicture: return "k\xC3\xA9p";
    // The literal is split because a hex escape takes every hex digit that follows: the "c" would
    // otherwise become part of \xA1.
    case ScreenKind::kAnimation: return "anim\xC3\xA1"
                                        "ci\xC3\xB3";
    case ScreenKind::kNone: break;
  }
  return {};
}

namespace {

bool InField(const TextScreen& screen, int row, int column) {
  for (const TextField& f : screen.fields)
    if (f.row == row && column >= f.column && column < f.column + f.length) return true;
  return false;
}

// The rows from the first to the last that hold text, fields left out.
std::vector<std::string> BodyLines(const TextScreen& screen) {
  std::vector<std::string> lines;
  for (int r = 0; r < screen.rows; ++r) {
    std::string line;
    // Field cells turn into blanks instead of being left out, so text to their right keeps its
    // column.
    for (int c = 0; c < screen.columns; ++c)
      AppendCell(line, InField(screen, r, c) ? U' ' : screen.at(r, c).ch);
    lines.push_back(RightTrimmed(std::move(line)));
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  // Only blank rows at the two ends go; those between paragraphs remain.
  const auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return !l.empty(); });
  lines.erase(lines.begin(), first);
  return lines;
}

// A missing title field and a blank one both give an empty string, which callers treat as no
// title.
std::string Title(const TextScreen& screen) {
  const TextField* title = screen.field("title");
  return title == nullptr ? std::string() : Trimmed(title->text);
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

std::string PictureOnly(const TextScreen& screen) {
  if (screen.screen_kind == ScreenKind::kNone) return {};
  return screen.screen_name + " (" + std::string(ScreenKindWord(screen.screen_kind)) + ")\n";
}

}  // namespace

std::string HungarianOfCount(unsigned count) {
  const std::string digits = std::to_string(count);
  const int lead = digits[0] - '0';
  // A leading 1 is said as "egy" or "ezer" only when it stands alone in its group of three digits:
  // 1 and 1000 take "az", while 10 and 100 take "a".
  const size_t n = digits.size();
  // "egy", "öt", "ötven", "ötszáz", "ezer", "ötezer": a vowel in front.
  const bool vowel = lead == 5 || (lead == 1 && n % 3 == 1);
  // The ending follows the last word said: the last digit that is not 0.
  static constexpr bool kBack[2][10] = {
      // units: nulla egy kettő három négy öt hat hét nyolc kilenc
      {true, false, false, true, false, false, true, false, true, false},
      // tens: - tíz húsz harminc negyven ötven hatvan hetven nyolcvan kilencven
      {true, false, true, true, false, false, true, false, true, false},
  };
  // Stays true for round hundreds, which match no branch below: 300 ends in "száz". For 40 the
  // units are 0, so the tens row decides: "a 40-ből".
  bool back = true;  // "nulla", "száz"
  const unsigned units = count % 10, tens = count / 10 % 10;
  // Zero is spoken only when it is the whole number; elsewhere a units digit of 0 hands the choice
  // to the next digit.
  if (count == 0 || units != 0) {
    back = kBack[0][units];
  } else if (tens != 0) {
    back = kBack[1][tens];
  } else if (count % 1000 == 0) {
    back = false;  // "ezer"
  }
  return std::string(vowel ? "az " : "a ") + digits + (back ? "-b\xC3\xB3l" : "-b\xC5\x91l");
}

std::string PageAnnouncement(const TextScreen& screen) {
  std::string out = Title(screen);
  if (screen.page_count > 0 && screen.page > 0) {
    if (!out.empty()) out += ", ";
    out += std::to_string(screen.page) + ". oldal " + HungarianOfCount(screen.page_count);
  }
  return out;
}

std::string PageText(const TextScreen& screen) {
  const std::vector<std::string> body = BodyLines(screen);
  // A screen with fields but no body is not taken for a bare picture: it gives its title, or
  // nothing.
  if (body.empty() && screen.fields.empty()) return PictureOnly(screen);
  const std::string title = Title(screen);
  std::string out = title.empty() ? std::string() : title + "\n\n";
  return out + Joined(body);
}

std::string SpokenText(const TextScreen& screen) {
  const std::vector<std::string> body = BodyLines(screen);
  if (body.empty() && screen.fields.empty()) return PictureOnly(screen);
  const std::string announcement = PageAnnouncement(screen);
  std::string out = announcement.empty() ? std::string() : announcement + ".\n";
  return out + Joined(body);
}

}  // namespace pc
