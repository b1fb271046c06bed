#!/bin/sh
# Runs a command with a display: the desktop's own, or a virtual one from xvfb-run when
# there is none (a build machine). Without either the window tests skip themselves.
if [ -z "$DISPLAY" ] && command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
fi
exec "$@"
