#!/usr/bin/env bash
# Writes the package's changelog in Debian's form from the project's CHANGELOG.md:
#   debian-changelog.sh CHANGELOG.md VERSION MAINTAINER OUT.gz
# Each "## VERSION (YYYY-MM-DD)" section becomes an entry, its "- " items (continued on lines
# indented by two spaces) the entry's items. The newest entry must name VERSION.
set -euo pipefail
source=$1 version=$2 maintainer=$3 out=$4

newest=$(sed -n 's/^## \([^ ]*\) (.*$/\1/p' "$source" | head -n 1)
if [ "$newest" != "$version" ]; then
    echo "$source: the newest entry is '$newest', the project's version $version" >&2
    exit 1
fi

entries=$(mktemp)
trap 'rm -f "$entries"' EXIT
awk -v maintainer="$maintainer" '
    function flush() {
        if (item != "") { items[++n] = item; item = "" }
    }
    function finish(   i, text, line, words, w, k) {
        flush()
        if (version == "") return
        printf "kalvetra (%s) unstable; urgency=medium\n\n", version
        for (i = 1; i <= n; ++i) {
            # Items wrapped at 80 columns, as dch writes them.
            k = split(items[i], words, " ")
            line = "  *"
            for (w = 1; w <= k; ++w) {
                if (length(line) + 1 + length(words[w]) > 80 && line != "  *") {
                    print line
                    line = "   "
                }
                line = line " " words[w]
            }
            print line
        }
        command = "date -u -R -d \"" date " 12:00\""
        command | getline stamp
        close(command)
        printf "\n -- %s  %s\n\n", maintainer, stamp
        n = 0
    }
    /^## / {
        finish()
        version = $2
        date = $3
        gsub(/[()]/, "", date)
        next
    }
    /^- / { flush(); item = substr($0, 3); next }
    /^  [^ ]/ && item != "" { sub(/^ +/, ""); item = item " " $0; next }
    { flush() }
    END { finish() }
' "$source" >"$entries"
gzip -9n <"$entries" >"$out"
