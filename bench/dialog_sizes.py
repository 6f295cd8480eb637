#!/usr/bin/env python3
"""What the dialog templates cost the stub, packed and as plain DIALOG resources.

usage: dialog_sizes.py BUILD_DIR      (the host build folder, built)

1. Per template: the packed record, that record deflated alone, what it adds to the deflated
   catalogue of all templates, and the DLGTEMPLATE the expander builds (build/builder/dialog_pack/dialog_sizes).
2. Plain resources: the resource compiler's bytes for one template written as a DIALOG statement are
   compared with the expander's template of the same dialog (the question dialog); then every
   expanded template is compiled as a plain dialog resource beside the stub's own resources, and the
   growth of the resource section is reported.
3. In the stub (which carries them since the wizard): the catalogue (deflated with the stub's other
   constants) and the expander's functions that the linker placed on their own, from the stub's map.
"""
import os
import re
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

    # 3. In the stub: the blob and the expander, as the linker placed them (after link-time optimisation
    # the expander's functions may be merged into their callers; what stands alone is listed).
    pieces = {}
    for line in open(os.path.join(windows, "stub.map")):
        m = re.match(r"\s*[0-9a-f]+\s+([0-9a-f]+)\s+\d+\s+\S+\.obj:\((?:\.text|\.rdata)\$?(.*)\)", line)
        if m and re.search(r"DialogBlob|DialogCatalogue|DialogTemplate|WriteTemplate|PackedDialog|RunPackedTemplate",
                           m.group(2)):
            pieces[m.group(2).lstrip("\x01_")] = int(m.group(1), 16)
    stub_total, _ = section_sizes(os.path.join(windows, "bin/stub.exe"))
    print(f"stub {stub_total} bytes; the packed templates and their expander in it:")
    for name, size in sorted(pieces.items(), key=lambda item: -item[1]):
        print(f"  {size:6}  {name}")
    print(f"  {sum(pieces.values()):6}  in all")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    sys.exit(main(os.path.abspath(sys.argv[1])))
