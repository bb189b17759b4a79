#!/usr/bin/env python3
"""Times plistlib on one XML property list for zelto_bench_plist.

Usage: plistlib_bench.py FILE [MIN_RUNS [MIN_SECONDS]]

Prints one JSON object on stdout: medians in seconds, run counts, the size of what
plistlib.dumps wrote, and this process's peak RSS in KiB.
"""

import json
import plistlib
import resource
import statistics
import sys
import time


def measure(run, min_runs, min_seconds):
    # Same rule as the C++ side: one untimed warm-up, then at least min_runs runs and at
    # least min_seconds of timed work; only the call itself is timed, not freeing its result.
    run()
    times = []
    total = 0.0
    while len(times) < min_runs or total < min_seconds:
        elapsed = run()
        times.append(elapsed)
        total += elapsed
    return statistics.median(times), len(times)


def peak_rss_kib():
    # ru_maxrss would count the parent's memory too: Linux carries the high-water mark of
    # the forked image across exec. VmHWM belongs to this image alone.
    try:
        with open("/proc/self/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    min_runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    min_seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 0.5

    def decode():
        start = time.perf_counter()
        value = plistlib.loads(data, fmt=plistlib.FMT_XML)
        elapsed = time.perf_counter() - start
        del value
        return elapsed

    tree = plistlib.loads(data, fmt=plistlib.FMT_XML)
    if not isinstance(tree, dict):
        print("plistlib: top level is not a dictionary", file=sys.stderr)
        return 1
    encoded_size = 0

    def encode():
        nonlocal encoded_size
        start = time.perf_counter()
        out = plistlib.dumps(tree, fmt=plistlib.FMT_XML)
        elapsed = time.perf_counter() - start
        encoded_size = len(out)
        del out
        return elapsed

    decode_seconds, decode_runs = measure(decode, min_runs, min_seconds)
    encode_seconds, encode_runs = measure(encode, min_runs, min_seconds)
    print(json.dumps({
        "python": sys.version.split()[0],
        "decode_seconds": decode_seconds,
        "decode_runs": decode_runs,
        "encode_seconds": encode_seconds,
        "encode_runs": encode_runs,
        "encoded_bytes": encoded_size,
        "peak_rss_kib": peak_rss_kib(),
    }))
    return 0


if __name__ == "__main__":
    sys.exit(main())
