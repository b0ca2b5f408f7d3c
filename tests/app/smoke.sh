#!/usr/bin/env bash
# Starts the real window under Xvfb, waits for "OKTU V1.0", closes it and expects exit code 0.
set -euo pipefail
oktu=$(realpath "$1")
xclose=$(realpath "$2")
if [ -z "${DISPLAY:-}" ] || [ "${OKTU_SMOKE_NESTED:-}" != 1 ]; then
  exec env OKTU_SMOKE_NESTED=1 QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" # the settings file lands here, not in the source tree
export XDG_CONFIG_HOME="$work" # and the window's size and place: a start of its own
"$oktu" &
pid=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --name '^OKTU V1\.0$' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "oktu ended before its window showed" >&2
    exit 1
  fi
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "no window titled 'OKTU V1.0' appeared" >&2
  kill "$pid" || true
  exit 1
fi
if [ -n "${OKTU_SMOKE_SCREENSHOT:-}" ]; then
  sleep 0.5
  import -window root "$OKTU_SMOKE_SCREENSHOT"
fi
"$xclose" "$window"
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "oktu did not end after its window was closed" >&2
  kill "$pid" || true
  exit 1
fi
wait "$pid"
rc=$?
echo "oktu exited with $rc"
exit "$rc"
