#!/usr/bin/env bash
# Runs `./zelto check` on copies of ./zelto with one list changed at a time: every program of
# needed_programs must come from a package that the lists install, and must be there.
#   zelto-check-test.sh ZELTO
set -euo pipefail
zelto="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# expect NAME STATUS TEXT SED-SCRIPT: a copy edited by SED-SCRIPT exits STATUS, saying TEXT.
expect() {
    local name="$1" status="$2" text="$3" script="$4" got=0
    sed "$script" "$zelto" >"$work/zelto"
    bash "$work/zelto" check >"$work/out" 2>&1 || got=$?
    if [ "$got" -ne "$status" ] || { [ -n "$text" ] && ! grep -qF -- "$text" "$work/out"; }; then
        echo "FAILED: $name: exit $got (wanted $status), said:" >&2
        cat "$work/out" >&2
        failures=$((failures + 1))
    else
        echo "ok: $name"
    fi
}

outside_needed='/^needed_programs=(/,/^)/!'
expect "the lists as they are" 0 "" ''
expect "a package gone from the lists" 1 \
    "the tests need pdftotext, but its package poppler-utils is in no package list of ./zelto" \
    "${outside_needed}s/ poppler-utils\\b//g"
expect "a program not on PATH" 1 \
    "the tests need zelto-missing-tool, which is missing: install the Debian package coreutils" \
    '/^needed_programs=(/a\    zelto-missing-tool coreutils'
expect "a path that is not there" 1 \
    "the tests need /usr/bin/zelto-missing-tool, which is missing: install the Debian package bash" \
    '/^needed_programs=(/a\    /usr/bin/zelto-missing-tool bash'
expect "a module python3 cannot import" 1 \
    "the tests need python3:zelto_missing_module, which is missing: install the Debian package python3" \
    '/^needed_programs=(/a\    python3:zelto_missing_module python3'
[ "$failures" -eq 0 ]
