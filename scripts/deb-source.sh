#!/bin/sh
# Fetches and unpacks Debian's source package of an installed version:
#   sh scripts/deb-source.sh SOURCE VERSION FOLDER
# and prints the unpacked source folder. When apt knows no source for that
# version, deb-src entries are added for the suites of this release that the
# machine already takes binaries from (this release, its updates, its
# security suite), each with the address and key of its own binary entry as
# read from the apt configuration at run time. Nothing about the mirror is
# kept in the project.
set -eu
SOURCE=$1 VERSION=$2 DEST=$3
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
CODENAME=$(. /etc/os-release && echo "$VERSION_CODENAME")
LIST=/etc/apt/sources.list.d/vk14-deb-src.sources

source_known() { apt-get source --print-uris -q "$SOURCE=$VERSION" >/dev/null 2>&1; }

# The binary entries of this release, one deb-src stanza each, from the
# deb822 files and from one-line lists.
deb_src_entries() {
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$LIST" ] && printf '%s\n\n' "$(cat "$f")"
  done | awk -v rel="$CODENAME" '
    function flush(   n, i, s, keep) {
      if (types ~ /(^| )deb( |$)/ && uris != "") {
        n = split(suites, s, /[ \t]+/); keep = ""
        for (i = 1; i <= n; i++)
          if (s[i] == rel || index(s[i], rel "-") == 1) keep = keep (keep == "" ? "" : " ") s[i]
        if (keep != "") {
          printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n", uris, keep, comps
          if (signed != "") printf "Signed-By: %s\n", signed
          print ""
        }
      }
      types = uris = suites = comps = signed = ""
    }
    /^[ \t]*$/ { flush(); next }
    /^[ \t]*#/ { next }
    /^Types:/ { sub(/^Types:[ \t]*/, ""); types = $0 }
    /^URIs:/ { sub(/^URIs:[ \t]*/, ""); uris = $0 }
    /^Suites:/ { sub(/^Suites:[ \t]*/, ""); suites = $0 }
    /^Components:/ { sub(/^Components:[ \t]*/, ""); comps = $0 }
    /^Signed-By:/ { sub(/^Signed-By:[ \t]*/, ""); signed = $0 }
    END { flush() }'
  cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | awk -v rel="$CODENAME" '
    $1 == "deb" {
      i = 2; signed = ""
      if ($2 ~ /^\[/) {
        for (; i <= NF; i++) { if ($(i) ~ /signed-by=/) { signed = $(i); sub(/.*signed-by=/, "", signed); sub(/\]$/, "", signed) }
                               if ($(i) ~ /\]$/) break }
        i++
      }
      suite = $(i + 1)
      if (suite != rel && index(suite, rel "-") != 1) next
      comps = ""; for (j = i + 2; j <= NF; j++) comps = comps (comps == "" ? "" : " ") $(j)
      printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n", $(i), suite, comps
      if (signed != "") printf "Signed-By: %s\n", signed
      print ""
    }'
}

# The installed version first, then other Debian revisions of the same
# upstream version, newest first (the installed one may have left the
# archive since, for a security update).
candidates() {
  echo "$VERSION"
  upstream=${VERSION%-*}
  apt-cache showsrc "$SOURCE" 2>/dev/null | awk -v up="$upstream" -v have="$VERSION" '
    /^Version:/ { v = $2; u = v; sub(/-[^-]*$/, "", u); if (u == up && v != have) print v }' |
    sort -Vru
}

if ! source_known; then
  ENTRIES=$(deb_src_entries)
  if [ -z "$ENTRIES" ]; then
    echo "deb-source: apt takes no packages of $CODENAME here, so there is no source to add" >&2
    exit 1
  fi
  printf '%s\n' "$ENTRIES" | $SUDO tee "$LIST" >/dev/null
  $SUDO apt-get update -q >/dev/null
fi
for v in $(candidates); do
  rm -rf "$DEST"
  mkdir -p "$DEST"
  if (cd "$DEST" && apt-get source -q --download-only "$SOURCE=$v" >source.log 2>&1 &&
      dpkg-source -x --no-check ./*.dsc src >>source.log 2>&1); then
    [ "$v" = "$VERSION" ] || echo "deb-source: $SOURCE $VERSION is not in the archive; using $v" >&2
    echo "$DEST/src"
    exit 0
  fi
done
cat "$DEST/source.log" >&2
echo "deb-source: no source of $SOURCE $VERSION could be fetched" >&2
exit 1
