#!/bin/sh
# Installs every Debian 12 package the project needs to build, run and test.
set -eu
if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps.sh: run as root (apt-get needs it)" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
PACKAGES="
  build-essential cmake ninja-build ccache lld pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libgl-dev libxkbcommon-dev
  libfreeimage-dev libdevil-dev libjpeg62-turbo-dev libturbojpeg0-dev libpng-dev libtiff-dev
  libgif-dev libopenjp2-7-dev libraw-dev libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  libsane-dev libsane1 sane-utils liblcms2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libxcb1-dev
  xvfb xauth fonts-dejavu-core xdotool openbox x11-utils x11-xserver-utils
  libimage-exiftool-perl qpdf poppler-utils libtiff-tools libjpeg-turbo-progs ffmpeg netpbm
  mate-backgrounds libvips-tools exiv2 libraw-bin imagemagick
  libgumbo-dev libglib2.0-bin gsettings-desktop-schemas dbus-daemon
"
# One query for every package; apt runs only when one is missing, so a warm machine spends no
# time here.
# shellcheck disable=SC2086
installed=" $(dpkg-query -W -f='${Package} ${Status}\n' $PACKAGES 2>/dev/null |
  awk '$NF == "installed" { printf "%s ", $1 }')"
missing=""
for p in $PACKAGES; do
  case "$installed" in
    *" $p "*) ;;
    *) missing="$missing $p" ;;
  esac
done
if [ -n "$missing" ]; then
  apt-get update -q
  # shellcheck disable=SC2086
  apt-get install -y -q --no-install-recommends $missing
fi
