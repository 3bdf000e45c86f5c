#!/usr/bin/env bash
# Updates the translations in resources/translations/ from the sources with Qt's lupdate:
# kalvetra_en.ts, the windows' Czech texts in English, and kalvetra_cs.ts, the few texts whose
# source is English (the settings-file parser's reasons, the value ranges, the change journal's
# failures, why a file or the settings cannot be written, which the command-line tool prints as
# they are) in Czech. Translate what it marks unfinished with Qt
# Linguist (linguist-qt6) or by hand.
# scripts/translations.sh --check  changes nothing: fails when a text is new or unfinished.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
lupdate=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
[ -x "$lupdate" ] || lupdate=$(command -v lupdate)
cd "$root"
english_source=(records/BackupFile.cpp records/BackupFile.h records/ChangeJournal.cpp records/ChangeJournal.h
                protocol/FieldValues.cpp protocol/FieldValues.h core/WrittenFile.cpp core/WrittenFile.h
                core/SettingsStore.cpp core/SettingsStore.h core/LockHolder.cpp core/LockHolder.h)
mapfile -t czech_source < <(find core protocol lines trace records catalog writes bus widgets monitor port regulator info traffic trend stations app \
    -name '*.cpp' -o -name '*.h' | sort | grep -v -x -F "${english_source[@]/#/-e}")

update() {  # TS_FILE SOURCE_LANGUAGE TARGET_LANGUAGE FILES...
    local ts=$1 from=$2 to=$3
    shift 3
    "$lupdate" -silent -locations none -no-obsolete -source-language "$from" -target-language "$to" \
        "$@" -ts "$ts"
}

translations=resources/translations
if [ "${1:-}" != --check ]; then
    update "$translations/kalvetra_en.ts" cs_CZ en_US "${czech_source[@]}"
    update "$translations/kalvetra_cs.ts" en_US cs_CZ "${english_source[@]}"
    exit 0
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$translations/kalvetra_en.ts" "$translations/kalvetra_cs.ts" "$scratch/"
update "$scratch/kalvetra_en.ts" cs_CZ en_US "${czech_source[@]}"
update "$scratch/kalvetra_cs.ts" en_US cs_CZ "${english_source[@]}"
status=0
for ts in kalvetra_en.ts kalvetra_cs.ts; do
    # lupdate marks a text it found new, or whose translation is still missing, unfinished.
    if grep -q 'type="unfinished"' "$scratch/$ts"; then
        echo "$translations/$ts: texts without a translation (run scripts/translations.sh):" >&2
        grep -B3 'type="unfinished"' "$scratch/$ts" | grep '<source>' >&2 || true
        status=1
    fi
    if ! cmp -s "$scratch/$ts" "$translations/$ts"; then
        echo "$translations/$ts is not what lupdate makes of the sources (run scripts/translations.sh)" >&2
        diff -u "$translations/$ts" "$scratch/$ts" | head -40 >&2 || true
        status=1
    fi
done
exit $status
