#!/usr/bin/env bash
# Builds plist_fuzzer with clang and the sanitizers and fuzzes the property list decoder for
# SECONDS (default 60). Exits non-zero on any crash, leak, timeout or sanitizer report.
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
log="$build/fuzz.log"
corpus="$build/fuzz-corpus"
artifacts="$build/fuzz-artifacts"

# Prints the tail of a log and stops: the full logs stay in the build directory.
die() {
    echo "plist_fuzzer: $1 (full log: $2)" >&2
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
cmake --build "$build" --target plist_fuzzer >"$build/build.log" 2>&1 ||
    die "build failed" "$build/build.log"
if grep -q 'warning:' "$build/build.log"; then
    grep -A3 'warning:' "$build/build.log" >&2
    echo "plist_fuzzer: compiler warnings (full log: $build/build.log)" >&2
fi

# The work corpus keeps what earlier runs found; the seeds are refreshed each time.
mkdir -p "$corpus" "$artifacts"
cp -f "$here"/corpus/* "$corpus"/

symbolizer="$(command -v llvm-symbolizer || command -v llvm-symbolizer-14 || true)"
[ -n "$symbolizer" ] || symbolizer=/usr/lib/llvm-14/bin/llvm-symbolizer
export ASAN_SYMBOLIZER_PATH="$symbolizer"
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:check_initialization_order=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

status=0
# shellcheck disable=SC2086 # ZELTO_FUZZ_FLAGS is a list of flags
"$build/fuzz/plist_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -dict="$here/plist.dict" -artifact_prefix="$artifacts/" \
    -print_final_stats=1 ${ZELTO_FUZZ_FLAGS:-} "$corpus" >"$log" 2>&1 || status=$?

# A sanitizer may report without the run failing (a report from a recoverable check).
if [ "$status" -ne 0 ] || grep -Eq 'ERROR: (Address|Leak|UndefinedBehavior)Sanitizer|runtime error:' "$log"; then
    [ "$status" -ne 0 ] || status=1
    crash="$(grep -Eo "$artifacts/[^ ]+" "$log" | tail -n 1 || true)"
    [ -z "$crash" ] || echo "plist_fuzzer: input saved as $crash; replay: $build/fuzz/plist_fuzzer $crash" >&2
    echo "plist_fuzzer: FAILED (exit $status), full log: $log" >&2
    # The report itself, from its first line, rather than the shadow-memory dump at its end.
    first="$(grep -nE 'ERROR:|runtime error:|^plist_fuzzer: |ALARM:|out-of-memory' "$log" |
        head -n 1 | cut -d: -f1 || true)"
    if [ -n "$first" ]; then
        tail -n "+$first" "$log" | grep -vE '^ +0x[0-9a-f]+:|^Shadow|^  [A-Z][a-z]' | head -n 45 >&2
    else
        tail -n 40 "$log" >&2
    fi
    exit 1
fi

stats="$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1 || true)"
execs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)"
echo "plist_fuzzer: OK, ${seconds}s, ${execs:-?} runs at ${rate:-?}/s, corpus in $corpus"
[ -z "$stats" ] || echo "plist_fuzzer: $stats"
