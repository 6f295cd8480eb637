#!/usr/bin/env python3
"""Fails when the stub has global constructors. The stub has no C runtime to run them, and its entry point
runs none: a global that needs one would start zero-filled, wrong without a sign. It reads the linker map,
in which the constructor list is whatever input sections lie between __CTOR_LIST__ and its end marker.

usage: check_no_constructors.py STUB.map
"""
import re
import sys


def constructor_sections(map_text):
    start = map_text.find("__CTOR_LIST__ = .")
    if start < 0:
        return []
    end = map_text.find("___DTOR_LIST__", start)
    found = []
    for line in map_text[start:end].splitlines():
        m = re.match(r"^ (\.ctors\S*)?\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$", line)
        if m and int(m.group(3), 16) and "LONG" not in line:
            found.append(line.strip())
    return found


def main(argv):
    if len(argv) != 1:
        print(__doc__)
        return 2
    found = constructor_sections(open(argv[0], errors="replace").read())
    for line in found:
        print("constructor:", line)
    if found:
        print("FAIL: the stub has global constructors; give those globals constant or zero initialisers")
        return 1
    print("no global constructors")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
