#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Pellorin need.
set -euo pipefail
packages=(
    build-essential cmake ninja-build ccache mold pkg-config
    qt6-base-dev qt6-base-private-dev qt6-charts-dev libqt6opengl6-dev libxkbcommon-dev qt6-httpserver-dev qt6-websockets-dev
    libqt6sql6-sqlite qt6-pdf-dev qt6-l10n-tools libssl-dev libkainjow-mustache-dev
    libsimdjson-dev libgtest-dev libgmock-dev libbenchmark-dev libclang-rt-14-dev zlib1g-dev libbrotli-dev libzstd-dev
    openssl curl python3 python3-xlrd python3-pil poppler-utils sqlite3 libsqlite3-dev fonts-dejavu-core
)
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
