#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through CTest, then fuzzes the table-reply reader
# for a minute where clang is at hand.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
(cd "${BUILD_DIR:-build}" && ctest --output-on-failure -j "$(nproc)" --timeout 600)
if command -v clang++ >/dev/null; then
    scripts/fuzz.sh 60
fi
