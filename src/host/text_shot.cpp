/*
 * Turns a snapshot of the screen's text layer into two files, plain lines and a JSON description.
 * WriteTextShot builds both strings in memory from the same TextScreen and writes them out. The
 * JSON is assembled by hand: text goes through Quoted for escaping, numbers through Num, and each
 * list places its own commas. Nothing is kept between calls, so the output depends only on the
 * snapshot passed in.
 */
#include "host/text_shot.h"

#include <cstdio>

#include "format/codepage.h"
#include "os/os.h"

namespace host {

namespace {

void AppendJsonString(std::string& out, std::string_view s) {
  out += '"';
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += ch;
    }
  }
  out += '"';
}

std::string Quoted(std::string_view s) {
  std::string out;
  AppendJsonString(out, s);
  return out;
}

std::string Num(int64_t v) { return std::to_string(v); }

// Drawn cells side by side in one row with the same colours, 8 pixels apart.
void AppendRuns(std::string& out, const pc::TextScreen& s) {
  // Kept across rows, since the runs of all rows form one JSON list and only the very first goes
  // without a comma.
  bool first_run = true;
  for (int r = 0; r < s.rows; ++r) {
    int c = 0;
    while (c < s.columns) {
      const pc::ScreenCell& start = s.at(r, c);
      if (!start.drawn) {
        ++c;
        continue;
      }
      std::string text;
      int end = c;
      // The first pass compares the start cell with itself and accepts it, so end always moves
      // past c and the outer loop advances.
      while (end < s.columns) {
        const pc::ScreenCell& cell = s.at(r, end);
        if (!cell.drawn || cell.foreground != start.foreground || cell.background != start.background) break;
        // In graphics a run also has to stay on one pixel line and an exact 8-pixel grid. With a
        // start at column 10 and x 80, the cell at column 12 joins only if its x is 96; otherwise
        // a new run begins there with its own position.
        if (!s.text_mode && (cell.y != start.y || cell.x != start.x + 8 * (end - c))) break;
        vk::AppendUtf8(text, cell.ch);
        ++end;
      }
      out += first_run ? "\n    " : ",\n    ";
      first_run = false;
      out += "{\"row\": " + Num(r) + ", \"column\": " + Num(c);
      if (!s.text_mode) out += ", \"x\": " + Num(start.x) + ", \"y\": " + Num(start.y);
      out += ", \"foreground\": " + Num(start.foreground) + ", \"background\": " + Num(start.background) +
             ", \"text\": " + Quoted(text) + "}";
      c = end;
    }
  }
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::FILE* file = os::OpenStream(path, "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Closing comes first in the condition so the stream is released even after a short write. Its
  // result counts too, because buffered bytes may only fail to reach the disk at this point.
  return std::fclose(file) == 0 && written;
}

}  // namespace

std::string TextShotLines(const pc::TextScreen& screen) {
  std::string out;
  bool any = false;
  for (const std::string& line : pc::ScreenLines(screen)) {
    out += line + "\n";
    any = any || !line.empty();
  }
  // When every line is empty but the screen is of a known kind, the page's text stands in for the
  // lines. With no known kind the blank lines are returned as they are.
  if (!any && screen.screen_kind != pc::ScreenKind::kNone) return pc::PageText(screen);
  return out;
}

std::string TextShotJson(const pc::TextScreen& s) {
  std::string out = "{\n";
  out += "  \"mode\": " + Quoted(s.text_mode ? "text" : "graphics") + ",\n";
  out += "  \"rows\": " + Num(s.rows) + ",\n  \"columns\": " + Num(s.columns) + ",\n";
  out += "  \"screen\": ";
  if (s.screen_kind == pc::ScreenKind::kNone)
    out += "null,\n";
  else
    out += "{\"name\": " + Quoted(s.screen_name) + ", \"kind\": " + Quoted(pc::ScreenKindWord(s.screen_kind)) +
           "},\n";
  out += "  \"announcement\": " + Quoted(pc::PageAnnouncement(s)) + ",\n";
  out += "  \"text\": " + Quoted(pc::PageText(s)) + ",\n";
  out += "  \"spoken\": " + Quoted(pc::SpokenText(s)) + ",\n";
  out += "  \"serial\": " + Num(static_cast<int64_t>(s.serial)) + ",\n";
  out += "  \"page_serial\": " + Num(static_cast<int64_t>(s.page_serial)) + ",\n";
  // The std::string wrapper is needed because two character pointers cannot be joined with +.
  out += "  \"settled\": " + std::string(s.settled ? "true" : "false") + ",\n";
  out += "  \"page\": " + Num(s.page) + ",\n  \"page_count\": " + Num(s.page_count) + ",\n";
  out += "  \"fields\": [";
  for (size_t i = 0; i < s.fields.size(); ++i) {
    const pc::TextField& f = s.fields[i];
    out += (i ? ",\n    " : "\n    ");
    out += "{\"name\": " + Quoted(f.name) + ", \"row\": " + Num(f.row) + ", \"column\": " + Num(f.column) +
           ", \"length\": " + Num(f.length) + ", \"text\": " + Quoted(f.text) + "}";
  }
  out += s.fields.empty() ? "],\n" : "\n  ],\n";
  out += "  \"links\": [";
  for (size_t i = 0; i < s.links.size(); ++i) {
    const pc::TextLink& l = s.links[i];
    out += (i ? ",\n    " : "\n    ");
    // Links are numbered from 1, so the entry at index 0 is written as number 1.
    out += "{\"number\": " + Num(static_cast<int64_t>(i) + 1) + ", \"target\": " + Quoted(l.target) +
           ", \"page\": " + Num(l.page) + ", \"text\": " + Quoted(l.text) + ", \"start_row\": " +
           Num(l.start_row) + ", \"start_column\": " + Num(l.start_column) + ", \"end_row\": " +
           Num(l.end_row) + ", \"end_column\": " + Num(l.end_column) + "}";
  }
  out += s.links.empty() ? "],\n" : "\n  ],\n";
  out += "  \"selected_link\": " + Num(s.selected_link) + ",\n";
  out += "  \"pictures\": [";
  for (size_t i = 0; i < s.pictures.size(); ++i) {
    const pc::TextPicture& p = s.pictures[i];
    out += (i ? ",\n    " : "\n    ");
    out += "{\"name\": " + Quoted(p.name) + ", \"x\": " + Num(p.x) + ", \"y\": " + Num(p.y) +
           ", \"width\": " + Num(p.width) + ", \"height\": " + Num(p.height) + "}";
  }
  out += s.pictures.empty() ? "],\n" : "\n  ],\n";
  out += "  \"pointer\": {\"visible\": " + std::string(s.pointer_visible ? "true" : "false") +
         ", \"x\": " + Num(s.pointer_x) + ", \"y\": " + Num(s.pointer_y) + ", \"width\": 16, \"height\": 16},\n";
  out += "  \"runs\": [";
  AppendRuns(out, s);
  out += "\n  ]\n}\n";
  return out;
}

bool WriteTextShot(const std::string& dir, const std::string& name, const pc::TextScreen& screen) {
  const std::string base = dir + "/" + name;
  const bool lines = WriteFile(base + ".txt", TextShotLines(screen));
  // The JSON write stands before the && so that it is attempted even when the text file failed;
  // true means both were written.
  return WriteFile(base + ".json", TextShotJson(screen)) && lines;
}

}  // namespace host
