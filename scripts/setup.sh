#!/usr/bin/env bash
# Installs the Debian 12 packages Rowquill needs, then configures and builds it.
# Usage: scripts/setup.sh [build-dir] [extra cmake arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-qpa-plugins qt6-webengine-dev libqt6webenginecore6-bin libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-noto-cjk fonts-mplus libglib2.0-dev libx11-dev libatspi2.0-dev
    xvfb xauth time qt6-translations-l10n poppler-utils
    adwaita-icon-theme shared-mime-info
    firefox-esr chromium at-spi2-core dbus-x11 openbox x11-utils xdg-utils imagemagick xdotool
    dpkg-dev appstream
    libcurl4-openssl-dev libssl-dev libuchardet-dev
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO=sudo
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build"
