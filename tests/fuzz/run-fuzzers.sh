#!/bin/sh
# Builds every fuzz target (tests/fuzz/fuzz_*.cpp) with clang and runs each
# for the given number of seconds.  A target names the extra sources it needs,
# relative to the repository, in a header line "// sources: a.cpp b.cpp"
# (a header named there only adds its folder to the include path);
# adding a target is adding such a file, with seeds in corpus/<name>/ where
# <name> is the file name without "fuzz_" and ".cpp".
#
# Fails if any target does not build or finds a crash, leak, timeout or
# memory blow-up; the input is copied into tests/fuzz/regressions/ and shown.
#
# usage: tests/fuzz/run-fuzzers.sh BUILD_DIR SECONDS_PER_TARGET
set -eu

if [ $# -ne 2 ]; then
    echo "usage: $0 BUILD_DIR SECONDS_PER_TARGET" >&2
    exit 2
fi
build=$1
seconds=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
fuzz="$root/tests/fuzz"
mkdir -p "$build"
build=$(cd "$build" && pwd)
CXX=${CXX:-clang++}
failed=""

for source in "$fuzz"/fuzz_*.cpp; do
    [ -e "$source" ] || continue
    target=$(basename "$source" .cpp)
    name=${target#fuzz_}
    # Each extra source's folder is also searched for headers.
    extra=""
    includes=""
    for s in $(sed -n 's|^// sources:||p' "$source" | head -n 1); do
        case $s in *.cpp) extra="$extra $root/$s" ;; esac
        includes="$includes -I$(dirname "$root/$s")"
    done
    echo "== $target: building"
    # shellcheck disable=SC2086  # $extra and $includes are lists of paths without spaces
    if ! "$CXX" -std=c++20 -O1 -g -Wall -Wextra \
            -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
            -I"$root/platform" -I"$root/src" $includes "$source" $extra -o "$build/$target"; then
        failed="$failed $target(build)"
        continue
    fi

    # New inputs go to a work corpus in the build folder; the committed seeds
    # and earlier finds are only read.
    work="$build/corpus-$name"
    artifacts="$build/artifacts-$name"
    rm -rf "$artifacts"
    mkdir -p "$work" "$artifacts"
    seeds=""
    [ -d "$fuzz/corpus/$name" ] && seeds="$fuzz/corpus/$name"
    [ -d "$fuzz/regressions" ] && seeds="$seeds $fuzz/regressions"

    echo "== $target: fuzzing for $seconds s"
    # shellcheck disable=SC2086
    if "$build/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 -artifact_prefix="$artifacts/" "$work" $seeds \
            >"$build/$target.log" 2>&1; then
        tail -n 12 "$build/$target.log" | grep '^stat::' || true
    else
        echo "!! $target found a problem (log: $build/$target.log):"
        grep -E 'ERROR|SUMMARY|runtime error|deadly signal|timeout|out-of-memory' "$build/$target.log" | head -n 10
        mkdir -p "$fuzz/regressions"
        for input in "$artifacts"/*; do
            [ -e "$input" ] || continue
            kept="$fuzz/regressions/$name-$(basename "$input")"
            # An input already kept (a saved find that still fails) is not copied again.
            for old in "$fuzz/regressions"/*; do
                if [ -f "$old" ] && cmp -s "$old" "$input"; then kept=$old; fi
            done
            [ -e "$kept" ] || cp "$input" "$kept"
            echo "input saved as $kept:"
            od -A x -t x1z -v "$input" | head -n 32
        done
        failed="$failed $target"
    fi
done

if [ -n "$failed" ]; then
    echo "fuzzing failed:$failed" >&2
    exit 1
fi
echo "all fuzz targets ran clean"
