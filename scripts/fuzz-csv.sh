#!/bin/sh
# Builds the CSV reader's libFuzzer target with clang (Debian: clang, libclang-rt-14-dev)
# in build-fuzz/ and runs it for the given number of seconds (default 600), starting from
# the sample files of the tests. A crash, hang (10 s per input) or sanitizer report stops
# the run with a non-zero exit and leaves the input as build-fuzz/crash-* or timeout-*.
set -e
cd "$(dirname "$0")/.."
seconds="${1:-600}"
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DKESTROLAN_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build-fuzz --target fuzz_csvparser -j2
mkdir -p build-fuzz/corpus
for f in tests/plan/data/*.csv tests/herd/data/*.csv data/samples/*.csv; do
    [ -f "$f" ] || continue
    # The first byte of an input picks the reader's options; give every sample each choice.
    for o in 0 1 2 3; do
        { printf "\\$(printf '%03o' "$o")"; cat "$f"; } > "build-fuzz/corpus/$(basename "$f").$o"
    done
done
cd build-fuzz
exec ./bin/fuzz_csvparser -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 corpus
