#!/usr/bin/env bash
# Installs the Debian packages the suite needs to build, test and run.
# Idempotent: packages already present are left alone.
set -euo pipefail

PKGS=(
  build-essential cmake ninja-build ccache pkg-config clang libclang-rt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  lld
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libqt6svg6
  qt6-translations-l10n qt6-image-formats-plugins
  libgl-dev libglu1-mesa-dev libx11-dev
  unixodbc unixodbc-dev libsqliteodbc odbc-postgresql postgresql sqlite3
  zlib1g-dev libmspack-dev cabextract gcab
  libicu-dev libssl-dev libcurl4-openssl-dev libpugixml-dev libcgal-dev libsqlite3-dev
  xvfb xauth fonts-ipafont-gothic fonts-ipafont-mincho fonts-noto-cjk
  locales fontconfig
  python3-aiosmtpd dovecot-pop3d python3-pyftpdlib
  python3-ezdxf
  poppler-utils
  jq
)

missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# A non-C locale for the locale-independence tests.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf8$'; then
  if [ -f /etc/locale.gen ]; then
    $SUDO sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    $SUDO locale-gen >/dev/null
  fi
fi
