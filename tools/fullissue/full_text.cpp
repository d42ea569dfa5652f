/*
 * Makes filler prose of an exact byte length out of a seeded generator. The word list is converted
 * once to the magazine's code page, where one character is one byte, so string sizes serve
 * directly as visible widths. MakeText subtracts the fixed parts of a text from the wanted size,
 * shares what remains among the filler lines, and has Words fill each share to the byte. The
 * generator is passed by reference and moves on with each draw, so the order of calls is part of
 * the result: one added draw changes the text after it.
 */
#include "full_text.h"

#include <algorithm>
#include <numeric>

#include "issue_build.h"

namespace vk::fullissue {

using issuebuild::BuildError;

// The state advances by a fixed odd step, wrapping modulo 2^64, and the mixing works on a copy.
// The state therefore depends only on the seed and the number of draws.
uint64_t Rng::Next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Throws BuildError for a character the code page lacks; the second argument is the origin named
// in that message.
std::string Mag(const char* utf8) { return issuebuild::ConvertText(utf8, "full issue words"); }

namespace {

// Built on the first call and then shared. Words are picked by remainder of the list's length, so
// adding, removing or reordering entries changes the generated texts.
const std::vector<std::string>& Vocabulary() {
  static const std::vector<std::string> words = [] {
    static const char* const kWords[] = {
        "a",         "az",           "és",         "hogy",       "nem",        "is",         "meg",
        "egy",       "de",           "már",        "csak",       "még",        "ez",         "volt",
        "lesz",      "van",          "mint",       "vagy",       "ha",         "mert",       "aztán",
        "persze",    "talán",        "gép",        "gépen",      "program",    "programot",  "játék",
        "játékot",   "lemez",        "lemezen",    "képernyő",   "billentyű",  "egér",       "zene",
        "zenét",     "modul",        "demó",       "demót",      "csapat",     "csapatunk",  "szerkesztőség",
        "olvasó",    "olvasóink",    "levél",      "levelet",    "cikk",       "cikkünk",    "rovat",
        "újság",     "szám",         "számunk",    "hónap",      "tavasszal",  "nyáron",     "ősszel",
        "télen",     "éjszaka",      "reggel",     "sokáig",     "gyorsan",    "lassan",     "végre",
        "mindig",    "soha",         "néha",       "együtt",     "egyedül",    "nagyon",     "kicsit",
        "szép",      "szépen",       "jó",         "jobb",       "rossz",      "új",         "régi",
        "első",      "második",      "utolsó",     "következő",  "nagy",       "kis",        "hosszú",
        "rövid",     "világ",        "űrhajó",     "bolygó",     "csillag",    "galaxis",    "idegen",
        "robot",     "kapitány",     "hajó",       "fedélzet",   "hajtómű",    "pálya",      "szint",
        "pont",      "pontot",       "rekord",     "játékos",    "ellenfél",   "főgonosz",   "kincs",
        "térkép",    "labirintus",   "ajtó",       "kulcs",      "titok",      "rejtély",    "történet",
        "folytatás", "fejezet",      "hős",        "hősünk",     "barát",      "barátja",    "ellenség",
        "grafika",   "hang",         "hangkártya", "memória",    "processzor", "merevlemez", "floppy",
        "monitor",   "nyomtató",     "modem",      "hálózat",    "kód",        "kódot",      "assembler",
        "pascal",    "rutin",        "ciklus",     "változó",    "eljárás",    "fordító",    "hiba",
        "hibát",     "megoldás",     "ötlet",      "terv",       "munka",      "idő",        "időben",
        "pénz",      "forint",       "bolt",       "boltban",    "ír",         "írt",        "olvas",
        "olvasott",  "játszik",      "játszott",   "fut",        "futott",     "megy",       "ment",
        "jön",       "jött",         "lát",        "látott",     "hall",       "hallott",    "készít",
        "készített", "szeret",       "szeretne",   "tud",        "tudott",     "kell",       "kellett",
        "érdemes",   "érdekes",      "izgalmas",   "unalmas",    "nehéz",      "könnyű",     "ügyes",
        "okos",      "bátor",        "furcsa",     "különös",    "őszintén",   "ütemes",     "dallam",
        "basszus",   "dob",          "szóló",      "tempó",      "film",       "filmet",     "mozi",
        "sorozat",   "rész",         "részben",    "főszereplő", "rendező",    "jelenet",    "trükk",
        "effekt",    "Magyarország", "Budapest",   "Szeged",     "Debrecen",   "város",      "utca",
        "iskola",    "kollégium",    "nyári",      "téli",       "tábor",      "parti",      "buli",
        "találkozó", "verseny",      "díj",        "helyezés",
    };
    std::vector<std::string> v;
    for (const char* w : kWords) v.push_back(Mag(w));
    return v;
  }();
  return words;
}

const std::string& Letters() {
  static const std::string letters = Mag("aeiouáéóöőtnkrlsmgzvbdhjpcyú");
  return letters;
}

}  // namespace

// Appends words while one fits, then pads the gap. n must not be negative, because the fit test
// compares as size_t; n = 0 gives an empty string.
std::string Words(Rng& rng, int n) {
  const auto& vocab = Vocabulary();
  std::string out;
  while (true) {
    const std::string sep = out.empty() ? "" : (rng.Between(0, 11) == 0 ? ", " : " ");
    const std::string* pick = nullptr;
    // Four draws to find a word that fits in the space left. Missing with all four ends the
    // sentence even if a shorter word exists, and the padding below makes up the difference.
    for (int tries = 0; tries < 4 && !pick; ++tries) {
      const std::string& w = vocab[rng.Next() % vocab.size()];
      if (out.size() + sep.size() + w.size() <= static_cast<size_t>(n)) pick = &w;
    }
    if (!pick) break;
    out += sep;
    out += *pick;
  }
  int rest = n - static_cast<int>(out.size());
  // One missing byte becomes a full stop, since a space would leave no room for a letter. With 5
  // missing after some words, a space and 4 random letters are added.
  if (rest == 1) {
    out += ".";
  } else if (rest > 1) {
    if (!out.empty()) out += " ", --rest;
    for (int i = 0; i < rest; ++i) out += Letters()[rng.Next() % Letters().size()];
  }
  return out;
}

std::string Title(Rng& rng, int max_bytes) {
  const auto& vocab = Vocabulary();
  std::string t;
  const int count = rng.Between(2, 5);
  for (int i = 0; i < count; ++i) {
    std::string w = vocab[rng.Next() % vocab.size()];
    // The extra 1 is the joining space, counted for the first word too. The first word that does
    // not fit ends the title.
    if (t.size() + w.size() + 1 > static_cast<size_t>(max_bytes)) break;
    if (!t.empty()) t += " ";
    t += w;
  }
  if (t.empty()) t = Mag("Cikk");
  // Raising one byte raises a whole character, accented ones included, because the words are
  // already in the code page.
  t[0] = static_cast<char>(issuebuild::UpcaseHu(static_cast<uint8_t>(t[0])));
  return t;
}

std::string MakeText(Rng& rng, const std::string& title, const std::vector<Line>& lines, int64_t size,
                     int max_visible) {
  // The 2s are the CR LF of the title and of each line. For size 100, an 8-byte title, a 10-byte
  // fixed line and a filler line with 4 bytes of markup: 100 - 8 - 2 - 4 = 86, and less 10 and 4
  // leaves 72 filler bytes.
  int64_t budget = size - static_cast<int64_t>(title.size()) - 2 - 2 * static_cast<int64_t>(lines.size());
  std::vector<size_t> fillers;
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& l = lines[i];
    budget -= static_cast<int64_t>(l.weight > 0 ? l.prefix.size() + l.suffix.size() : l.fixed.size());
    if (l.weight > 0) fillers.push_back(i);
  }
  // Without a filler line nothing can absorb a difference, so the fixed parts must then match the
  // size exactly.
  if (budget < 0 || (fillers.empty() && budget != 0)) {
    throw BuildError("full issue: a text of " + std::to_string(size) + " bytes cannot hold its " +
                     std::to_string(lines.size()) + " lines");
  }
  // Share the filler bytes by weight, no line over max_visible.
  std::vector<int64_t> len(lines.size(), 0);
  std::vector<size_t> open = fillers;
  int64_t left = budget;
  // Each round shares what is left among the lines still below the limit. With 100 bytes, weights
  // 1 and 3 and a limit of 60, the first round gives 25 and 60, then one more byte to the first
  // line; the second round gives that line the last 14, ending at 40 and 60.
  while (left > 0) {
    if (open.empty()) {
      throw BuildError("full issue: " + std::to_string(size) + " bytes need lines longer than " +
                       std::to_string(max_visible) + " characters");
    }
    double weights = 0;
    for (size_t i : open) weights += lines[i].weight;
    int64_t given = 0;
    for (size_t i : open) {
      const int64_t share = static_cast<int64_t>(static_cast<double>(left) * lines[i].weight / weights);
      const int64_t add = std::min<int64_t>(share, max_visible - len[i]);
      len[i] += add;
      given += add;
    }
    left -= given;
    // Whatever rounding left over goes one byte at a time.
    for (size_t i : open) {
      if (left == 0) break;
      if (len[i] < max_visible) ++len[i], --left;
    }
    // Full lines leave the sharing, so their weight no longer holds back the others. Once none are
    // open and bytes remain, the next round throws.
    std::erase_if(open, [&](size_t i) { return len[i] >= max_visible; });
  }

  std::string out = title + "\r\n";
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& l = lines[i];
    if (l.weight > 0) {
      // The limit applied to len alone; prefix and suffix come on top of it.
      out += l.prefix + Words(rng, static_cast<int>(len[i])) + l.suffix;
    } else {
      out += l.fixed;
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace vk::fullissue
