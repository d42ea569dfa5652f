#!/usr/bin/env python3
"""The whole issue as a website and as a book, checked from the outside.

Usage: exports_check.py VK14 BUILD_DIR SOURCE_DIR

Runs `vk14 --publish` and `vk14 --epub` on a copy of the demo issue, then:
every HTML page passes `xmllint --html --noout` without a message; every
link and picture of the site names a file of the site; the text of every
article, its pages' text put together, equals the article's `--export-utf8`
KIMENT export line for line; the number of links on each page is the number
of link marks its 18 source lines hold; the book passes epubcheck with no
error and no warning; the issue's data file is unchanged. Prints the site's
and the book's size.
"""
import html.parser
import os
import re
import shutil
import subprocess
import sys
import tempfile

ESCAPE = "\u2229"  # the markup byte EFh as the sources write it
PAGE_ROWS = 18
HIDDEN_LIMIT = 0


class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.refs, self.links, self.text, self.in_pre, self.pictures = [], set(), None, False, 0

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        for key in ("href", "src"):
            if key in a and a[key] is not None:
                self.refs.append(a[key])
        if tag == "img" and "inline" in (a.get("class") or "").split():
            self.pictures += 1
        if "data-link" in a:
            self.links.add(a["data-link"])
        if tag == "pre" and "page" in (a.get("class") or "").split():
            self.in_pre, self.text = True, ""

    def handle_endtag(self, tag):
        if tag == "pre" and self.in_pre:
            self.in_pre = False
            # A line end right after <pre> is no text (the HTML parsing rule).
            if self.text.startswith("\n"):
                self.text = self.text[1:]

    def handle_data(self, data):
        if self.in_pre:
            self.text += data


def source_lines(source, name):
    with open(os.path.join(source, "issue", "text", name), encoding="utf-8") as f:
        return f.read().replace("\r", "").split("\n")


def link_marks(line):
    return len(re.findall(ESCAPE + "'", line))


