#!/usr/bin/env python3
"""What the dialog templates cost the stub, packed and as plain DIALOG resources.

usage: dialog_sizes.py BUILD_DIR      (the host build folder, built)

1. Per template: the packed record, that record deflated alone, what it adds to the blob of all
   templates, and the DLGTEMPLATE the expander builds (build/builder/dialog_pack/dialog_sizes).
2. Plain resources: the resource compiler's bytes for one template written as a DIALOG statement are
   compared with the expander's template of the same dialog (the question dialog); then every
   expanded template is compiled as a plain dialog resource beside the stub's own resources, and the
   growth of the resource section is reported.
3. The expander's code, compiled with the stub's flags (from the stub's own compile settings), without
   link-time optimisation, by section; then the stub linked again with the expander, the blob and one
   caller of each entry point, compared with the stub section by section.
"""
import os
import re
import shlex
import struct
import subprocess
import sys
import tempfile

TOOLS = "i686-w64-mingw32-"
SRC = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")

# The question dialog as a resource script has it. The resource compiler gives an ICON statement no
# size (the icon sets it); everything else should come out byte for byte as the expander builds it.
QUESTION_RC = """
200 DIALOG 0, 0, 307, 110
STYLE DS_SETFONT | DS_MODALFRAME | DS_CENTER | DS_3DLOOK | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Question"
FONT 8, "MS Sans Serif"
BEGIN
  DEFPUSHBUTTON "&Yes", 1, 67, 89, 55, 14
  PUSHBUTTON "Yes To &All", 1011, 126, 89, 55, 14
  PUSHBUTTON "&No", 2, 184, 89, 55, 14
  LTEXT "", 1001, 48, 8, 245, 73, SS_NOPREFIX | NOT WS_GROUP
  ICON "", 1002, 14, 8, 20, 20
END
"""

PROBE_CALLER = """
#include "ui/packed_dialogs.h"
static INT_PTR CALLBACK Quiet(HWND, UINT, WPARAM, LPARAM) { return 0; }
extern "C" void ProbeDialogs(HWND owner) {
  CreatePackedDialog(142, owner, Quiet, 0);
  ShowPackedDialog(200, owner, Quiet, 0);
  ReleasePackedDialogs();
}
"""


def run(command, cwd=None):
    return subprocess.run(command, cwd=cwd, check=True, capture_output=True, text=True).stdout


def res_dialogs(path):
    """The dialog resources with numeric names in a .res file, by name."""
    data = open(path, "rb").read()
    dialogs, at = {}, 0
    while at + 16 <= len(data):
        size, header = struct.unpack_from("<II", data, at)
        type_marker, type_id, name_marker, name_id = struct.unpack_from("<HHHH", data, at + 8)
        if size and (type_marker, type_id, name_marker) == (0xFFFF, 5, 0xFFFF):
            dialogs[name_id] = data[at + header:at + header + size]
        at += (header + size + 3) & ~3
    return dialogs


def section_sizes(path):
    data = open(path, "rb").read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    count = struct.unpack_from("<H", data, pe + 6)[0]
    table = pe + 24 + struct.unpack_from("<H", data, pe + 20)[0]
    sizes = {}
    for i in range(count):
        name, vsize, _, rsize = struct.unpack_from("<8sIII", data, table + 40 * i)
        sizes[name.rstrip(b"\0").decode()] = (vsize, rsize)
    return len(data), sizes


def object_sections(path):
    sizes = {}
    for line in run([TOOLS + "objdump", "-h", path]).splitlines():
        m = re.match(r"\s*\d+\s+(\S+)\s+([0-9a-f]+)", line)
        if m:
            name = re.sub(r"\$.*", "", m.group(1))
            name = ".text" if name.startswith(".text") else ".rdata" if name.startswith(".rdata") else name
            sizes[name] = sizes.get(name, 0) + int(m.group(2), 16)
    return sizes


def stub_flags(windows):
    flags = {}
    for line in open(os.path.join(windows, "src/CMakeFiles/stub.dir/flags.make")):
        if " = " in line and not line.startswith("#"):
            key, value = line.rstrip("\n").split(" = ", 1)
            flags[key] = value
    includes = open(os.path.join(windows, "src/CMakeFiles/stub.dir/includes_CXX.rsp")).read()
    return shlex.split(flags["CXX_FLAGS"]) + shlex.split(flags["CXX_DEFINES"]) + shlex.split(includes)


def main(build):
    with tempfile.TemporaryDirectory(prefix="tlv-dialog-sizes.") as work:
        return report(build, work)


