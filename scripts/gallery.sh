#!/bin/bash
# Takes a picture of every window of the program: starts the built TarvikPixmoor on a private
# X display of 1600 x 1000 pixels with a window manager and a prepared home (photos, a filled
# image basket, a task basket), opens every window, dialog, task panel and menu one after the
# other with xdotool, and writes one PNG for each into the output folder, with index.html
# showing them all. The settings dialogs of the template programs follow.
#
#   scripts/gallery.sh OUTPUT_FOLDER [BUILD_FOLDER]
#
# BUILD_FOLDER is the build holding TarvikPixmoor and plugins/ (default: build-test). File names
# stay the same from run to run. Ends with status 1 when a window could not be opened (its
# name is printed; a picture of the whole screen at that moment is kept as
# failed-<name>.png), 2 when the session could not be started.
set -u

repo=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 1 ]; then
  echo "usage: $0 OUTPUT_FOLDER [BUILD_FOLDER]" >&2
  exit 2
fi
out=$(realpath -m "$1")
build=$(realpath -m "${2:-$repo/build-test}")
program=$build/TarvikPixmoor
if [ ! -x "$program" ]; then
  echo "gallery.sh: $program is not built" >&2
  exit 2
fi
for tool in Xvfb openbox xdotool xwininfo xprop import convert exiftool tiffcp ffmpeg; do
  command -v "$tool" >/dev/null || { echo "gallery.sh: $tool is missing" >&2; exit 2; }
done

