#!/usr/bin/env bash
# Installs the programs the benchmarks compare against, where they are found: LibreOffice Calc headless
# (XlsBench converts the same grid from CSV to .xls with it) and Chromium (the PDF peer). CI does not run
# the peers; a benchmark whose peer is missing reports only our own figures.
set -euo pipefail
packages=(libreoffice-calc-nogui chromium)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
