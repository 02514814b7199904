#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs every Debian package the project needs. Idempotent: when all of
# them are present it prints nothing and touches nothing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format
  clang-14 libclang-rt-14-dev
  zlib1g-dev libpcre2-dev nlohmann-json3-dev libxml2-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  gettext python3-markdown
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-multimedia-dev libgl-dev
  qt6-translations-l10n
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  gstreamer1.0-plugins-bad gstreamer1.0-plugins-ugly gstreamer1.0-libav timgm6mb-soundfont
  libwmf-dev libemf2svg-dev
  fonts-urw-base35
  xvfb xauth fonts-dejavu-core fonts-liberation x11-utils
  dbus dbus-x11 at-spi2-core python3-pyatspi xdotool openbox
  scdoc dpkg-dev file desktop-file-utils shared-mime-info bash-completion
  librsvg2-bin appstream lintian libglib2.0-bin
  xdg-user-dirs
  libxlsxwriter-dev python3-openpyxl
  qt6-httpserver-dev libcrypt-dev nodejs chromium
  libsqlite3-dev libpq-dev postgresql-15
)

# The npm packages of the teacher's page (its chart library, and the browser
# driver of its tests), exactly as package-lock.json pins them.
install_npm_packages() {
  cd "$(dirname "$0")/.."
  local stamp=node_modules/.package-lock.json
  if [[ ! -f $stamp || package-lock.json -nt $stamp ]]; then
    npm ci --ignore-scripts --no-audit --no-fund --loglevel=error
  fi
}

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
# Debian's npm, unless a Node.js that brings its own is installed.
command -v npm >/dev/null || missing+=(npm)
if [[ ${#missing[@]} -eq 0 ]]; then
  install_npm_packages
  exit 0
fi

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
install_npm_packages
