#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Exclusive mode on a real X server with a window manager: the enlarged
# question picture stays in front of the full-screen main window after the
# window was minimised and the mode brought it back. Only a window manager
# shows the stacking, so this runs under Xvfb with openbox.
#
#   check_exclusive_front.sh STATION TVF DEMO_FOLDER
set -euo pipefail
station=$1 tvf=$2 demo=$3

for tool in Xvfb openbox xdotool xprop python3; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done

scratch=$(mktemp -d)
pids=()
cleanup() { kill "${pids[@]}" 2>/dev/null || true; rm -rf "$scratch"; }
trap cleanup EXIT
fault() { echo "FAULT: $*"; exit 1; }

# The demo test with exclusive mode and a picture on its first task.
cp -r "$demo" "$scratch/demo"
python3 - "$scratch/demo/demo.json" <<'PY'
import json, sys
path = sys.argv[1]
test = json.load(open(path, encoding="utf-8"))
test["ExclusiveMode"] = True
test["Tasks"][0]["PictureFile"] = "house.png"
json.dump(test, open(path, "w", encoding="utf-8"), ensure_ascii=False)
PY
"$tvf" pack "$scratch/demo/demo.json" -o "$scratch/exclusive.tvf" >/dev/null

# A portable station of its own: names and groups pass any pattern.
mkdir "$scratch/station"
cp "$station" "$scratch/station/tevrix-student"
printf '[DefaultUser]\r\nUserNameExpression=\r\nUserGroupExpression=\r\n' \
  >"$scratch/station/TevrixStudent_Config.txt"
export XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR

display=:$((100 + RANDOM % 400))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xprop -root >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

# Waits until `command` succeeds, at most 10 s.
wait_for() {
  for _ in $(seq 100); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}
# A window that closes while xdotool looks at it makes it fail; look again.
window_named() { { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; } | head -1; }

"$scratch/station/tevrix-student" "$scratch/exclusive.tvf" >"$scratch/log" 2>&1 &
pids+=($!)
has_window() { [[ -n $(window_named "$1") ]]; }
wait_for has_window 'exclusive.tvf - Tevrix Student' || fault "the test did not open"
main=$(window_named 'exclusive.tvf - Tevrix Student')
sleep 1
# Start the run: the name dialog and the instruction take Enter.
other_window_active() { [[ $(xdotool getactivewindow 2>/dev/null) != "$main" ]]; }
xdotool key F5
wait_for other_window_active || fault "no name dialog"
xdotool key Return
sleep 1
xdotool key Return
sleep 1
# The picture at the right of the question, on the full screen.
xdotool mousemove 943 118 click 1
wait_for has_window 'Просмотр изображения' || fault "the picture did not open"
picture=$(window_named 'Просмотр изображения')

on_top() {
  # The last window of the stacking list is the one in front.
  local order
  order=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
  local last=${order##* }
  [[ $((last)) == "$1" ]]
}
wait_for on_top "$picture" || fault "the picture is not in front before the minimise"
# Covering the screen made the main window anew.
main=$(window_named 'exclusive.tvf - Tevrix Student')
xdotool windowminimize "$main"
sleep 1
wait_for on_top "$picture" || fault "the picture stayed behind the main window"
echo "the picture is in front after the minimise was undone"
