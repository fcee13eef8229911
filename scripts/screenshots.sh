#!/usr/bin/env bash
# Saves PNGs of the main window and each page, at 1366x768 and 1920x1080, started on a
# scratch copy of the shipped database with a sample client, its herd, fertilisers and plan
# (plots with natural and mineral applications, the plan and register also scrolled to their
# last columns), the herd report in the preview, and the sample client's storage and contract documents as PDFs.
# Each size starts from its own fresh copy: the import shots change the sample data, and the
# documents of both runs must show the same farm.
# Output: build/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target kestrolan-screenshots shipped_db report_files -j"$(nproc)" >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for size in "1366 768" "1920 1080"; do
  home="$scratch/${size// /x}"
  mkdir -p "$home/Data"
  cp build/bin/Data/db.db "$home/Data/db.db"
  cp -r build/bin/reports "$home/reports" # the sample farm's documents are written as PDFs too
  KESTROLAN_HOME="$home" KESTROLAN_MESSAGES=stdout QT_QPA_PLATFORM=offscreen \
    build/bin/kestrolan-screenshots build/screenshots $size --demo
done
