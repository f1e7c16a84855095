#!/usr/bin/env bash
# Builds Kestrane and starts it (`play`), or builds the checked configuration and runs every test (`test`).
# Installs the Debian packages it needs when they are missing.
set -euo pipefail
cd "$(dirname "$0")"

# Every Debian package the build, the game and the tests need: the one list.
PACKAGES=(
    build-essential cmake ninja-build pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libfontconfig-dev libvorbis-dev libx11-dev libxtst-dev zlib1g-dev
    fonts-liberation fonts-wqy-zenhei
    xvfb xauth xdotool openbox clang clang-format
    desktop-file-utils appstream
)

need_packages() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
    else
        echo "Kestrane needs these packages; install them and run this again:"
        echo "sudo apt-get install ${missing[*]}"
        exit 1
    fi
}

# As many build jobs as CMAKE_BUILD_PARALLEL_LEVEL says where it is set (a machine shared with others), else one
# a core.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}
# What an install line starts with: root installs as it is, and may have no sudo at all.
sudo=$([ "$(id -u)" -eq 0 ] || echo "sudo ")

# The loaders of the saved-game, user-data and high-score files and the readers of the bitmaps, cursors and
# Ogg sounds a player may put in, fuzzed with clang's libFuzzer, all side by side, 30 seconds each (or the
# seconds given). The saved game is fuzzed twice: read alone, thousands of inputs a second, and loaded, saved
# again and played a day, a few dozen. They start from the seed files the tests leave in
# build/test/fuzz-corpus and, for the readers, from the game's own generated files (the small pictures, every
# cursor, the shortest sounds). An input that fails is kept, and the line that plays it again is printed.
fuzz_targets=(savegame_read savegame userdata scores bitmap cursor ogg)
# The mutations are drawn from this seed, not from the clock: a run makes the same inputs in the same order, and
# only how far it gets in its seconds depends on the machine.
fuzz_seed=4217

