#!/bin/sh
# `bash build.sh play` on a machine without a display: it says so, with the ways to play there from a desktop and the
# line that starts the game on a virtual display, before it installs or builds anything. cmake and apt-get are
# stand-ins that only note that they ran, so a faulty script fails this test quickly rather than building.
set -u
root=$1
stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT
for program in cmake apt-get sudo; do
    printf '#!/bin/sh\necho "%s ran"\nexit 1\n' "$program" > "$stubs/$program"
    chmod +x "$stubs/$program"
done
out=$(env -u DISPLAY -u WAYLAND_DISPLAY PATH="$stubs:$PATH" bash "$root/build.sh" play 2>&1)
status=$?
fail() {
    echo "$1"
    echo "--- what build.sh play printed:"
    echo "$out"
    exit 1
}
[ "$status" -ne 0 ] || fail "build.sh play ended with status 0 without a display"
case $out in *" ran"*) fail "build.sh play went on to install or build without a display" ;; esac
echo "$out" | grep -q 'no display' || fail "build.sh play did not say that there is no display"
echo "$out" | grep -qxF 'xvfb-run -a -s "-screen 0 1024x768x24" bash build.sh play' ||
    fail "build.sh play did not give the line that starts the game on a virtual display"
echo "$out" | grep -q 'ssh -X' || fail "build.sh play did not say how to play from a desktop"
echo "build.sh play without a display says so before it builds"
