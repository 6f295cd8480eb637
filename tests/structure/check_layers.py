#!/usr/bin/env python3
"""Checks the shape of the stub's sources: includes point down the layers only, every source file has
its header of the same name, and only the user interface speaks of dialog controls and window messages.

usage: check_layers.py SRC_DIR
Layers, lowest first: a file may include headers of its own layer and of the layers below it.
"""
import os
import re
import sys

LAYERS = ["base", "system", "package", "log", "install", "uninstall", "ui", "startup"]
# Source files that need no header of their own: the entry point, the stand-in for the C runtime, and
# the Adler-32 that the stub's zlib calls (declared by zlib.h).
NO_HEADER = {"startup/entry.cpp", "startup/runtime.cpp"}
# What only src/ui/ may use: controls of dialogs, the wizard's messages and the progress bar's.
UI_ONLY = re.compile(r"\b(GetDlgItem|SetDlgItemText\w*|SendDlgItemMessage\w*|GetDlgCtrlID|CheckDlgButton|"
                     r"PBM_\w+|WM_USER|WM_COMMAND|WM_INITDIALOG|CreateDialog\w*|DialogBox\w*)\b")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def source_files(src):
    for layer in sorted(os.listdir(src)):
        folder = os.path.join(src, layer)
        if not os.path.isdir(folder):
            continue
        for name in sorted(os.listdir(folder)):
            if name.endswith((".cpp", ".h")):
                yield layer, name, os.path.join(folder, name)


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def check(src):
    problems = []
    present = set()
    for layer, name, path in source_files(src):
        present.add(f"{layer}/{name}")
    for layer, name, path in source_files(src):
        where = f"{layer}/{name}"
        if layer not in LAYERS:
            if layer != "resources":
                problems.append(f"{where}: folder '{layer}' is no layer ({', '.join(LAYERS)})")
            continue
        text = open(path, encoding="utf-8", errors="replace").read()
        for included in INCLUDE.findall(text):
            target = included.split("/")[0] if "/" in included else layer
            if "/" not in included:
                problems.append(f"{where}: include \"{included}\" names no layer folder")
                continue
            if target not in LAYERS:
                continue  # zlib and other outside headers
            if LAYERS.index(target) > LAYERS.index(layer):
                problems.append(f"{where}: includes {included}, a layer above {layer}")
        if name.endswith(".cpp") and where not in NO_HEADER:
            header = f"{layer}/{re.sub(r'_win32$', '', name[:-4])}.h"
            if header not in present:
                problems.append(f"{where}: no header {header}")
        if layer != "ui" and UI_ONLY.search(strip_comments(text)):
            found = UI_ONLY.search(strip_comments(text)).group(1)
            problems.append(f"{where}: uses {found}, which only the user interface may know")
    return problems


def main(argv):
    if len(argv) != 1:
        print(__doc__)
        return 2
    problems = check(argv[0])
    for problem in problems:
        print(problem)
    if problems:
        print(f"FAIL: {len(problems)} problem(s) in the shape of the sources")
        return 1
    print("layers: every include points down; every source file has its header; controls stay in ui")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
