#!/bin/sh
# Renders the application icon's PNG sizes from its SVG (rsvg-convert, Debian package
# librsvg2-bin). The PNGs are committed; run this after changing the SVG.
set -eu
cd "$(dirname "$0")/../mainwindow/desktop/icons/hicolor"
id=com.korrinimaging.TarvikPixmoor
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" "scalable/apps/$id.svg" -o "${size}x${size}/apps/$id.png"
done
