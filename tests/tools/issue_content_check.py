#!/usr/bin/env python3
"""The demo issue read like a publication before it ships.

  issue_content_check.py ISSUE_SOURCE_DIR BUILT_ISSUE_DIR

Checks the texts of issue/text (UTF-8 sources) and the built issue folder:
  - spelling: every word of the prose is known to hunspell's hu_HU
    dictionary or to issue/WORDS (period jargon, names; one word or
    fnmatch pattern a line). Listings (indented lines in colour 2) are
    code, not prose, and are left out.
  - the NFO: every file it names is shipped beside the data file, every
    shipped data file and module is named, and the counts it gives match.
  - references: every link target and inline picture is an entry of the
    issue, a shipped module or one of the reader's own targets, and a link
    to a page of a text names a page the text has.
  - no paragraph of one text is repeated in another.
  - no line reaches past column 78 (columns 78 and 79 fall off the screen).
Prints every fault with file and line; exits 1 on any.
"""
import fnmatch
import os
import re
import subprocess
import sys

ESC = "\u2229"  # the markup escape as the UTF-8 sources write it
MARKUP = re.compile(ESC + r"(?:'[^']*'|\"[^\"]*\"|[0-5]|" + ESC + ")")
LINK = re.compile(ESC + r"'([^':']*)(?::[^']*)?'")
LINK_PAGE = re.compile(ESC + r"'([^':']*):\s*(\d+)'")
PICTURE = re.compile(ESC + r"\"([^\"]*)\"")
LISTING = re.compile(r"^ {2,}" + ESC + r"2.*" + ESC + r"0\s*$")
# A word: letters, digits and per cents ("90%-ot"), hyphens and dots inside.
WORD = re.compile(r"[\w%]+(?:[-.'][\w%]+)*")
FILE_NAME = re.compile(r"[A-Z0-9#_]+\.[A-Z0-9]{1,3}\b")
SPECIAL_TARGETS = {"_OPTIONS", "_EXIT"}
MIN_PARAGRAPH = 80  # shorter blocks (headings, signatures, menu lines) may recur
# The reader's generated pages: their stored text is a stand-in.
GENERATED = {"SEARCH.TXT", "BOOKMARK.TXT"}

faults = []


def fault(where, message):
    faults.append(f"{where}: {message}")


