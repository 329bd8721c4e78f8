#!/usr/bin/env bash
# Builds the table-reply fuzz target with clang into build-fuzz/ (override with FUZZ_BUILD_DIR) and runs it
# for the given seconds (default 60), starting from the seed inputs in fuzz/corpus/. Inputs it finds go to
# a scratch folder; an input that breaks the reader is left in the build folder and fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
dir=${FUZZ_BUILD_DIR:-build-fuzz}
cmake -S fuzz -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$dir"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$dir/MatrixReplyFuzz" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$dir/" \
    "$scratch" fuzz/corpus