def main():
    vk14, build, source = sys.argv[1:4]
    failures = []
    work = tempfile.mkdtemp(prefix="vk14-exports-")
    try:
        for name in ("VK#14.DAT", "VK#14.TBL"):
            shutil.copy(os.path.join(build, name), work)
        site, book = os.path.join(work, "site"), os.path.join(work, "vk14.epub")
        run = subprocess.run([vk14, "--publish", site, "--epub", book, "--drive-c", "c"], cwd=work,
                             capture_output=True, text=True, timeout=300)
        if run.returncode != 0:
            sys.exit(f"--publish/--epub ended with {run.returncode}: {run.stdout}{run.stderr}")
        with open(os.path.join(build, "VK#14.DAT"), "rb") as a, open(os.path.join(work, "VK#14.DAT"), "rb") as b:
            if a.read() != b.read():
                failures.append("the data file changed")

        files = set(os.listdir(site))
        pages = sorted(f for f in files if f.endswith(".html"))
        parsed = {}
        for f in pages:
            lint = subprocess.run(["xmllint", "--html", "--noout", os.path.join(site, f)],
                                  capture_output=True, text=True)
            if lint.returncode != 0 or lint.stderr:
                failures.append(f"xmllint {f}: {lint.stderr.strip()[:300]}")
            p = Page()
            with open(os.path.join(site, f), encoding="utf-8") as h:
                p.feed(h.read())
            parsed[f] = p
            for ref in p.refs:
                if re.match(r"[a-z]+:", ref) or ref.split("#")[0] not in files:
                    failures.append(f"{f}: broken reference {ref}")

        # An article's pages by name: NAME.TXT-PAGE.html (the menu's first is index.html).
        articles = {}
        for f in pages:
            m = re.fullmatch(r"(.+)-(\d+)\.html", f)
            if f == "index.html":
                articles.setdefault("FOMENU.TXT", {})[1] = parsed[f]
            elif m:
                articles.setdefault(m.group(1).upper(), {})[int(m.group(2))] = parsed[f]

        export_dir = os.path.join(work, "kiment")
        os.mkdir(export_dir)
        for name in ("VK#14.DAT", "VK#14.TBL"):
            shutil.copy(os.path.join(build, name), export_dir)
        with open(os.path.join(export_dir, "SOUND.CFG"), "wb") as f:
            f.write(bytes([3, 0] + [0xFF] * 8 + [0x44, 0xAC, 0, 0]))
        subprocess.run([vk14, "--headless", "--audio", "off", "--export-utf8", "--drive-c", "c", "KIMENT"],
                       cwd=export_dir, capture_output=True, timeout=300, check=True)
        header = len(source_lines(source, "IMPRESUM.TXT"))
        if source_lines(source, "IMPRESUM.TXT")[-1] == "":
            header -= 1
        compared = 0
        hidden = []
        for name, by_page in sorted(articles.items()):
            if sorted(by_page) != list(range(1, len(by_page) + 1)):
                failures.append(f"{name}: pages {sorted(by_page)}")
                continue
            text = []
            for n in sorted(by_page):
                rows = (by_page[n].text or "").split("\n")
                rows = rows[:PAGE_ROWS] if n < len(by_page) else rows
                text += rows + [""] * (PAGE_ROWS - len(rows)) if n < len(by_page) else rows
            if name == "IMPRESUM.TXT":
                # KIMENT writes it as every export's header, title line first.
                export_path = os.path.join(export_dir, "1.TXT")
            else:
                export_path = os.path.join(export_dir, name)
            if not os.path.exists(export_path):
                failures.append(f"{name}: no KIMENT export to compare with")
                continue
            with open(export_path, encoding="utf-8") as f:
                lines = f.read().split("\n")
                exported = lines[1:header] if name == "IMPRESUM.TXT" else lines[header:]
            strip = lambda lines: [l.rstrip() for l in "\n".join(lines).rstrip().split("\n")]
            a, b = strip(text), strip(exported)
            for i in range(max(len(a), len(b))):
                site_line = a[i] if i < len(a) else None
                export_line = b[i] if i < len(b) else None
                if site_line == export_line:
                    continue
                # Cells a picture paints over are gone from the screen's text:
                # the line shows blanks where the export has letters.
                page = by_page.get(i // PAGE_ROWS + 1)
                if (site_line is not None and export_line is not None and page is not None and page.pictures
                        and len(site_line) <= len(export_line)
                        and all(c == " " or c == export_line[k] for k, c in enumerate(site_line))):
                    hidden.append(f"{name}:{i // PAGE_ROWS + 1} row {i % PAGE_ROWS + 1}: {export_line.strip()!r}")
                    continue
                failures.append(f"{name}: line {i + 1}: site {site_line!r}, export {export_line!r}")
                break
            compared += 1
            body = source_lines(source, name)[1:]
            for n, page in by_page.items():
                marks = sum(link_marks(l) for l in body[PAGE_ROWS * (n - 1):PAGE_ROWS * n])
                if len(page.links) != marks:
                    failures.append(f"{name} page {n}: {len(page.links)} links, the source has {marks}")

        check = subprocess.run(["java", "-jar", "/usr/share/java/epubcheck.jar", book],
                               capture_output=True, text=True, timeout=600)
        summary = [l for l in check.stdout.splitlines() if l.startswith("Messages:")]
        if check.returncode != 0 or not summary or "0 fatals / 0 errors / 0 warnings" not in summary[0]:
            failures.append("epubcheck: " + (check.stdout + check.stderr)[-2000:])

        # A line whose top pixel row a picture above it paints over drops out
        # of the text layer (and with it copying, reading aloud and these
        # exports): the text beside a picture covers its full height.
        for h in hidden:
            print("hidden under a picture:", h)
        if len(hidden) > HIDDEN_LIMIT:
            failures.append(f"{len(hidden)} lines hidden under pictures, more than {HIDDEN_LIMIT}")
        site_bytes = sum(os.path.getsize(os.path.join(site, f)) for f in files)
        print(f"site: {len(pages)} pages, {len(files)} files, {site_bytes} bytes; "
              f"book: {os.path.getsize(book)} bytes; {compared} articles compared with their export; "
              f"{len(hidden)} lines hidden under pictures (limit {HIDDEN_LIMIT}); "
              f"epubcheck: {summary[0] if summary else '?'}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for f in failures[:50]:
        print("FAIL", f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
