#!/usr/bin/env python3
"""Tolvane against NSIS on the same payloads, side by side under Wine.

    bench/vs_nsis.py [--rounds N] [--huge] [--tlvbuild PATH] [--stub PATH] [--work DIR] [--keep]

Builds each payload with tlvbuild and with makensis (Debian package `nsis`, zlib, not solid), then
installs every setup program silently (`/S /D=folder`) in interleaved rounds: within a round each
payload runs once with each installer, the order of the two alternating from round to round, so that
a busy neighbour on the machine weighs on both alike. Every run goes into ONE Wine prefix of the
script's own (a copy of build/wine-template, or a fresh one), with one wineserver that the script
starts and stops; the target folder is on tmpfs (drive T: of the prefix points into /dev/shm). After
every run each installed file is compared with its source by SHA-1; a mismatch stops the script.

Payloads: `small` 2,000 files of text-like data in 40 folders (about 17 MB), `large` 3 files of 64 MiB
(part random, part text, so that they compress to about half), `empty` (no files at all), and with
--huge `huge`, one 1.5 GB file (once per installer, not in every round).

Figures, each as the median and the spread (min-max) over the rounds, with the ratio Tolvane/NSIS:

- wall: from starting the installer to its exit, the wineserver already running.
- CPU: user + system time of the installer process (its rusage from wait4) plus the wineserver's
  (utime + stime from /proc/PID/stat, before and after the run). Wine's helper processes
  (services, explorer) are not counted: neither installer talks to them in a silent run.
- requests per file: after the timed rounds the server is restarted with -d1, which makes it trace
  every request into its standard error (sent to a file), and each installer runs once more,
  untimed. The installer's first thread is the one whose init_first_thread carries the child's unix
  pid; its other threads are those that its threads create (new_thread replies). Lines of those
  threads of the form "tid: name( ... )" are requests; replies ("name() = status { ... }") and
  descriptor passing ("*fd*") are not counted. Divided by the number of installed files (the
  uninstaller and logs not counted); for the empty package the total is shown. (The client's
  WINEDEBUG=+server alone does not make this Wine's server trace anything.)
- peak memory: the installer's peak resident set, VmHWM of /proc/PID/status read every 3 ms while it
  runs (the high-water mark of its address space; Wine execs its loader in the same process). It
  counts the pages of a mapped program file that were touched, as the system's working set does.
  (wait4's ru_maxrss cannot be used: it starts from the size of this script, inherited through fork.)
- start-up above a no-op program (empty package): the wall of the empty package minus the wall of a
  program that returns at once (built with i686-w64-mingw32-gcc when that is there), same rounds.
- bare inflate: how long Python's zlib (with zlib's fast decoding path, 64-bit) takes to inflate
  the large payload's files compressed at level 6, what either installer must do at the least;
  shown as the installers' wall divided by it.
- builder: wall and peak memory (VmHWM, as above) of `tlvbuild build` and of `makensis` on each payload,
  one build per round.

tlvbuild is taken from build-bench/builder/tlvbuild (a Release build without sanitizers, see
bench/builder_bench.sh) when it exists, else from build/builder/tlvbuild; --tlvbuild overrides. A
sanitized build is slower and larger in memory than what users run: the script says which it used.
"""

import argparse
import hashlib
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WINE = shutil.which("wine") or "/usr/bin/wine"
NOOP_SOURCE = "int __stdcall WinMainCRTStartup(void) { return 0; }\n"


def log(text):
    print(text, file=sys.stderr, flush=True)


# --- payloads -----------------------------------------------------------------------------------

def text_corpus(rng, size):
    words = ["".join(rng.choice("abcdefghijklmnopqrstuvwxyz") for _ in range(rng.randint(2, 10)))
             for _ in range(3000)]
    parts, total = [], 0
    while total < size:
        line = " ".join(rng.choice(words) for _ in range(rng.randint(4, 14))) + "\n"
        parts.append(line)
        total += len(line)
    return "".join(parts).encode()[:size]


