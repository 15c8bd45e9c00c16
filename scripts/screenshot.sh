#!/usr/bin/env bash
# Takes the picture of a screen for the README: runs the module against the
# simulated access point (scripts/run.sh) on a display of its own under Xvfb,
# opens the screen through the menu and writes docs/screen-<name>.png.
#
#   scripts/screenshot.sh <name> <menu> <item> [control line]...
#   scripts/screenshot.sh <name>                         the main window, to docs/<name>.png
#
# <menu> is a top-level caption ("Home", "Advanced", "Tools", "Status",
# "Help"); <item> an item caption, or "<sub-menu>/<item>" for an item of a
# sub-menu ("Filter/WLAN Partition", "Log/View Log"). Each further argument is
# a line for the simulator's control connection (sim/README.md), sent before
# the screen opens, e.g. "set 1.3.6.1.2.1.1.4.0 s noc@example.net".
#
# The menu is opened from the keyboard (Alt, Right to the menu, Down), which
# works however the menu bar lays out its menus; the item is then clicked at
# its place in the open menu, counted from the menu table in
# shell/MainMenu.cpp. Runs side by side with other runs: each has its own
# display, runtime folder (the module's per-device lock) and TFTP port.
#
# SCREENSHOT_SETTLE (seconds, default 3) is how long the screen is left to
# read the device before the picture is taken. SCREENSHOT_TEXT, when set, is
# typed into the screen's focused box once it has settled (a file's path).
# SCREENSHOT_KEYS, when set, is a list of xdotool key names typed into the
# screen after that (to press a button: "Tab Tab space"); a word
# click:<x>,<y> clicks the screen there instead (pixels from its top left
# corner, as in the picture: a list row, which only a click selects), after
# the settle time when words came before it (a page they opened reads the
# device first). The picture follows after the settle time again.
# SCREENSHOT_WINDOW, when set, is the title of the window to picture instead
# of the screen: one the keys opened, such as "Please wait".
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { echo "usage: scripts/screenshot.sh <name> [<menu> <item> [control line]...]" >&2; exit 2; }
[ $# -eq 1 ] || [ $# -ge 3 ] || usage
name=$1
menu=${2:-}
item=${3:-}
shift $(( $# >= 3 ? 3 : 1 ))
settle=${SCREENSHOT_SETTLE:-3}
if [ -n "$menu" ]; then out="docs/screen-$name.png"; else out="docs/$name.png"; fi

# Where the item sits: the menu's place on the bar, the entry's place in the
# menu and, for a sub-menu, the item's place in it. Captions as in
# MainMenuItems; '&' (a mnemonic) is ignored.
menuRows() {
  sed -n 's/^ *{"\([^"]*\)", *\(nullptr\|"[^"]*"\), *"\([^"]*\)", .*/\1|\2|\3/p' shell/MainMenu.cpp |
    sed 's/|nullptr|/||/; s/"//g; s/&//g'
}
indexOf() {  # indexOf <word> <list...>: 0-based place, or nothing
  local want=$1 i=0; shift
  for w in "$@"; do [ "$w" = "$want" ] && { echo "$i"; return; }; i=$((i + 1)); done
}
if [ -n "$menu" ]; then
  mapfile -t rows < <(menuRows)
  [ ${#rows[@]} -gt 0 ] || { echo "screenshot.sh: no menu table in shell/MainMenu.cpp" >&2; exit 1; }
  tops=() entries=() subItems=()
  sub=""; leaf=$item
  case "$item" in */*) sub=${item%%/*}; leaf=${item#*/} ;; esac
  for row in "${rows[@]}"; do
    IFS='|' read -r m s c <<<"$row"
    [ -n "$(indexOf "$m" "${tops[@]+"${tops[@]}"}")" ] || tops+=("$m")
    [ "$m" = "$menu" ] || continue
    entry=${s:+"$s/"}
    entry=${entry:-$c}
    [ -n "$(indexOf "$entry" "${entries[@]+"${entries[@]}"}")" ] || entries+=("$entry")
    [ -n "$sub" ] && [ "$s" = "$sub" ] && subItems+=("$c")
  done
  menuAt=$(indexOf "$menu" "${tops[@]}")
  [ -n "$menuAt" ] || { echo "screenshot.sh: no menu \"$menu\" (menus: ${tops[*]})" >&2; exit 2; }
  if [ -n "$sub" ]; then
    entryAt=$(indexOf "$sub/" "${entries[@]}")
    leafAt=$(indexOf "$leaf" "${subItems[@]+"${subItems[@]}"}")
    if [ -z "$entryAt" ] || [ -z "$leafAt" ]; then echo "screenshot.sh: no item \"$item\" in $menu" >&2; exit 2; fi
  else
    entryAt=$(indexOf "$leaf" "${entries[@]}")
    [ -n "$entryAt" ] || { echo "screenshot.sh: no item \"$item\" in $menu" >&2; exit 2; }
  fi
fi

bash scripts/install-deps.sh
bash scripts/build.sh

tmp=$(mktemp -d "${TMPDIR:-/tmp}/ksr4710-shot-XXXXXX")
xvfb=""; run=""
cleanup() {
  # Only what this run started: the group of run.sh (module and simulator),
  # then the X server.
  if [ -n "$run" ]; then kill -TERM -- "-$run" 2>/dev/null || true; wait "$run" 2>/dev/null || true; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A display of its own: Xvfb picks a free number and tells it when ready.
Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp 9>"$tmp/display" 2>"$tmp/xvfb.err" &
xvfb=$!
for _ in $(seq 1 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || { echo "screenshot.sh: Xvfb did not start:" >&2; cat "$tmp/xvfb.err" >&2; exit 1; }
DISPLAY=":$(tr -d '[:space:]' <"$tmp/display")"
export DISPLAY

# The module on that display, with its lock and log folders here, and a free
# TFTP port for the module and the simulator.
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$tmp/runtime" XDG_DATA_HOME="$tmp/data"
unset APPDATA
mkdir -m 700 "$XDG_RUNTIME_DIR"
if [ -z "${KSR4710_TFTP_PORT:-}" ]; then
  for _ in $(seq 1 50); do
    port=$((20000 + RANDOM % 40000))
    if ! command -v ss >/dev/null || [ -z "$(ss -Hlun "sport = :$port")" ]; then break; fi
  done
  export KSR4710_TFTP_PORT=$port
fi
setsid bash scripts/run.sh >"$tmp/run.out" 2>"$tmp/run.err" &
run=$!

visibleWindows() { xdotool search --onlyvisible --name '.*' 2>/dev/null | sort || true; }
waitFor() {  # waitFor <seconds> <command...>: until the command prints something
  local limit=$(($1 * 10)) result; shift
  for _ in $(seq 1 "$limit"); do
    result=$("$@") && [ -n "$result" ] && { echo "$result"; return 0; }
    kill -0 "$run" 2>/dev/null || { echo "screenshot.sh: the module ended:" >&2; cat "$tmp/run.err" >&2; exit 1; }
    sleep 0.1
  done
  return 1
}
mainWindow() { xdotool search --onlyvisible --name '^KSR-4710 : ' 2>/dev/null | head -n 1 || true; }
main=$(waitFor 120 mainWindow) || { echo "screenshot.sh: no main window:" >&2; cat "$tmp/run.err" >&2; exit 1; }

# Presets through the simulator's control connection (its address is in
# run.sh's first line on standard error).
control=$(sed -n 's/.*, control \([0-9.]*:[0-9]*\).*/\1/p' "$tmp/run.err" | head -n 1)
for line in "$@"; do
  exec 7<>"/dev/tcp/${control%:*}/${control##*:}"
  printf '%s\n' "$line" >&7
  reply=""
  while IFS= read -r -t 5 reply <&7; do
    reply=${reply%$'\r'}
    case "$reply" in OK | ERR*) break ;; esac
  done
  exec 7>&-
  [ "$reply" = OK ] || { echo "screenshot.sh: control \"$line\": ${reply:-no answer}" >&2; exit 1; }
done
sleep "$settle"  # the main window's first reads and polls

window=$main
if [ -n "$menu" ]; then
  before=$(visibleWindows)
  newWindow() { comm -13 <(echo "$before") <(visibleWindows) | while read -r w; do
      [ "$(xdotool getwindowname "$w" 2>/dev/null)" = KSR4710Module ] && echo "$w"; done | tail -n 1; }
  # Clicks entry <index> of the open menu <window> of <count> entries (menu
  # entries are of one height).
  clickEntry() {
    local geometry x y w h
    geometry=$(xdotool getwindowgeometry --shell "$1")
    x=$(sed -n 's/^X=//p' <<<"$geometry"); y=$(sed -n 's/^Y=//p' <<<"$geometry")
    w=$(sed -n 's/^WIDTH=//p' <<<"$geometry"); h=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
    xdotool mousemove --sync $((x + w / 2)) $((y + (2 * $2 + 1) * h / (2 * $3))) click 1
  }
  xdotool windowfocus --sync "$main"
  xdotool key alt
  for _ in $(seq 1 "$menuAt"); do xdotool key Right; done
  xdotool key Down
  popup=$(waitFor 5 newWindow) || { echo "screenshot.sh: the $menu menu did not open" >&2; exit 1; }
  if [ -n "$sub" ]; then
    before=$(visibleWindows)
    clickEntry "$popup" "$entryAt" "${#entries[@]}"
    subPopup=$(waitFor 5 newWindow) || { echo "screenshot.sh: the $sub menu did not open" >&2; exit 1; }
    clickEntry "$subPopup" "$leafAt" "${#subItems[@]}"
  else
    clickEntry "$popup" "$entryAt" "${#entries[@]}"
  fi
  xdotool mousemove 0 0  # no hover highlight in the picture
  screenWindow() { comm -13 <(echo "$before") <(visibleWindows) | while read -r w; do
      n=$(xdotool getwindowname "$w" 2>/dev/null) || continue
      [ "$n" != KSR4710Module ] && echo "$w"; done | tail -n 1; }
  window=$(waitFor 30 screenWindow) || {
    echo "screenshot.sh: no window opened for $menu › $item (a disabled item: is its screen in the screen table?)" >&2
    exit 1
  }
  sleep "$settle"
  if [ -n "${SCREENSHOT_TEXT:-}" ]; then
    xdotool windowfocus --sync "$window" type --delay 20 "$SCREENSHOT_TEXT"
  fi
  if [ -n "${SCREENSHOT_KEYS:-}" ]; then
    read -r -a keys <<<"$SCREENSHOT_KEYS"
    xdotool windowfocus --sync "$window"
    typed=""
    for key in "${keys[@]}"; do
      case "$key" in
        click:*,*)
          [ -z "$typed" ] || sleep "$settle"
          at=${key#click:}
          xdotool mousemove --window "$window" --sync "${at%%,*}" "${at#*,}" click 1
          xdotool mousemove 0 0
          ;;
        *) xdotool key "$key" ;;
      esac
      typed=1
      sleep 0.1
    done
    sleep "$settle"
  fi
  if [ -n "${SCREENSHOT_WINDOW:-}" ]; then
    titled() { xdotool search --onlyvisible --name "^${SCREENSHOT_WINDOW}\$" 2>/dev/null | tail -n 1 || true; }
    window=$(waitFor 30 titled) || { echo "screenshot.sh: no window \"$SCREENSHOT_WINDOW\" opened" >&2; exit 1; }
  fi
fi

mkdir -p docs
import -window "$window" "$out"
echo "$out: $(xdotool getwindowname "$window")"
