"""Checks our property lists against Python's plistlib, in both directions.

  plist_probe.py check FILE   exit 0 when plistlib reads FILE as EXPECTED
  plist_probe.py emit FILE    write EXPECTED with plistlib
"""
import datetime
import math
import plistlib
import sys

EXPECTED = {
    "bool": True,
    "false": False,
    "int64min": -9223372036854775808,
    "uint64max": 18446744073709551615,
    "above int64": 9223372036854775808,
    "real": 0.1,
    "nan": math.nan,
    "inf": math.inf,
    "string": "caf\u00e9 <&> \"q\" \U0001F600 line\r\nend\ttab",
    "empty": "",
    "date": datetime.datetime(2026, 12, 18, 10, 0, 5),
    "data": b"\x00\x01\xffbinary",
    "array": [1, "two", [], {}],
    "dict": {"nested": {"deeper": True}},
}


def same(a, b):
    if type(a) is not type(b):
        return False
    if isinstance(a, float) and math.isnan(a):
        return math.isnan(b)
    if isinstance(a, dict):
        return a.keys() == b.keys() and all(same(a[k], b[k]) for k in a)
    if isinstance(a, list):
        return len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    return a == b


def main():
    verb, path = sys.argv[1], sys.argv[2]
    if verb == "emit":
        with open(path, "wb") as f:
            plistlib.dump(EXPECTED, f, fmt=plistlib.FMT_XML, sort_keys=True)
        return 0
    with open(path, "rb") as f:
        got = plistlib.load(f, fmt=plistlib.FMT_XML)
    if same(EXPECTED, got):
        return 0
    for key in sorted(set(EXPECTED) | set(got)):
        if key not in got or key not in EXPECTED or not same(EXPECTED[key], got[key]):
            print(f"{key!r}: expected {EXPECTED.get(key)!r}, got {got.get(key)!r}")
    return 1


if __name__ == "__main__":
    sys.exit(main())