mkdir -p "$out"
rm -f "$out"/*.png "$out"/index.html
work=$(mktemp -d "${TMPDIR:-/tmp}/pixmoor-gallery.XXXXXX")
pids=()
failures=()
shots=()   # "file|caption|section" in the order taken

cleanup() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null
  done
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    wait "${pids[i]}" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT

# ---- The session ----------------------------------------------------------------------------

home=$work/home
mkdir -p "$home"/{home,config,data,cache,runtime,tmp}
chmod 700 "$home/runtime"
export HOME=$home/home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data
export XDG_CACHE_HOME=$home/cache XDG_RUNTIME_DIR=$home/runtime TMPDIR=$home/tmp
export LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY XAUTHORITY DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER
# Leaks inside the system libraries are not the program's; keep a sanitizer build quiet.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
case "$ASAN_OPTIONS" in *detect_leaks*) ;; *) ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" ;; esac

Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "gallery.sh: Xvfb did not start" >&2
  exit 2
fi
export DISPLAY=:$(tr -d '\n' <"$work/display")
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
sleep 1

# ---- Photos and baskets ---------------------------------------------------------------------

pictures=$HOME/Pictures
mkdir -p "$pictures"
photo() { # name, width x height, two colours, camera model
  convert -size "$2" "gradient:$3-$4" -swirl 60 "$pictures/$1" &&
    exiftool -q -overwrite_original -Make=Korrin -Model="$5" -Artist="A. Photographer" \
      -DateTimeOriginal="2023:06:14 09:30:00" -ImageDescription="Summer trip" \
      -ExposureTime=1/250 -FNumber=8 -ISO=100 -IPTC:Keywords=summer -IPTC:Keywords=sea \
      -IPTC:Caption-Abstract="A day by the sea" -IPTC:By-line="A. Photographer" "$pictures/$1"
}
photo "harbour_at_dawn.jpg" 1200x800 steelblue orange "K-100"
photo "meadow_in_late_spring_sunshine.jpg" 1200x900 green yellow "K-100"
photo "sea_and_sky_over_the_bay_at_noon.jpg" 1024x768 navy skyblue "K-200"
photo "sunflowers.jpg" 800x1000 gold brown "K-200"
convert -size 900x600 gradient:purple-pink -swirl 90 "$pictures/old_town_square.png"
for p in 1 2 3; do
  convert -size 640x480 "xc:hsl($((p * 100)),60%,60%)" "$work/page$p.tif"
done
tiffcp "$work/page1.tif" "$work/page2.tif" "$work/page3.tif" "$pictures/scanned_letter_three_pages.tif"
ffmpeg -loglevel error -y -f lavfi -i testsrc=duration=2:size=320x240:rate=10 -c:v mpeg4 \
  "$pictures/clip.avi"
# A task basket of two tasks that need no options.
baskets=$HOME/Baskets
mkdir -p "$baskets"
empty=$(printf ',""%.0s' $(seq 17))
printf '"59","invert"%s\r\n"29","tones - sepia"%s\r\n' "$empty" "$empty" >"$baskets/tasks.tb2"

# ---- Driving the program ----------------------------------------------------------------------

log() { echo "gallery.sh: [${SECONDS} s] $*"; }

# Window ids of the program's visible windows whose title matches the pattern.
find_windows() { xdotool search --onlyvisible --name "$1" 2>/dev/null; }

# Waits for a visible window whose title matches; prints its id, or fails after the time.
wait_window() { # pattern, seconds
  local deadline=$((SECONDS + ${2:-30})) id
  while [ $SECONDS -lt $deadline ]; do
    id=$(find_windows "$1" | head -n 1)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.2
  done
  return 1
}

# Waits for a framed window of the program, other than the main window, whose title matches
# (message boxes carry the program's title); prints its id.
wait_dialog() { # pattern, seconds
  local deadline=$((SECONDS + ${2:-30})) id
  while [ $SECONDS -lt $deadline ]; do
    for id in $(framed_windows); do
      if xdotool getwindowname "$id" 2>/dev/null | grep -Eq "$1"; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.15
  done
  return 1
}

# The main window: found once at the start (in this shell, not in a subshell that would forget
# it), it stays the same window for the whole run. Message boxes carry the same title; the main
# window is the one as wide as most of the screen.
main_id=""
find_main() { # seconds
  local deadline=$((SECONDS + $1)) id width
  while [ $SECONDS -lt $deadline ]; do
    for id in $(find_windows '^Tarvik Pixmoor$'); do
      width=$(geometry "$id" WIDTH)
      if [ -n "$width" ] && [ "$width" -ge 1000 ]; then
        main_id=$id
        return 0
      fi
    done
    sleep 0.2
  done
  return 1
}
main_window() { echo "$main_id"; }

geometry() { # window, X | Y | WIDTH | HEIGHT
  xdotool getwindowgeometry --shell "$1" 2>/dev/null | sed -n "s/^$2=//p"
}

# The program still runs.
alive() { kill -0 "$program_pid" 2>/dev/null; }

# A picture of a window (or of a part of the screen) once it has painted.
capture() { # window, file, [crop geometry]
  sleep 0.4
  if [ -n "${3:-}" ]; then
    import -window root -crop "$3" +repage "$2" 2>/dev/null
  else
    import -window "$1" "$2" 2>/dev/null
  fi
  [ -s "$2" ]
}

record() { # file name (without .png), caption
  shots+=("$1|$2|$section")
  log "$1"
}

snap() { # window, name, caption
  xdotool mousemove 1599 999
  if capture "$1" "$out/$2.png"; then
    record "$2" "$3"
  else
    fail "$2"
  fi
}

fail() { # name
  failures+=("$1")
  log "FAILED: $1"
  import -window root "$out/failed-$1.png" 2>/dev/null
}

activate_main() {
  xdotool windowactivate --sync "$(main_window)" 2>/dev/null
}

# True while a window is mapped.
shown() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# Closes a dialog: Escape, then the window manager's close. Never the main window.
close_window() { # window
  local key i
  [ "$1" = "$main_id" ] && return 0
  for key in Escape alt+F4 alt+F4; do
    shown "$1" || return 0
    xdotool windowactivate --sync "$1" 2>/dev/null
    xdotool key --clearmodifiers "$key"
    for i in 1 2 3 4 5 6 7 8; do
      sleep 0.1
      shown "$1" || return 0
    done
  done
}

# Popup menus and tool tips are windows the window manager leaves alone (override-redirect).
unmanaged() { xwininfo -id "$1" 2>/dev/null | grep -q 'Override Redirect State: yes'; }

# The program's popup menus shown now (not tool tips: the pointer is kept away from controls
# while menus show).
popups() {
  local id main
  main=$(main_window)
  for id in $(xdotool search --onlyvisible --classname TarvikPixmoor 2>/dev/null); do
    [ "$id" = "$main" ] && continue
    unmanaged "$id" && echo "$id"
  done
}

# Waits until at least `count` popup menus show (seconds: 15).
wait_popups() { # count
  local deadline=$((SECONDS + 15))
  while [ $SECONDS -lt $deadline ]; do
    [ "$(popups | wc -l)" -ge "$1" ] && { sleep 0.15; return 0; }
    sleep 0.1
  done
  return 1
}

# The windows of the program that the window manager frames (dialogs and message boxes, not
# popup menus or tool tips), but the main window.
framed_windows() {
  local id main
  main=$(main_window)
  for id in $(find_windows .); do
    [ "$id" = "$main" ] && continue
    unmanaged "$id" || echo "$id"
  done
}

# Closes every window of the program but the main window, and any open menu.
settle() {
  local id
  xdotool key --clearmodifiers Escape
  for id in $(framed_windows); do
    close_window "$id"
  done
  activate_main
}

# Walks a menu path: "alt+f 3" opens the menu bar entry and chooses its 3rd item; "alt+i 2>4"
# opens the 2nd item's submenu and chooses its 4th item. Items are counted as the keyboard
# reaches them (separators, hidden and disabled items do not count).
menu_path() { # keys or click:X,Y, path, [press Return]
  local steps first=1 n x y level=1
  activate_main
  xdotool mousemove 1599 999
  case "$1" in
    click:*) IFS=, read -r x y <<<"${1#click:}"; xdotool mousemove --sync "$x" "$y" click 1 ;;
    *) xdotool key --clearmodifiers "$1" ;;
  esac
  wait_popups 1 || return 1
  IFS='>' read -ra steps <<<"$2"
  for n in "${steps[@]}"; do
    if [ $first -eq 1 ]; then
      # The menus of the menu bar itself open with their first item chosen; the popups of the
      # entries that act as buttons open with none.
      case "$1" in alt+v | alt+h) n=$((n - 1)) ;; esac
      [ "$n" -gt 0 ] && xdotool key --delay 30 $(printf 'Down %.0s' $(seq "$n"))
      first=0
    else
      level=$((level + 1))
      xdotool key Right
      wait_popups $level || return 1
      [ "$n" -gt 1 ] && xdotool key --delay 30 $(printf 'Down %.0s' $(seq $((n - 1))))
    fi
  done
  sleep 0.15
  if [ "${3:-}" = "return" ]; then
    xdotool key Return
  fi
}

# The rectangle around every popup menu of the program now shown, as WxH+X+Y with a margin.
popup_geometry() {
  local id x0=100000 y0=100000 x1=0 y1=0 x y w h
  for id in $(popups); do
    x=$(geometry "$id" X) y=$(geometry "$id" Y) w=$(geometry "$id" WIDTH) h=$(geometry "$id" HEIGHT)
    [ -z "$w" ] && continue
    [ "$x" -lt "$x0" ] && x0=$x
    [ "$y" -lt "$y0" ] && y0=$y
    [ $((x + w)) -gt "$x1" ] && x1=$((x + w))
    [ $((y + h)) -gt "$y1" ] && y1=$((y + h))
  done
  [ "$x1" -eq 0 ] && return 1
  x0=$((x0 > 8 ? x0 - 8 : 0)) y0=$((y0 > 8 ? y0 - 8 : 0))
  x1=$((x1 + 8 > 1600 ? 1600 : x1 + 8)) y1=$((y1 + 8 > 1000 ? 1000 : y1 + 8))
  echo "$((x1 - x0))x$((y1 - y0))+$x0+$y0"
}

snap_menu() { # name, caption
  local crop
  if crop=$(popup_geometry) && capture root "$out/$1.png" "$crop"; then
    record "$1" "$2"
  else
    fail "$1"
  fi
  xdotool key Escape Escape Escape
  sleep 0.2
}

# A menu of the menu bar (and submenus along the path), pictured.
menu() { # keys, path, name, caption
  if menu_path "$1" "$2"; then
    snap_menu "$3" "$4"
  else
    fail "$3"
    settle
  fi
}

# A window that a menu item opens: pictured, then closed.
dialog() { # keys, path, title pattern, name, caption
  local id
  if menu_path "$1" "$2" return && id=$(wait_dialog "$3" 30); then
    snap "$id" "$4" "$5"
    close_window "$id"
  else
    fail "$4"
  fi
  settle
}

# Opens a dialog as `dialog` does and leaves it open; prints its id.
open_dialog() { # keys, path, title pattern
  menu_path "$1" "$2" return && wait_dialog "$3" 30
}

# A click at a place of a window, from its top left (a negative y counts from its bottom).
click_in() { # window, x, y
  local y=$3
  [ "$y" -lt 0 ] && y=$(($(geometry "$1" HEIGHT) + y))
  xdotool windowactivate --sync "$1" 2>/dev/null
  xdotool mousemove --window "$1" "$2" "$y" click 1
  sleep 0.3
}

# Chooses a file type in the type list at the bottom of a file dialog by typing its name.
file_type() { # dialog, text
  click_in "$1" 310 -24
  xdotool type --delay 30 "$2"
  xdotool key Return
  sleep 0.5
}

click_at() { # x, y, [button]
  xdotool mousemove --sync "$1" "$2" click "${3:-1}"
  sleep 0.3
}

main_shot() { # name, caption
  snap "$(main_window)" "$1" "$2"
}

# Types a path into an open file dialog and accepts it.
file_dialog_open() { # title pattern, path
  local id
  id=$(wait_window "$1" 30) || return 1
  xdotool windowactivate --sync "$id"
  xdotool key ctrl+a
  xdotool type --delay 5 "$2"
  xdotool key Return
  sleep 0.5
}

# ---- The gallery ----------------------------------------------------------------------------

# Places on the screen of a first start (1600 x 1000, the stored layout's first-run values).
folder_row1="60 765"          # first row of the folder list
exif_row1="1110 127"          # first row of the EXIF list
tab_task_basket="150 76"      # the browse pane's "Task Basket" tab
tab_file_system="50 76"
open_task_basket="172 50"     # its toolbar's open button
tab_file_info="1162 76"       # the metadata pane's "File Info" tab
tab_exif="1085 76"
# "&Metadata" and "I&mage Basket" share Alt+M: a second Alt+M opens the other one.
menu_metadata="click:116,27"
menu_basket="click:585,27"
basket_row1="900 770"
iptc_keywords="1110 245"      # the Keywords and Category rows of the File Info list
iptc_category="1110 275"

section="Main window"
"$program" >"$work/program.log" 2>&1 &
program_pid=$!
pids+=($program_pid)
if ! find_main 90; then
  echo "gallery.sh: the main window did not appear" >&2
  cat "$work/program.log" >&2
  exit 2
fi
# The stored browse folder of a first start is My Pictures: its listing makes the thumbnails.
sleep 4
activate_main
main_shot main-window-start "The main window at the first start: the photos of My Pictures listed with thumbnails"

# The folder list takes the focus; every file goes into the basket and the first is previewed.
click_at $folder_row1
xdotool key ctrl+a Return
sleep 4
click_at $folder_row1
sleep 2
click_at $exif_row1
main_shot main-window "The main window with a previewed photo, its EXIF tags and a filled image basket"

click_at $tab_task_basket
click_at $open_task_basket
file_dialog_open '^Open task basket' "$baskets/tasks.tb2" || fail open-task-basket
settle
click_at $tab_file_info
main_shot main-window-task-basket-tab "The browse pane's task basket and the metadata pane's File Info (IPTC) tab"
click_at $tab_file_system
click_at $tab_exif
click_at $exif_row1

section="Menus of the menu bar"
menu alt+f 0 menu-file "File: outputs of the previewed image"
menu alt+f '17>0' menu-file-lossless "File, Lossless JPEG transformation"
menu alt+f '18>0' menu-file-wallpaper "File, Set as Desktop Wallpaper"
menu alt+v 0 menu-view "View"
menu alt+v '1>0' menu-view-preview "View, Preview (fit)"
menu alt+v '2>0' menu-view-type "View, PreviewType"
menu $menu_metadata 0 menu-metadata "Metadata"
menu $menu_metadata '1>0' menu-metadata-exif "Metadata, EXIF"
menu $menu_metadata '2>0' menu-metadata-iptc "Metadata, IPTC"
menu alt+a 0 menu-adjustments "Photo Adjustments"
menu alt+i 0 menu-filters "Photo Filters"
menu alt+i '1>0' menu-filters-blur "Photo Filters, Blur"
menu alt+i '2>0' menu-filters-tones "Photo Filters, Tones"
menu alt+i '3>0' menu-filters-waves "Photo Filters, Waves"
menu alt+i '4>0' menu-filters-borders "Photo Filters, Borders"
menu alt+e 0 menu-enhancements "Add Photo Enhancements"
menu $menu_basket 0 menu-image-basket "Image Basket"
menu alt+k 0 menu-task-basket "Task Basket"
menu alt+t 0 menu-tools "Tools"
menu alt+h 0 menu-help "Help"

section="Context menus"
xdotool mousemove --sync $basket_row1 click 1
sleep 0.5
xdotool click 3
wait_popups 1 && snap_menu menu-basket-context "The image basket's context menu" || fail menu-basket-context
activate_main
xdotool mousemove --sync $folder_row1 click 3
wait_popups 1 && snap_menu menu-folder-context "The folder list's context menu" || fail menu-folder-context
# The basket's "Add album description".
activate_main
xdotool mousemove --sync $basket_row1 click 3
if wait_popups 1; then
  # The pointer leaves the menu, so that only the keys choose its entry.
  xdotool mousemove 1599 999
  xdotool key Down Down Return
  if id=$(wait_dialog '^Add description' 30); then
    snap "$id" album-description "Add album description, from the basket's context menu"
    close_window "$id"
  else
    fail album-description
  fi
else
  fail album-description
fi
settle

section="Outputs of the previewed image (File menu)"
if id=$(open_dialog alt+f 1 '^Save preview'); then
  snap "$id" save-preview "Save as image document"
  file_type "$id" JPG
  snap "$id" save-preview-jpeg "Save as image document: the JPEG options below the file list"
  file_type "$id" TIF
  snap "$id" save-preview-tiff "Save as image document: the TIFF options below the file list"
  close_window "$id"
else
  fail save-preview
fi
settle
dialog alt+f 2 '^Save with interactive preview' save-interactive "Save with interactive preview"
dialog alt+f 3 '^Generate Greeting' greeting-single "Save as greeting image"
dialog alt+f 4 '^Generate screensaver' screensaver-single "Save as screen saver"
dialog alt+f 5 '^HTML ASCII' ascii-single "Save As HTML Art ASCII"
dialog alt+f 6 '^Select an existing TIFF/PDF' append-preview "Append to an existing PDF/TIFF"
dialog alt+f 7 '^Select a JPEG file' export-exif-to-image "Export EXIF data to another image"
dialog alt+f 8 '^Select a JPEG' export-iptc-to-image "Export IPTC data to another image"
dialog alt+f 9 '^Save EXIF' export-exif-file "Export EXIF data to file (.XIFF)"
dialog alt+f 10 '^Save IPTC' export-iptc-file "Export IPTC data to file (.FFO)"
dialog alt+f 11 '^Select a JPEG/TIFF' import-metadata "Import Metadata (EXIF/IPTC) from another image"
dialog alt+f 12 '^Tarvik Pixmoor$' import-exif-question "Import EXIF from file (.XIFF): the question first"
dialog alt+f 13 '.' import-iptc-question "Import IPTC from file (.FFO): the question first"
dialog alt+f 14 '^JPEG Comment' jpeg-comment "Add comment to JPEG file"

section="Metadata"
dialog $menu_metadata '1>1' 'Edit Attribute' exif-edit "Edit the selected EXIF tag"
dialog $menu_metadata '1>2' 'New|Attribute' exif-new "Create a new editable EXIF tag"
click_at $tab_file_info
click_at $exif_row1
dialog $menu_metadata '2>1' '.' iptc-edit "Edit the selected IPTC tag"
click_at $iptc_keywords
dialog $menu_metadata '2>1' '.' iptc-keywords "Edit the IPTC keywords"
click_at $iptc_category
dialog $menu_metadata '2>1' '.' iptc-category "Edit the IPTC categories"
click_at $tab_exif

section="Task Basket"
dialog alt+k 2 '^Open task basket' task-basket-open "Open a task basket"
dialog alt+k 3 '^Save task basket' task-basket-save "Save the task basket"

section="Outputs of the image basket (Image Basket menu)"
dialog $menu_basket 1 '^Output images in batch' batch-output "Save as Image documents: output images in batch"
dialog $menu_basket 2 '^Create GIF Animation' animated-gif "Save as Animated GIF document"
dialog $menu_basket 3 '.' multipage-save "Save as Multipage document"
dialog $menu_basket 4 '.' append-basket "Append to an existing PDF/TIFF"
dialog $menu_basket 5 '^Generate web album' web-album "Generate Web Album"
dialog $menu_basket 6 '^HTML ASCII' ascii-batch "Generate HTML Art ASCII"
dialog $menu_basket 7 '^Create AVI video' avi "Generate AVI movie"
dialog $menu_basket 8 '^Thumbnail Pages' thumbnail-pages "Generate Thumbnail pages"
dialog $menu_basket 9 '^Generate Greeting' greeting-batch "Generate Greeting images"
dialog $menu_basket 10 '^Generate screensaver' screensaver-batch "Generate Single-image screensavers"
dialog $menu_basket 11 '^Generate screensaver' screensaver-multi "Generate Multiple images screensaver"
dialog $menu_basket 12 '^Generate Slide show' slide-show "Generate Standalone slide show"
dialog $menu_basket 13 '^Export metatdata' export-metadata "Export metadata (EXIF/IPTC) to files in batch"

section="Tools"
dialog alt+t 1 '^Acquire' scan "Acquire images (scanning)"
dialog alt+t 2 '^Capture' capture "Capture screen"
dialog alt+t 3 '^Extract embedded JPEGs' jpeg-from-raw "Extract embedded JPEGs from RAWs"
dialog alt+t 4 '^Batch Raw Converter' raw-converter "Convert Raw photos to JPEGs/TIFFs"
dialog alt+t 5 '^Convert Multipage TIFF' tiff-to-pdf "Convert multipage TIFFs to PDFs"
if id=$(open_dialog alt+t 6 '^Extract Frames from video'); then
  snap "$id" video-frames "Extract frames from video"
  click_in "$id" $(($(geometry "$id" WIDTH) - 60)) 188
  file_dialog_open '^Open video file' "$pictures/clip.avi" || fail video-frames-open
  snap "$id" video-frames-read "Extract frames from video, with a video read"
  close_window "$id"
else
  fail video-frames
fi
settle
dialog alt+t 7 '^Extract frames from multipage' multipage-pages "Extract constituent pages from TIFF/GIF/ICO"
if id=$(open_dialog alt+t 8 '^Application Preferences'); then
  snap "$id" preferences "Preferences: Explorer"
  page=1
  for group in capture twain raw-photos; do
    click_in "$id" 40 $((89 + 17 * page))
    snap "$id" "preferences-$group" "Preferences: $group"
    page=$((page + 1))
  done
  close_window "$id"
else
  fail preferences
fi
settle
dialog alt+h 4 '^About' about "About Tarvik Pixmoor"

section="Task editing"
task_panel() { # keys, path, name, caption
  if menu_path "$1" "$2" return; then
    sleep 0.6
    main_shot "$3" "$4"
  else
    fail "$3"
    settle
  fi
}
task_panel alt+a 1 task-crop "Task panel: Crop"
task_panel alt+a 2 task-resize "Task panel: Resize"
task_panel alt+a 3 task-canvas "Task panel: Canvas"
task_panel alt+a 4 task-flip "Task panel: Orientation (Flip)"
task_panel alt+a 5 task-rotate "Task panel: Rotation"
task_panel alt+a 6 task-saturation "Task panel of the effects with one value: Saturation"
task_panel alt+a 7 task-brightness "Task panel: Brightness"
task_panel alt+a 8 task-contrast "Task panel: Contrast"
task_panel alt+a 9 task-blur "Task panel: Blur"
task_panel alt+a 11 task-sharpen "Task panel: Sharpen"
task_panel alt+a 17 task-red-eye "Task panel: Red-Eye Correction"
task_panel alt+i '2>3' task-ambient-light "Task panel with a back colour: Ambient light"
task_panel alt+i 17 task-negative "Task panel without options: Negative"
task_panel alt+e 1 task-text "Task panel: Add Text"
task_panel alt+e 2 task-watermark "Task panel: Add Watermark/Merge"
task_panel alt+e 3 task-frame "Task panel: Add Frames"
task_panel alt+e 4 task-mask "Task panel: Add Mask"
task_panel alt+e 5 task-shadow "Task panel: Add Shadow"

# ---- The template programs' settings dialogs ---------------------------------------------

section="Settings of the template programs"
for template in "$build"/plugins/screensavers/*.vxplugin "$build"/plugins/Pictorama.template; do
  [ -x "$template" ] || continue
  name=$(basename "$template")
  name=${name%.*}
  lower=$(echo "$name" | tr 'A-Z' 'a-z')
  "$template" /C >"$work/$name.log" 2>&1 &
  tpid=$!
  pids+=($tpid)
  if id=$(wait_window '^(Setting|Config)' 30); then
    sleep 0.5
    snap "$id" "settings-$lower" "Settings of $name"
    close_window "$id"
  else
    fail "settings-$lower"
  fi
  kill "$tpid" 2>/dev/null
  wait "$tpid" 2>/dev/null
done

# ---- The index page -----------------------------------------------------------------------

alive || failures+=("the program ended during the gallery")
{
  echo '<!DOCTYPE html>'
  echo '<html lang="en"><head><meta charset="utf-8"><title>Tarvik Pixmoor: every window</title>'
  echo '<style>body{font-family:sans-serif;margin:2em}figure{display:inline-block;vertical-align:top;'
  echo 'margin:0 1.5em 2em 0;max-width:820px}img{max-width:800px;border:1px solid #999}'
  echo 'figcaption{margin-top:.4em}</style></head><body>'
  echo '<h1>Tarvik Pixmoor: every window</h1>'
  current=""
  for entry in "${shots[@]}"; do
    IFS='|' read -r file caption group <<<"$entry"
    if [ "$group" != "$current" ]; then
      echo "<h2>$group</h2>"
      current=$group
    fi
    echo "<figure id=\"$file\"><a href=\"$file.png\"><img src=\"$file.png\" alt=\"$caption\"></a>"
    echo "<figcaption>$caption <code>$file.png</code></figcaption></figure>"
  done
  if [ ${#failures[@]} -gt 0 ]; then
    echo '<h2>Windows that could not be opened</h2><ul>'
    for f in "${failures[@]}"; do echo "<li>$f</li>"; done
    echo '</ul>'
  fi
  echo '</body></html>'
} >"$out/index.html"

log "${#shots[@]} pictures in $out"
if [ ${#failures[@]} -gt 0 ]; then
  log "could not open: ${failures[*]}"
  sed -n '1,200p' "$work/program.log" >&2
  exit 1
fi
exit 0