def read_entries(source):
    names = []
    with open(os.path.join(source, "ENTRIES"), encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                names.append(line.upper())
    return names


def visible(line):
    return MARKUP.sub("", line)


def read_texts(source, entries):
    texts = {}
    for name in entries:
        path = os.path.join(source, "text", name)
        if name.endswith(".TXT") and name not in GENERATED and os.path.exists(path):
            with open(path, encoding="utf-8-sig") as f:
                texts[name] = f.read().split("\n")
    return texts


def load_accepted(path):
    exact, patterns = set(), []
    with open(path, encoding="utf-8") as f:
        for line in f:
            word = line.strip()
            if not word or word.startswith("#"):
                continue
            (patterns.append(word) if any(c in word for c in "*?[") else exact.add(word))
    return exact, patterns


def words_of(line):
    for m in WORD.finditer(visible(line)):
        word = m.group(0)
        # Numbers, sizes, ports, file names and identifiers are not prose.
        if any(c.isdigit() for c in word) or "_" in word or FILE_NAME.fullmatch(word):
            continue
        yield word


def check_spelling(texts, words_file):
    exact, patterns = load_accepted(words_file)
    where = {}
    for name, lines in texts.items():
        for n, line in enumerate(lines, 1):
            if LISTING.match(line):
                continue
            for word in words_of(line):
                where.setdefault(word, f"text/{name}:{n}")
    try:
        run = subprocess.run(["hunspell", "-d", "hu_HU", "-i", "utf-8", "-l"], input="\n".join(where) + "\n",
                             capture_output=True, text=True, check=False)
    except FileNotFoundError:
        fault("hunspell", "not installed (scripts/install-deps.sh installs hunspell and hunspell-hu)")
        return
    if run.returncode != 0 or "Can't open affix or dictionary" in run.stderr:
        fault("hunspell", "no hu_HU dictionary: " + run.stderr.strip())
        return
    unknown = sorted({w for w in run.stdout.split("\n") if w})
    for word in unknown:
        if word in exact or any(fnmatch.fnmatchcase(word, p) for p in patterns):
            continue
        fault(where.get(word, "?"), f"unknown word '{word}'")


def pages_of(lines):
    # 18 body lines a page; the title line is no part of the body, and a
    # final line end starts no line of its own.
    body = len(lines) - 1 - (1 if lines and lines[-1] == "" else 0)
    return max(1, -(-body // 18))


def check_references(texts, entries, modules):
    known = set(entries) | set(modules) | SPECIAL_TARGETS
    for name, lines in texts.items():
        for n, line in enumerate(lines, 1):
            for target in LINK.findall(line) + PICTURE.findall(line):
                if target.upper()[:12] not in known:
                    fault(f"text/{name}:{n}", f"'{target}' is no entry of the issue")
            for target, page in LINK_PAGE.findall(line):
                target = target.upper()[:12]
                if target in texts and int(page) > pages_of(texts[target]):
                    fault(f"text/{name}:{n}", f"link to page {page} of {target}, which has "
                          f"{pages_of(texts[target])}")


def check_paragraphs(texts):
    first = {}
    for name, lines in texts.items():
        block, start = [], 0
        for n, line in enumerate(lines + [""], 1):
            text = " ".join(visible(line).split())
            if text:
                if not block:
                    start = n
                block.append(text)
                continue
            paragraph = " ".join(block)
            block = []
            if len(paragraph) < MIN_PARAGRAPH:
                continue
            seen = first.setdefault(paragraph, (name, start))
            if seen[0] != name:
                fault(f"text/{name}:{start}", f"paragraph repeated from text/{seen[0]}:{seen[1]}")


def check_columns(texts):
    for name, lines in texts.items():
        for n, line in enumerate(lines[1:], 2):  # the title line goes to the title field
            width = len(visible(line).rstrip())
            if width > 78:
                fault(f"text/{name}:{n}", f"line of {width} columns (78 show)")


HUNGARIAN_COUNTS = {"egy": 1, "ket": 2, "harom": 3, "negy": 4, "ot": 5, "hat": 6, "het": 7, "nyolc": 8}


def check_nfo(source, built):
    path = os.path.join(source, "files", "VK14.NFO")
    with open(path, encoding="cp437") as f:
        nfo = f.read()
    shipped = {n.upper() for n in os.listdir(built) if n.upper().startswith("VK#14")}
    data = {n for n in shipped if re.fullmatch(r"VK#14\.(DAT|TBL)", n)}
    modules = {n for n in shipped if re.fullmatch(r"VK#14_\d\d\.(MOD|S3M)", n)}
    named = set(FILE_NAME.findall(nfo.upper()))
    for name in sorted(named):
        if name.startswith("VK#14") and name not in shipped:
            fault("files/VK14.NFO", f"names {name}, which is not shipped")
    for name in sorted((data | modules) - named):
        fault("files/VK14.NFO", f"does not name the shipped {name}")
    # "N zene (A.MOD, B.S3M, ...)": the count, in figures or words, is the list's length.
    for m in re.finditer(r"(\d+|[a-z]+)\s+(zene|adatfajl|program)\s*\(([^)]*)\)", nfo, re.S):
        word, kind, listed = m.groups()
        count = int(word) if word.isdigit() else HUNGARIAN_COUNTS.get(word)
        n = len(FILE_NAME.findall(listed.upper()))
        if count != n:
            fault("files/VK14.NFO", f"says {word} {kind} but lists {n}")
    if f"{len(modules)} zene" not in nfo:
        fault("files/VK14.NFO", f"does not say {len(modules)} zene ({len(modules)} modules are shipped)")
    return modules


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    source, built = sys.argv[1], sys.argv[2]
    entries = read_entries(source)
    texts = read_texts(source, entries)
    modules = check_nfo(source, built)
    check_references(texts, entries, modules)
    check_paragraphs(texts)
    check_columns(texts)
    check_spelling(texts, os.path.join(source, "WORDS"))
    for f in faults:
        print(f)
    size = sum(len("\n".join(lines)) for lines in texts.values())
    print(f"issue content: {len(texts)} texts, {size} characters checked, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