def report(build, work):
    windows = os.path.join(build, "windows")

    # 1. Per template.
    print(run([os.path.join(build, "builder/dialog_pack/dialog_sizes"), work]))

    # 2. Plain resources.
    rc = os.path.join(work, "question.rc")
    open(rc, "w").write('#include <windows.h>\n' + QUESTION_RC)
    run([TOOLS + "windres", "-i", rc, "-O", "res", "-o", os.path.join(work, "question.res")])
    plain = res_dialogs(os.path.join(work, "question.res"))[200]
    expanded = open(os.path.join(work, "200.bin"), "rb").read()
    differ = [i for i in range(min(len(plain), len(expanded))) if plain[i] != expanded[i]]
    print(f"question dialog as a DIALOG statement: {len(plain)} bytes; from the expander: {len(expanded)} "
          f"bytes; bytes that differ: {differ or 'none'} (the icon's size is at 228 to 231)")

    ids = sorted(int(name[:-4]) for name in os.listdir(work) if name.endswith(".bin"))
    own = os.path.join(SRC, "resources/tolvane.rc")
    with open(os.path.join(work, "dialogs.rc"), "w") as out:
        out.write(f'#include "{own}"\n')
        for i in ids:
            out.write(f'{i} 5 "{os.path.join(work, str(i) + ".bin")}"\n')
    sizes = []
    for name, source in (("own", own), ("with dialogs", os.path.join(work, "dialogs.rc"))):
        obj = os.path.join(work, name.replace(" ", "_") + ".o")
        run([TOOLS + "windres", "-I", SRC, "-I", os.path.join(SRC, "resources"), "-i", source, "-o", obj])
        sizes.append(object_sections(obj)[".rsrc"])
    print(f"resource section: {sizes[0]} bytes now, {sizes[1]} with the {len(ids)} templates as plain "
          f"resources: +{sizes[1] - sizes[0]} bytes before file alignment\n")

    # 3. Code.
    flags = stub_flags(windows)
    sources = [os.path.join(SRC, "ui/dialog_templates.cpp"), os.path.join(SRC, "ui/packed_dialogs.cpp")]
    for source in sources:
        obj = os.path.join(work, os.path.basename(source) + ".o")
        run([TOOLS + "g++-posix"] + flags + ["-fno-lto", "-c", source, "-o", obj],
            cwd=os.path.join(windows, "src"))
        sections = object_sections(obj)
        by_section = ", ".join(f"{name} {sections.get(name, 0)}" for name in (".text", ".rdata", ".data", ".bss"))
        print(f"{os.path.basename(source)} with the stub's flags, no LTO: {by_section}")

    caller = os.path.join(work, "probe_caller.cpp")
    open(caller, "w").write(PROBE_CALLER)
    objects = []
    for source in sources + [os.path.join(windows, "src/dialog_blob.cpp"), caller]:
        obj = os.path.join(work, "lto_" + os.path.basename(source) + ".o")
        run([TOOLS + "g++-posix"] + flags + ["-c", source, "-o", obj], cwd=os.path.join(windows, "src"))
        objects.append(obj)
    link = open(os.path.join(windows, "src/CMakeFiles/stub.dir/link.txt")).read().splitlines()[-1]
    probe = os.path.join(work, "stub_with_dialogs.exe")
    link = link.replace("-o ../bin/stub.exe", "-o " + probe)
    link = re.sub(r"-Wl,-Map,\S+", "-Wl,-Map," + os.path.join(work, "probe.map"), link)
    link = link.replace("-Wl,--out-implib,libstub.dll.a", "")
    link = link.replace("@CMakeFiles/stub.dir/linkLibs.rsp",
                        " ".join(objects) + " -Wl,-u,_ProbeDialogs @CMakeFiles/stub.dir/linkLibs.rsp")
    subprocess.run(link, shell=True, check=True, cwd=os.path.join(windows, "src"))
    objcopy = run(["sh", "-c", f"command -v {TOOLS}objcopy"]).strip()
    run(["python3", os.path.join(SRC, "../scripts/finish-stub.py"), objcopy, probe])
    stub_total, stub_sections = section_sizes(os.path.join(windows, "bin/stub.exe"))
    probe_total, probe_sections = section_sizes(probe)
    print(f"stub {stub_total} bytes; linked with the expander, the blob and a caller: {probe_total} bytes "
          f"(+{probe_total - stub_total})")
    for name in sorted(set(stub_sections) | set(probe_sections)):
        before = stub_sections.get(name, (0, 0))[0]
        after = probe_sections.get(name, (0, 0))[0]
        if before != after:
            print(f"  {name:8} in memory {before:6} -> {after:6} (+{after - before})")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    sys.exit(main(os.path.abspath(sys.argv[1])))
