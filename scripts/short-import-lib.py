#!/usr/bin/env python3
"""Makes an import library in LLVM's short format from one of mingw-w64's import libraries.

Each member of mingw-w64's import libraries (made by GNU dlltool) holds, besides its import table
entries, a jump thunk in a section that is not COMDAT. lld keeps every such section of a member it loads,
so every function the stub imports would cost 8 bytes of .text that nothing calls (the stub calls through
the import table), and an import that link-time optimisation made unused would stay in the table. From
short import objects lld makes the table entries, and a thunk only for a function that is called
directly, after link-time optimisation.

The new library offers the same functions of the same library under the same names: every __imp_
symbol of the old one; one that has no thunk there (a variable) is DATA here too.

usage: short-import-lib.py NM DLLTOOL MINGW_LIB.a DLL_NAME OUTPUT.a
"""
import re
import subprocess
import sys


def read_exports(nm, library):
    """The names the library imports (without __imp__), and whether each has a thunk."""
    listing = subprocess.run([nm, library], capture_output=True, text=True, check=True).stdout
    imported, thunks = set(), set()
    for line in listing.splitlines():
        m = re.match(r"^[0-9a-f]* ([IT]) (\S+)$", line)
        if not m:
            continue
        kind, symbol = m.groups()
        if kind == "I" and symbol.startswith("__imp__"):
            imported.add(symbol[len("__imp__"):])
        elif kind == "T":
            thunks.add(symbol)
    return [(name, "_" + name in thunks) for name in sorted(imported)]


def main(nm, dlltool, library, dll_name, output):
    exports = read_exports(nm, library)
    if not exports:
        print(f"short-import-lib: {library} imports nothing", file=sys.stderr)
        return 1
    definitions = output + ".def"
    with open(definitions, "w") as out:
        out.write(f"LIBRARY {dll_name}\nEXPORTS\n")
        for name, has_thunk in exports:
            out.write(name + ("\n" if has_thunk else " DATA\n"))
    # -k: the stdcall decoration (@8) stays on the symbols the code refers to, not on the imported name.
    subprocess.run([dlltool, "-m", "i386", "-k", "-d", definitions, "-l", output], check=True)
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 6:
        print(__doc__)
        sys.exit(2)
    sys.exit(main(*sys.argv[1:]))
