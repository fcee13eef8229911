#!/usr/bin/env bash
# Builds the program, creates its shipped database build/bin/Data/db.db if missing, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cd build/bin
exec ./kestrolan