def write_mixed_file(path, size, rng, corpus):
    """Blocks of 64 KiB: a quarter random bytes, the rest text from the corpus."""
    with open(path, "wb") as out:
        left = size
        while left:
            block = min(left, 65536)
            noise = rng.randbytes(block // 4)
            start = rng.randrange(0, len(corpus) - block)
            out.write(noise + corpus[start:start + block - len(noise)])
            left -= block


def make_payloads(work, huge):
    rng = random.Random(14)
    corpus = text_corpus(rng, 4 << 20)
    payloads = {}
    small = os.path.join(work, "payload-small")
    if not os.path.isdir(small):
        os.makedirs(small + ".part", exist_ok=True)
        for i in range(2000):
            folder = os.path.join(small + ".part", "dir%02d" % (i % 40))
            os.makedirs(folder, exist_ok=True)
            size = rng.randint(1000, 16000)
            start = rng.randrange(0, len(corpus) - size)
            with open(os.path.join(folder, "file%04d.txt" % i), "wb") as out:
                out.write(corpus[start:start + size])
        os.rename(small + ".part", small)
    payloads["small"] = small
    large = os.path.join(work, "payload-large")
    if not os.path.isdir(large):
        os.makedirs(large + ".part", exist_ok=True)
        for i in range(3):
            write_mixed_file(os.path.join(large + ".part", "big%d.bin" % i), 64 << 20, rng, corpus)
        os.rename(large + ".part", large)
    payloads["large"] = large
    empty = os.path.join(work, "payload-empty")
    os.makedirs(empty, exist_ok=True)
    payloads["empty"] = empty
    if huge:
        folder = os.path.join(work, "payload-huge")
        if not os.path.isdir(folder):
            os.makedirs(folder + ".part", exist_ok=True)
            write_mixed_file(os.path.join(folder + ".part", "huge.bin"), 1536 << 20, rng, corpus)
            os.rename(folder + ".part", folder)
        payloads["huge"] = folder
    return payloads


def payload_files(folder):
    """Relative path -> absolute path of every file."""
    files = {}
    for base, _, names in os.walk(folder):
        for name in names:
            full = os.path.join(base, name)
            files[os.path.relpath(full, folder).replace(os.sep, "/").lower()] = full
    return files


def sha1(path):
    digest = hashlib.sha1()
    with open(path, "rb") as data:
        for block in iter(lambda: data.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


# --- measured child processes -------------------------------------------------------------------

def peak_sampler(pid, peak):
    """Reads the process's VmHWM every few milliseconds until it ends: the high-water mark of its own
    address space, which starts afresh at exec (wait4's ru_maxrss would start from this script's
    size, inherited through fork)."""
    path = "/proc/%d/status" % pid
    while True:
        try:
            with open(path) as status:
                for line in status:
                    if line.startswith("VmHWM:"):
                        peak[0] = max(peak[0], int(line.split()[1]) * 1024)
                        break
                else:
                    return  # a zombie: the address space is gone
        except OSError:
            return
        time.sleep(0.003)


def run_measured(arguments, env=None, cwd=None, stdout=subprocess.DEVNULL):
    """(exit status, wall s, user+sys s, peak resident bytes) of one child."""
    start = time.perf_counter()
    child = subprocess.Popen(arguments, env=env, cwd=cwd, stdout=stdout, stderr=subprocess.DEVNULL)
    peak = [0]
    sampler = threading.Thread(target=peak_sampler, args=(child.pid, peak))
    sampler.start()
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    sampler.join()
    child.returncode = os.waitstatus_to_exitcode(status)
    return child.returncode, wall, usage.ru_utime + usage.ru_stime, peak[0]


def process_cpu(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


# --- builds -------------------------------------------------------------------------------------

def tlv_project(folder, payload, name):
    lines = ['name = "Bench %s"' % name, 'short_name = "Bench%s"' % name,
             "install_path = '<ProgramFiles>\\Bench %s'" % name]
    if os.listdir(payload):
        lines += ["[[files]]", 'source = "%s"' % payload]
    path = os.path.join(folder, "tlv-%s.toml" % name)
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")
    return path


def nsis_script(folder, payload, name, output):
    files = 'File /r "%s/*"' % payload if os.listdir(payload) else ""
    text = f"""Unicode false
Name "Bench {name}"
OutFile "{output}"
InstallDir "$PROGRAMFILES\\Bench {name}"
RequestExecutionLevel admin
SetCompressor zlib
Section
  SetOutPath "$INSTDIR"
  {files}
  WriteUninstaller "$INSTDIR\\uninstall.exe"
  WriteRegStr HKLM "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Bench{name}" "DisplayName" "Bench {name}"
  WriteRegStr HKLM "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Bench{name}" "UninstallString" '"$INSTDIR\\uninstall.exe"'
SectionEnd
Section "Uninstall"
  RMDir /r "$INSTDIR"
SectionEnd
"""
    path = os.path.join(folder, "nsis-%s.nsi" % name)
    with open(path, "w") as out:
        out.write(text)
    return path


def build_tlv(args, work, payload, name):
    output = os.path.join(work, "tlv-%s.exe" % name)
    command = [args.tlvbuild, "build", tlv_project(work, payload, name), "-o", output]
    if args.stub:
        command += ["--stub", args.stub]
    status, wall, _, peak = run_measured(command)
    if status != 0:
        sys.exit("tlvbuild failed on %s: %s" % (name, " ".join(command)))
    return output, wall, peak


def build_nsis(work, payload, name):
    output = os.path.join(work, "nsis-%s.exe" % name)
    command = ["makensis", "-V1", nsis_script(work, payload, name, output)]
    status, wall, _, peak = run_measured(command)
    if status != 0:
        sys.exit("makensis failed on %s" % name)
    return output, wall, peak


# --- the Wine prefix ----------------------------------------------------------------------------

class Prefix:
    def __init__(self, work, template):
        self.path = os.path.join(work, "prefix")
        shutil.rmtree(self.path, ignore_errors=True)
        self.env = dict(os.environ, WINEPREFIX=self.path, WINEARCH="win32", LC_ALL="C.UTF-8",
                        WINEDEBUG="-all", DISPLAY="", WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
        if template and os.path.isfile(os.path.join(template, ".tlv-template-complete")):
            subprocess.run(["cp", "-a", template, self.path], check=True)
        self.target_root = tempfile.mkdtemp(prefix="tlv-vs-nsis.", dir="/dev/shm")
        self.trace_path = os.path.join(work, "wineserver-trace.log")
        self.trace = None
        self.server = None
        self.start_server(False)
        subprocess.run([WINE, "wineboot", "-i" if not template else "-u"], env=self.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        devices = os.path.join(self.path, "dosdevices", "t:")
        if os.path.lexists(devices):
            os.remove(devices)
        os.symlink(self.target_root, devices)
        self.noop = None

    def target(self, name):
        return os.path.join(self.target_root, name)

    def clear_target(self, name):
        shutil.rmtree(self.target(name), ignore_errors=True)

    def start_server(self, traced):
        """The server in the foreground is this script's child: its pid is known, its standard error
        (the request trace, with -d1) goes to a file, and it is stopped through its own prefix."""
        self.stop_server()
        self.trace = open(self.trace_path, "wb")
        arguments = ["wineserver", "-f", "-p"] + (["-d1"] if traced else [])
        self.server = subprocess.Popen(arguments, env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                       stderr=self.trace, start_new_session=True)
        time.sleep(0.5)

    def stop_server(self):
        if not self.server:
            return
        subprocess.run(["wineserver", "-k"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            self.server.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.server.kill()
            self.server.wait()
        self.server = None
        self.trace.close()

    def run(self, program, arguments):
        before = process_cpu(self.server.pid)
        status, wall, cpu, peak = run_measured([WINE, program] + arguments, env=self.env)
        server_cpu = process_cpu(self.server.pid) - before
        return status, wall, cpu + server_cpu, peak

    def count_requests(self, program, arguments):
        """Requests of the installer's own threads in a server started with -d1: its first thread is
        the one whose unix_pid is the child's, the others are those its threads create."""
        self.trace.flush()
        start = os.path.getsize(self.trace_path)
        child = subprocess.Popen([WINE, program] + arguments, env=self.env, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        status = child.wait()
        time.sleep(0.3)
        with open(self.trace_path, "rb") as trace:
            trace.seek(start)
            lines = trace.read().decode("latin-1").splitlines()
        threads = set()
        requests = 0
        first = "init_first_thread( unix_pid=%d," % child.pid
        for line in lines:
            tid, _, rest = line.partition(": ")
            if rest.startswith(first):
                threads.add(tid)
            if tid not in threads:
                continue
            created = re.match(r"new_thread\(\) = 0 \{ tid=([0-9a-f]+)", rest)
            if created:
                threads.add(created.group(1))
            if re.match(r"[a-z_0-9]+\( ", rest) or re.match(r"[a-z_0-9]+\(\)$", rest):
                requests += 1
        return status, requests

    def close(self):
        self.stop_server()
        shutil.rmtree(self.target_root, ignore_errors=True)


def build_noop(work):
    compiler = shutil.which("i686-w64-mingw32-gcc")
    if not compiler:
        return None
    source = os.path.join(work, "noop.c")
    program = os.path.join(work, "noop.exe")
    with open(source, "w") as out:
        out.write(NOOP_SOURCE)
    result = subprocess.run([compiler, "-O2", "-nostdlib", "-mwindows", "-e", "_WinMainCRTStartup@0",
                             source, "-o", program, "-lkernel32"], capture_output=True)
    return program if result.returncode == 0 else None


# --- checks -------------------------------------------------------------------------------------

def check_installed(payload, target):
    expected = payload_files(payload)
    found = payload_files(target) if os.path.isdir(target) else {}
    for relative, source in expected.items():
        if relative not in found:
            sys.exit("missing after install: %s in %s" % (relative, target))
        if os.path.getsize(found[relative]) != os.path.getsize(source) or sha1(found[relative]) != sha1(source):
            sys.exit("differs after install: %s in %s" % (relative, target))
    return len(expected)


# --- report -------------------------------------------------------------------------------------

def spread(values, scale=1.0, digits=2):
    if not values:
        return "-"
    values = [v * scale for v in values]
    median = statistics.median(values)
    if len(values) == 1:
        return "%.*f" % (digits, median)
    return "%.*f (%.*f-%.*f)" % (digits, median, digits, min(values), digits, max(values))


def ratio(tolvane, nsis):
    if not tolvane or not nsis:
        return "-"
    pairs = [t / n for t, n in zip(tolvane, nsis) if n]
    if not pairs:
        return "-"
    return spread(pairs) + "x"


def row(title, nsis, tolvane, scale=1.0, digits=2):
    print("| %s | %s | %s | %s |" % (title, spread(nsis, scale, digits), spread(tolvane, scale, digits),
                                     ratio(tolvane, nsis)))


def bare_inflate_seconds(payload, rounds):
    streams = []
    for path in sorted(payload_files(payload).values()):
        with open(path, "rb") as data:
            streams.append(zlib.compress(data.read(), 6))
    times = []
    for _ in range(rounds):
        start = time.perf_counter()
        for stream in streams:
            zlib.decompress(stream)
        times.append(time.perf_counter() - start)
    return times


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--huge", action="store_true", help="also a 1.5 GB single file (once per installer)")
    parser.add_argument("--tlvbuild", default=None)
    parser.add_argument("--stub", default=None, help="the stub for tlvbuild (default: its built-in one)")
    parser.add_argument("--template", default=os.path.join(ROOT, "build", "wine-template"))
    parser.add_argument("--work", default=os.path.join(tempfile.gettempdir(), "tlv-vs-nsis"))
    parser.add_argument("--keep", action="store_true", help="keep the setup programs and the prefix")
    args = parser.parse_args()
    if not shutil.which("makensis"):
        sys.exit("makensis not found: apt-get install nsis")
    if not args.tlvbuild:
        release = os.path.join(ROOT, "build-bench", "builder", "tlvbuild")
        args.tlvbuild = release if os.path.isfile(release) else os.path.join(ROOT, "build", "builder", "tlvbuild")
    os.makedirs(args.work, exist_ok=True)
    log("tlvbuild: %s; payloads in %s" % (args.tlvbuild, args.work))
    payloads = make_payloads(args.work, args.huge)

    names = [n for n in ("small", "large", "empty") if n in payloads]
    figures = {}  # (payload, installer, figure) -> list

    def add(payload, installer, figure, value):
        figures.setdefault((payload, installer, figure), []).append(value)

    programs = {}
    for name in list(payloads):
        for _ in range(1 if name == "huge" else args.rounds):
            for installer, build in (("nsis", lambda: build_nsis(args.work, payloads[name], name)),
                                     ("tlv", lambda: build_tlv(args, args.work, payloads[name], name))):
                output, wall, peak = build()
                programs[(name, installer)] = output
                add(name, installer, "build_wall", wall)
                add(name, installer, "build_peak", peak)
        log("built %s: nsis %d bytes, tolvane %d bytes" % (name, os.path.getsize(programs[(name, "nsis")]),
                                                            os.path.getsize(programs[(name, "tlv")])))

    prefix = Prefix(args.work, args.template)
    try:
        prefix.noop = build_noop(args.work)
        file_counts = {name: len(payload_files(payloads[name])) for name in payloads}

        def install(name, installer, trace=False):
            prefix.clear_target(name)
            arguments = ["/S", "/D=T:\\" + name]
            if trace:
                status, requests = prefix.count_requests(programs[(name, installer)], arguments)
                result = (status, requests)
            else:
                result = prefix.run(programs[(name, installer)], arguments)
                status = result[0]
            if status != 0:
                sys.exit("%s %s ended with exit code %d" % (installer, name, status))
            check_installed(payloads[name], prefix.target(name))
            prefix.clear_target(name)
            return result

        # One untraced warm-up of each, then the rounds.
        for name in names:
            for installer in ("nsis", "tlv"):
                install(name, installer)
        for round_number in range(args.rounds):
            order = ("nsis", "tlv") if round_number % 2 == 0 else ("tlv", "nsis")
            for name in names:
                for installer in order:
                    _, wall, cpu, peak = install(name, installer)
                    add(name, installer, "wall", wall)
                    add(name, installer, "cpu", cpu)
                    add(name, installer, "peak", peak)
                if prefix.noop and name == "empty":
                    add("noop", "-", "wall", prefix.run(prefix.noop, [])[1])
            log("round %d of %d done" % (round_number + 1, args.rounds))
        if "huge" in payloads:
            for installer in ("nsis", "tlv"):
                _, wall, cpu, peak = install("huge", installer)
                add("huge", installer, "wall", wall)
                add("huge", installer, "cpu", cpu)
                add("huge", installer, "peak", peak)
        prefix.start_server(True)
        if prefix.noop:
            prefix.count_requests(prefix.noop, [])  # the first program after a server start does more
        for name in names:
            for installer in ("nsis", "tlv"):
                add(name, installer, "requests", install(name, installer, trace=True)[1])
        prefix.stop_server()
        inflate = bare_inflate_seconds(payloads["large"], args.rounds)
    finally:
        prefix.close()
        if not args.keep:
            shutil.rmtree(prefix.path, ignore_errors=True)

    def get(name, installer, figure):
        return figures.get((name, installer, figure), [])

    mb = 1.0 / (1 << 20)
    print("| Figure | NSIS | Tolvane | Tolvane/NSIS |")
    print("|---|---|---|---|")
    for name in names + (["huge"] if "huge" in payloads else []):
        label = {"small": "2,000 small files", "large": "3 x 64 MiB", "empty": "empty package",
                 "huge": "1.5 GB single file"}[name]
        row("%s: install wall, s" % label, get(name, "nsis", "wall"), get(name, "tlv", "wall"))
        row("%s: CPU installer + wineserver, s" % label, get(name, "nsis", "cpu"), get(name, "tlv", "cpu"))
        if get(name, "nsis", "requests"):
            count = file_counts[name]
            scale = 1.0 / count if count else 1.0
            what = "wineserver requests per file" if count else "wineserver requests"
            row("%s: %s" % (label, what), get(name, "nsis", "requests"), get(name, "tlv", "requests"), scale, 1)
        row("%s: installer peak memory, MB" % label, get(name, "nsis", "peak"), get(name, "tlv", "peak"), mb, 1)
        row("%s: builder wall, s" % label, get(name, "nsis", "build_wall"), get(name, "tlv", "build_wall"))
        row("%s: builder peak memory, MB" % label, get(name, "nsis", "build_peak"), get(name, "tlv", "build_peak"),
            mb, 1)
    if get("noop", "-", "wall"):
        noop = statistics.median(get("noop", "-", "wall"))
        above_n = [w - noop for w in get("empty", "nsis", "wall")]
        above_t = [w - noop for w in get("empty", "tlv", "wall")]
        row("empty package: wall above a no-op program (%.3f s), s" % noop, above_n, above_t, 1.0, 3)
    bare = statistics.median(inflate)
    print("| 3 x 64 MiB: wall / bare zlib inflate (%.2f s) | %s | %s | |" % (
        bare, spread(get("large", "nsis", "wall"), 1 / bare), spread(get("large", "tlv", "wall"), 1 / bare)))
    print("\n%d rounds, interleaved; median (min-max). tlvbuild: %s" % (args.rounds, args.tlvbuild))


if __name__ == "__main__":
    main()