# Builds the fuzz targets named (all of them when none is).
build_fuzz_targets() {
    local targets=("$@")
    [ ${#targets[@]} -gt 0 ] || targets=("${fuzz_targets[@]}")
    # Built with -O1: unoptimised, the readers run a fraction of the inputs in the same time.
    CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
        -DKESTRANE_FUZZ=ON -DKESTRANE_TESTS=OFF -DKESTRANE_BENCH=OFF > /dev/null
    cmake --build build/fuzz -j "$jobs" --target "${targets[@]/#/fuzz_}"
}

fuzz_loaders() {
    local seconds=${1:-30}
    local targets=("${fuzz_targets[@]}")
    # libvorbisfile 1.3.7 keeps 8 bytes when ov_fopen refuses some streams, whatever the caller frees.
    local suppressions pids=() failed=0
    suppressions="$(pwd)/fuzz/leaks.supp"
    for target in "${targets[@]}"; do
        local work="build/fuzz/work/$target" corpus=$target found="build/fuzz/found/$target"
        [ "$target" = savegame_read ] && corpus=savegame
        rm -rf "$work" "$found"
        mkdir -p "$work" "$found"
        # An empty corpus folder is fine: copying its contents copies nothing.
        if [ -d "build/test/fuzz-corpus/$corpus" ]; then cp -R "build/test/fuzz-corpus/$corpus/." "$work/"; fi
        case $target in
        bitmap) find build/test/game/Images -name '*.bmp' -size -16k -exec cp {} "$work/" \; ;;
        cursor) cp build/test/game/Images/*.cur "$work/" ;;
        ogg) find build/test/game/Sounds -name '*.ogg' -size -6k -exec cp {} "$work/" \; ;;
        esac
        # The reader alone takes files of up to 80 KB: the tests' played world of a megabyte, mutated whole, runs a
        # tenth as many inputs and reaches no code that its first 80 KB and the smaller seeds do not.
        local limit=()
        [ "$target" = savegame_read ] && limit=(-max_len=80000)
        echo "fuzzing the $target reader for $seconds s from $(find "$work" -type f | wc -l) seeds, mutation seed $fuzz_seed"
        LSAN_OPTIONS="suppressions=$suppressions" build/fuzz/fuzz/fuzz_$target -max_total_time="$seconds" \
            -seed="$fuzz_seed" "${limit[@]}" -rss_limit_mb=1536 -print_final_stats=1 -artifact_prefix="$found/" "$work" \
            > "build/fuzz/work/$target.log" 2>&1 &
        pids+=($!)
    done
    for i in "${!targets[@]}"; do
        local target=${targets[$i]} log="build/fuzz/work/${targets[$i]}.log"
        if wait "${pids[$i]}"; then
            echo "fuzz_$target: $(awk '/stat::number_of_executed_units/ { print $2 }' "$log") inputs," \
                "$(awk '/stat::average_exec_per_sec/ { print $2 }' "$log") a second"
        else
            tail -40 "$log"
            local input
            input=$(find "build/fuzz/found/$target" -type f | head -n 1)
            echo "fuzz_$target FAILED (log $log)"
            if [ -n "$input" ]; then
                echo "again: bash build.sh fuzz $target $input"
                # The input itself, for a log read where the build is gone.
                [ "$(stat -c %s "$input")" -le 65536 ] &&
                    echo "again from this log: echo '$(base64 -w 0 "$input")' | base64 -d > fuzz-input &&" \
                        "bash build.sh fuzz $target fuzz-input"
            fi
            failed=1
        fi
    done
    return $failed
}

# Every source file the project tracks is in the format of the root .clang-format; names those that are not.
check_format() {
    local files=() f
    if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
        while IFS= read -r -d '' f; do [ -f "$f" ] && files+=("$f"); done < <(git ls-files -z -- '*.cpp' '*.h')
    else
        while IFS= read -r -d '' f; do files+=("$f"); done < <(find . -path ./build -prune -o \( -name '*.cpp' -o \
            -name '*.h' \) -type f -print0)
    fi
    local log
    log=$(mktemp)
    if ! clang-format --dry-run -Werror "${files[@]}" 2> "$log"; then
        local wrong
        wrong=$(grep -o '^[^:]*:[0-9]*:[0-9]*: error' "$log" | cut -d: -f1 | sort -u | tr '\n' ' ')
        echo "These files are not in the project's format (run clang-format -i on them): $wrong"
        echo "again: clang-format --dry-run -Werror $wrong"
        rm -f "$log"
        return 1
    fi
    rm -f "$log"
}

# Every test program once more with its tests in a shuffled order, all side by side: a test that leans on what
# another left behind (draws, settings, files) fails here. The order's seed is written here, not drawn, so that
# a red is a fault that the printed line repeats, whichever run met it. A program of many tests is cut into shards, one process each (GoogleTest's GTEST_TOTAL_SHARDS and
# GTEST_SHARD_INDEX), each shuffled with the same seed, so that no single program holds the pass up.
shuffled_runs() {
    local pids=() names=() repeats=() failed=0 seed=4217
    mkdir -p shuffled
    echo "running each test program shuffled with --gtest_random_seed=$seed"
    for program in game/tests_*; do
        local name shards=1 shard
        name=$(basename "$program")
        # The programs of a hundred tests or more, or of the longest tests, take half the cores each.
        case $name in
        tests_world | tests_scenes_engine | tests_shell | tests_panels) shards=$(((jobs + 1) / 2)) ;;
        esac
        for ((shard = 0; shard < shards; shard++)); do
            local log="$name.$shard"
            [ "$shards" -eq 1 ] && log="$name"
            (cd game && GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$shard "./$name" --gtest_shuffle \
                --gtest_random_seed=$seed --gtest_brief=1 > "../shuffled/$log.log" 2>&1) &
            pids+=($!)
            names+=("$log")
            if [ "$shards" -eq 1 ]; then
                repeats+=("(cd build/test/game && ./$name --gtest_shuffle --gtest_random_seed=$seed)")
            else
                repeats+=("(cd build/test/game && GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$shard ./$name --gtest_shuffle --gtest_random_seed=$seed)")
            fi
        done
    done
    for i in "${!pids[@]}"; do
        if wait "${pids[$i]}"; then
            echo "${names[$i]} passed shuffled"
        else
            tail -40 "shuffled/${names[$i]}.log"
            echo "${names[$i]} FAILED shuffled (log build/test/shuffled/${names[$i]}.log; again: ${repeats[$i]})"
            failed=1
        fi
    done
    return $failed
}

# After a CTest run that failed: the line that runs each failed test again, alone, from the source tree.
repeat_failed_tests() {
    local failed=Testing/Temporary/LastTestsFailed.log name
    [ -f "$failed" ] || return 0
    while IFS= read -r name; do
        name=${name#*:}
        # The name as a regular expression that matches it only.
        echo "again: bash build.sh test -R '^$(printf '%s' "$name" | sed 's/[][\\.^$*+?(){}|]/\\&/g')\$'"
    done < "$failed"
}

# The game needs a display to show its windows. Without one, say so before the build (minutes of it) rather than
# after, with the line that plays on a virtual display instead.
need_display() {
    [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] && return 0
    echo "There is no display here (DISPLAY and WAYLAND_DISPLAY are unset), so the game cannot show its windows."
    echo "To play from a desktop, connect to this machine with ssh -X and run this again, or share a virtual"
    echo "display over VNC: README.md says how, at its top."
    # Connected over ssh, the likeliest reason is a server without xauth, which ssh needs to forward a display.
    if [ -n "${SSH_CONNECTION:-}" ] && ! command -v xauth > /dev/null 2>&1; then
        echo "You are connected over ssh, and this machine lacks xauth, without which ssh -X forwards no display:"
        echo "${sudo}apt-get install xauth, then connect again with ssh -X."
    fi
    echo "To check only that the game builds and starts, on a virtual display that no one sees, run:"
    if command -v xauth > /dev/null 2>&1; then
        echo "xvfb-run -a -s \"-screen 0 1024x768x24\" bash build.sh play"
        command -v xvfb-run > /dev/null 2>&1 || echo "(xvfb-run comes with the package xvfb: ${sudo}apt-get install xvfb)"
    else
        # xvfb-run needs xauth; a display of its own, reached by its number, needs nothing more than Xvfb.
        echo "Xvfb :99 -screen 0 1024x768x24 & sleep 1; DISPLAY=:99 bash build.sh play"
        command -v Xvfb > /dev/null 2>&1 || echo "(Xvfb comes with the package xvfb: ${sudo}apt-get install xvfb)"
    fi
    exit 1
}

# The build folder an install or a package is made from: the release build, made now; or, where
# KESTRANE_BUILD_DIR names one, that build folder as it is (the install test installs its own build).
release_build() {
    if [ -n "${KESTRANE_BUILD_DIR:-}" ]; then
        build=$KESTRANE_BUILD_DIR
        return
    fi
    need_packages
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTRANE_TESTS=OFF -DKESTRANE_BENCH=OFF
    cmake --build build/release -j "$jobs"
    build=build/release
}

# What an install put in its prefix, so that the uninstall takes away that and nothing else: a line "f <path>" a
# file, "d <path>" a folder the install made (kept by the uninstall when something else is in it by then).
install_record() { echo "$1/share/kestrane/installed.txt"; }

install_game() {
    local prefix=$1 stage folders=() files=() f
    mkdir -p "$prefix"
    prefix=$(cd "$prefix" && pwd)
    # The install made first in a folder of its own, which tells the files and folders it makes (the build's
    # install_manifest.txt is the last install's from that build, whichever prefix that was).
    stage=$(mktemp -d)
    DESTDIR=$stage cmake --install "$build" --prefix "$prefix" > /dev/null
    while IFS= read -r f; do
        [ -e "$f" ] || folders+=("$f")
    done < <(cd "$stage" && find ".$prefix" -mindepth 1 -type d | sed 's/^\.//' | sort)
    mapfile -t files < <(cd "$stage" && find ".$prefix" ! -type d | sed 's/^\.//' | sort)
    rm -rf "$stage"
    cmake --install "$build" --prefix "$prefix"
    local record
    record=$(install_record "$prefix")
    {
        for f in "${folders[@]}"; do echo "d $f"; done
        for f in "${files[@]}"; do echo "f $f"; done
        echo "f $record"
    } > "$record"
    echo "Kestrane is installed in $prefix: $prefix/bin/kestrane, or Kestrane in the desktop's menu of games."
    echo "To take it away again: bash build.sh uninstall $prefix"
}

uninstall_game() {
    local prefix=$1 record
    prefix=$(cd "$prefix" 2> /dev/null && pwd) || {
        echo "There is no folder $1." >&2
        exit 1
    }
    record=$(install_record "$prefix")
    if [ ! -f "$record" ]; then
        echo "Kestrane is not installed in $prefix (it has no $record)." >&2
        exit 1
    fi
    local lines=() line
    mapfile -t lines < <(sort -r "$record")
    for line in "${lines[@]}"; do
        [ "${line:0:2}" = "f " ] && rm -f "${line:2}"
    done
    # The deepest folders first; one that holds something the install did not put there stays.
    for line in "${lines[@]}"; do
        [ "${line:0:2}" = "d " ] && rmdir "${line:2}" 2> /dev/null || true
    done
    echo "Kestrane is uninstalled from $prefix; the player's saved games and user data stay where they are" \
        "(${XDG_DATA_HOME:-~/.local/share}/Kestrane)."
}

case "${1:-}" in
play)
    need_display
    need_packages
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTRANE_TESTS=OFF -DKESTRANE_BENCH=OFF
    cmake --build build/release -j "$jobs"
    exec build/release/game/kestrane
    ;;
test)
    need_packages
    check_format
    cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKESTRANE_SANITIZE=ON -DKESTRANE_BENCH=OFF
    cmake --build build/test -j "$jobs"
    # On a whole run the fuzz targets are built meanwhile, behind the tests, on the cores the soaks leave idle.
    fuzz_build=
    if [ $# -le 1 ]; then
        mkdir -p build/fuzz
        setsid nice -n 10 bash "$0" fuzz-build > build/fuzz/build.log 2>&1 &
        fuzz_build=$!
        trap 'kill -- -$fuzz_build 2> /dev/null || true' EXIT
    fi
    cd build/test
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ctest --output-on-failure -j "$jobs" "${@:2}" || {
        repeat_failed_tests
        exit 1
    }
    # On a whole run only: each test program shuffled, then a short fuzz run of each file loader over the good
    # files the tests just wrote.
    if [ -n "$fuzz_build" ]; then
        shuffled_runs
        cd ../..
        wait "$fuzz_build" || {
            tail -40 build/fuzz/build.log
            echo "the fuzz targets did not build (log build/fuzz/build.log; again: bash build.sh fuzz-build)"
            exit 1
        }
        trap - EXIT
        fuzz_loaders
    fi
    ;;
tsan)
    # The game and its tests under ThreadSanitizer, in build/tsan: the tests of the files written off the main
    # thread (the writer, the settings, the autosave through the main window, the game killed and ended on a
    # display), or the CTest options given; `tsan soak [minutes] [seed]` soaks the game so built instead.
    need_packages
    cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRANE_TSAN=ON -DKESTRANE_BENCH=OFF
    # The game ends by _exit with SDL's threads unjoined, on purpose (nothing may speak to a lost display):
    # those are no leaks worth a report.
    export TSAN_OPTIONS="halt_on_error=0 second_deadlock_stack=1 report_thread_leaks=0 ${TSAN_OPTIONS:-}"
    if [ "${2:-}" = soak ]; then
        minutes=${3:-5}
        seed=${4:-$(((RANDOM * 32768 + RANDOM) % 999999 + 1))}
        echo "soak of $minutes minutes under ThreadSanitizer with seed $seed; again: bash build.sh tsan soak $minutes $seed"
        cmake --build build/tsan -j "$jobs" --target kestrane_soak
        cd build/tsan/game
        exec ./kestrane_soak --minutes "$minutes" --seed "$seed"
    fi
    cmake --build build/tsan -j "$jobs"
    cd build/tsan
    selection=(-R '^(DiskWriter|Registry|Settings|MainWindowTest|TradesOnScreen|PlayedStretch|DesktopAutosave|DesktopGameTest|EachWindowEitherOrder/DesktopLogout)\.')
    [ $# -gt 1 ] && selection=("${@:2}")
    ctest --output-on-failure -j "$jobs" "${selection[@]}" || {
        repeat_failed_tests
        exit 1
    }
    ;;
fuzz-build)
    build_fuzz_targets
    ;;
fuzz)
    # One input given again to a fuzz target, as a failed fuzz run prints it.
    if [ $# -ne 3 ] || [[ ! " ${fuzz_targets[*]} " =~ " $2 " ]]; then
        echo "usage: bash build.sh fuzz <$(IFS='|' && echo "${fuzz_targets[*]}")> <input file>" >&2
        exit 2
    fi
    need_packages
    build_fuzz_targets "$2"
    LSAN_OPTIONS="suppressions=$(pwd)/fuzz/leaks.supp" build/fuzz/fuzz/fuzz_$2 "$3"
    ;;
soak)
    # The long random soak of the checked game: 15 minutes by default, with a random seed, printed first with
    # the command that plays the same run again.
    minutes=${2:-15}
    seed=${3:-$(((RANDOM * 32768 + RANDOM) % 999999 + 1))}
    if [ $# -gt 3 ] || ! [[ $minutes =~ ^[0-9]+([.][0-9]+)?$ && $seed =~ ^[0-9]+$ ]]; then
        echo "usage: bash build.sh soak [minutes] [seed]" >&2
        exit 2
    fi
    echo "soak of $minutes minutes with seed $seed; again: bash build.sh soak $minutes $seed"
    need_packages
    cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKESTRANE_SANITIZE=ON -DKESTRANE_BENCH=OFF
    cmake --build build/test -j "$jobs" --target kestrane_soak
    cd build/test/game
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    exec ./kestrane_soak --minutes "$minutes" --seed "$seed"
    ;;
soak-world | soak-engine)
    # A long run of the world soak (the steps, 200,000 by default) or of the engine soak (the actions, 10,000 by
    # default) on the checked build, with a random seed unless one is given, printed first with the command
    # that plays the same run again. The tests play the same soaks on the seeds written beside them.
    if [ "$1" = soak-world ]; then
        count=${2:-200000} test=FreeSoak.DISABLED_LongRun count_variable=KESTRANE_FREE_SOAK_STEPS
        seed_variable=KESTRANE_FREE_SOAK_SEED what=steps
    else
        count=${2:-10000} test=ActionSoak.DISABLED_LongRun count_variable=KESTRANE_ENGINE_SOAK_ACTIONS
        seed_variable=KESTRANE_ENGINE_SOAK_SEED what=actions
    fi
    seed=${3:-$(((RANDOM * 32768 + RANDOM) % 999999 + 1))}
    if [ $# -gt 3 ] || ! [[ $count =~ ^[0-9]+$ && $seed =~ ^[0-9]+$ ]]; then
        echo "usage: bash build.sh $1 [$what] [seed]" >&2
        exit 2
    fi
    echo "$1 of $count $what with seed $seed; again: bash build.sh $1 $count $seed"
    need_packages
    cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKESTRANE_SANITIZE=ON -DKESTRANE_BENCH=OFF > /dev/null
    cmake --build build/test -j "$jobs" --target tests_scenes_engine
    cd build/test/game
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export "$count_variable=$count" "$seed_variable=$seed"
    ./tests_scenes_engine --gtest_also_run_disabled_tests --gtest_filter="$test" || {
        echo "$1 FAILED; again: bash build.sh $1 $count $seed"
        exit 1
    }
    ;;
install)
    # Into the prefix given, by default the player's own ~/.local: no root needed.
    [ $# -le 2 ] || {
        echo "usage: bash build.sh install [prefix]" >&2
        exit 2
    }
    release_build
    install_game "${2:-$HOME/.local}"
    ;;
uninstall)
    [ $# -le 2 ] || {
        echo "usage: bash build.sh uninstall [prefix]" >&2
        exit 2
    }
    uninstall_game "${2:-$HOME/.local}"
    ;;
package)
    # The Debian package of the release build, in its build folder.
    release_build
    (cd "$build" && cpack -G DEB)
    ls -l "$build"/kestrane_*_amd64.deb
    ;;
*)
    echo "usage: bash build.sh play | test [ctest options] | soak [minutes] [seed] | soak-world [steps] [seed] |" \
        "soak-engine [actions] [seed] | tsan [ctest options | soak [minutes] [seed]] | fuzz <target> <input file> |" \
        "install [prefix] | uninstall [prefix] | package" >&2
    exit 2
    ;;
esac
