#!/usr/bin/env bash
# Builds the fuzz targets with clang and the sanitizers and runs them: plist_fuzzer (the
# property-list decoder and every model reader) for SECONDS (default 60), then
# plist_differential_fuzzer (fast against strict reader, and the writer), frame_fuzzer (the
# transport's frame decoder), unzip_fuzzer (unzipping bundles from hostile archives) and
# received_commands_fuzzer (the client's copy, counts, lists and search under hostile commands)
# for a third as long each. Exits non-zero on any crash, leak, timeout or sanitizer report in any of
# them.
#   fuzz/run.sh [SECONDS]
# The build goes to $ZELTO_FUZZ_BUILD (default: build-fuzz beside fuzz/). Extra libFuzzer
# flags may be given in $ZELTO_FUZZ_FLAGS.
set -euo pipefail

seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
    echo "usage: $0 [SECONDS]" >&2
    exit 2
fi

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
build="${ZELTO_FUZZ_BUILD:-$root/build-fuzz}"
mkdir -p "$build"
build="$(cd "$build" && pwd)"
artifacts="$build/fuzz-artifacts"

# Prints the tail of a log and stops: the full logs stay in the build directory.
die() {
    echo "fuzz: $1 (full log: $2)" >&2
    tail -n "${3:-40}" "$2" >&2
    exit 1
}

generator=()
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null; then
    generator=(-G Ninja)
fi
# RelWithDebInfo: optimised enough to fuzz fast, with line numbers in the stacks.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" "${generator[@]}" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELTO_BUILD_FUZZ=ON \
    -DZELTO_BUILD_TESTS=OFF -DZELTO_BUILD_BENCH=OFF >"$build/configure.log" 2>&1 ||
    die "configure failed" "$build/configure.log"
cmake --build "$build" --target plist_fuzzer plist_differential_fuzzer frame_fuzzer \
    unzip_fuzzer received_commands_fuzzer >"$build/build.log" 2>&1 ||
    die "build failed" "$build/build.log"
if grep -q 'warning:' "$build/build.log"; then
    grep -A3 'warning:' "$build/build.log" >&2
    echo "fuzz: compiler warnings (full log: $build/build.log)" >&2
fi
mkdir -p "$artifacts"

symbolizer="$(command -v llvm-symbolizer || command -v llvm-symbolizer-14 || true)"
[ -n "$symbolizer" ] || symbolizer=/usr/lib/llvm-14/bin/llvm-symbolizer
export ASAN_SYMBOLIZER_PATH="$symbolizer"
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:check_initialization_order=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

# Runs one target for some seconds on its work corpus, seeded from the given directories (the
# work corpus keeps what earlier runs found; the seeds are refreshed each time). Returns
# non-zero on a failure, after printing the report.
fuzz() {
    local name="$1" seconds="$2" dict="$3" corpus="$4" log="$5"
    shift 5
    mkdir -p "$corpus"
    for seeds in "$@"; do
        cp -f "$seeds"/* "$corpus"/
    done

    local status=0
    # shellcheck disable=SC2086 # ZELTO_FUZZ_FLAGS is a list of flags
    "$build/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=65536 ${dict:+-dict="$dict"} -artifact_prefix="$artifacts/$name-" \
        -print_final_stats=1 ${ZELTO_FUZZ_FLAGS:-} "$corpus" >"$log" 2>&1 || status=$?

    # A sanitizer may report without the run failing (a report from a recoverable check).
    if [ "$status" -ne 0 ] || grep -Eq 'ERROR: (Address|Leak|UndefinedBehavior)Sanitizer|runtime error:' "$log"; then
        [ "$status" -ne 0 ] || status=1
        local crash first
        crash="$(grep -Eo "$artifacts/[^ ]+" "$log" | tail -n 1 || true)"
        [ -z "$crash" ] || echo "$name: input saved as $crash; replay: $build/fuzz/$name $crash" >&2
        echo "$name: FAILED (exit $status), full log: $log" >&2
        # The report itself, from its first line, rather than the shadow-memory dump at its end.
        first="$(grep -nE "ERROR:|runtime error:|^$name: |ALARM:|out-of-memory" "$log" |
            head -n 1 | cut -d: -f1 || true)"
        if [ -n "$first" ]; then
            tail -n "+$first" "$log" | grep -vE '^ +0x[0-9a-f]+:|^Shadow|^  [A-Z][a-z]' | head -n 45 >&2
        else
            tail -n 40 "$log" >&2
        fi
        return 1
    fi

    local stats execs rate
    stats="$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1 || true)"
    execs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
    rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)"
    echo "$name: OK, ${seconds}s, ${execs:-?} runs at ${rate:-?}/s, corpus in $corpus"
    [ -z "$stats" ] || echo "$name: $stats"
}

# libFuzzer reads a time of 0 as "no limit", so each run gets at least 1 s.
third=$((seconds / 3 > 0 ? seconds / 3 : 1))
failed=0
fuzz plist_fuzzer "$seconds" "$here/plist.dict" "$build/fuzz-corpus" "$build/fuzz.log" \
    "$here/corpus" || failed=1
fuzz plist_differential_fuzzer "$third" "$here/plist.dict" "$build/fuzz-corpus-differential" \
    "$build/fuzz-differential.log" "$here/corpus" "$here/corpus-differential" || failed=1
fuzz frame_fuzzer "$third" "" "$build/fuzz-corpus-frame" "$build/fuzz-frame.log" \
    "$here/frame-corpus" || failed=1
fuzz unzip_fuzzer "$third" "$here/unzip.dict" "$build/fuzz-corpus-unzip" "$build/fuzz-unzip.log" \
    "$here/unzip-corpus" || failed=1
fuzz received_commands_fuzzer "$third" "" "$build/fuzz-corpus-commands" \
    "$build/fuzz-commands.log" "$here/commands-corpus" || failed=1
exit "$failed"
