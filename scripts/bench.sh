#!/bin/bash
# Builds the benchmarks and runs them all, one after another; each prints its figures as
# ratios to the bare work in the same run. Takes a few minutes; run on a quiet machine.
#   bash scripts/bench.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
benches=(bench_core bench_herd_report bench_plan_documents bench_startup bench_imports bench_fertilisers bench_group_change bench_plan)
cmake --build "$build" -j2 --target "${benches[@]}"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
for b in "${benches[@]}"; do
    echo "== $b"
    "$build/bin/$b" 2>&1 | grep -v -e '^QStandardPaths' -e 'propagateSizeHints'
done
