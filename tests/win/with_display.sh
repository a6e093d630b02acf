#!/bin/sh
# Runs the command with a display: the one there is, else a virtual one (Xvfb).
if [ -n "${DISPLAY:-}" ]; then exec "$@"; fi
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
