#!/bin/sh
# Runs the SDL window tests of the given test program on a virtual X display.
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run is not installed (packages xvfb and xauth): the SDL window tests are skipped."
    exit 77
fi
export LSAN_OPTIONS="suppressions=$(dirname "$0")/sdl-leaks.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
KESTRANE_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$1" --gtest_filter='SdlWindow*'
