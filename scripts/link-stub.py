#!/usr/bin/env python3
"""Runs the stub's link command and treats every warning as an error but one.

The stub keeps its constants in a section of their own (they are packed after linking) and the import
tables in the code's section, where the loader reads them before any of the program's code runs. lld
merges the import tables into the constants' section by default and warns when told otherwise:
".idata=.rdata: already merged into .text". That warning is the request being honoured; any other
fails the build, as lld's --fatal-warnings would.

usage: link-stub.py LINK-COMMAND...
"""
import subprocess
import sys

EXPECTED = ".idata=.rdata: already merged into .text"


def main(command):
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    unexpected = False
    for line in result.stdout.splitlines():
        if "warning:" in line and EXPECTED in line:
            continue
        print(line, file=sys.stderr)
        unexpected = unexpected or "warning:" in line
    if result.returncode:
        return result.returncode
    if unexpected:
        print("link-stub: the link gave an unexpected warning", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
