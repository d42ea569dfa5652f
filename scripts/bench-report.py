#!/usr/bin/env python3
"""Runs every benchmark of the reader and prints the report: each of our
figures beside its peer's from the same run, with the ratio, then the
start-up time to the first frame and the idle CPU share of the real window
(under Xvfb) and the peak memory of whole runs.

usage: bench-report.py BUILD_DIR   (scripts/bench-report.sh builds first)
VK14_BENCH_DISPLAY=:N picks the Xvfb display (default :150..:199).
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench_window  # noqa: E402

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/release")
VK14 = os.path.join(BUILD, "vk14")

# (what, ours, peer, goal): time per operation, lower is better; the goal
# is the largest ours/peer ratio the figure may reach (None: no goal).
PAIRS = [
    ("FLI decoding, URHAJO1.FLI", "BM_OurDecoder/0", "BM_LibavcodecFlic/0", None),
    ("FLI decoding, URHAJO2.FLI", "BM_OurDecoder/1", "BM_LibavcodecFlic/1", None),
    ("PCX screen picture vs libavcodec", "BM_ShowScreenPicture", "BM_LibavPcx", 1.0),
    ("PCX screen picture vs plain wide-store RLE", "BM_ShowScreenPicture", "BM_PlainRleDecode", 2.0),
    ("FillScreen vs memset", "BM_FillScreen", "BM_MemsetScreen", 10.0),
    ("data file into XMS vs read+XOR+copy", "BM_XmsUpload", "BM_PlainReadXorCopy", 1.5),
    ("search of the issue vs SIMD yardstick", "BM_RunSearchXms", "BM_SimdYardstick", 3.0),
    ("KIMENT per row, 30x demo vs demo (CPU)", "BM_KimentPerRow/30", "BM_KimentPerRow/1", 1.2),
    ("KIMENT on disk vs cp -r of its files", "BM_KimentFullIssueOnDisk/real_time", "BM_CopyExportOnDisk/real_time",
     3.0),
    ("window frame after a page turn", "BM_FramePageTurnChangedRows", "BM_FramePageTurnWholeScreen", None),
    ("mixing 1 s, VK#14_01.MOD", "BM_MixOneSecond/0", "BM_RawLibraryMix/0", None),
    ("mixing 1 s, VK#14_02.MOD", "BM_MixOneSecond/1", "BM_RawLibraryMix/1", None),
    ("mixing 1 s, VK#14_03.S3M", "BM_MixOneSecond/2", "BM_RawLibraryMix/2", None),
]

# Figures with a goal of their own: (what, benchmark, how to read it, goal ms).
LIMITS = [
    ("page turn, PgDn to converted frame", "BM_PageTurnToFrame", "turn_us", 0.2),
    ("KIMENT, full-size issue (CPU)", "BM_KimentFullIssue", "cpu", 30.0),
]

# Benchmarks whose figure is CPU time (their wall time waits for the disk).
CPU_FIGURES = {"BM_KimentFullIssue"}
# Benchmarks measured per item: the figure is the time of one item.
PER_ITEM = {"BM_KimentPerRow/1", "BM_KimentPerRow/30"}


# What the benchmarks said about their own figures (a generated picture in
# place of the corpus's, a disk folder that is not on a disk).
notes = set()


def run_benchmarks():
    out = os.path.join(tempfile.mkdtemp(prefix="vk14_bench_"), "bench.json")
    subprocess.run([os.path.join(BUILD, "vk14_bench"), "--benchmark_out=" + out,
                    "--benchmark_out_format=json", "--benchmark_min_time=0.2"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(out) as f:
        data = json.load(f)
    results, extra = {}, {}
    for b in data["benchmarks"]:
        if b.get("error_occurred"):
            continue
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
        name = b["name"]
        if name in PER_ITEM:
            results[name] = 1e3 / b["items_per_second"]  # CPU milliseconds per item
        else:
            results[name] = b["cpu_time" if name in CPU_FIGURES else "real_time"] * scale  # milliseconds
        extra[name] = {"cpu": b["cpu_time"] * scale, "turn_us": b.get("turn_us", 0.0) / 1e3}
        if b.get("label"):
            notes.add(f"{name.split('/')[0]}: {b['label']}")
        if b.get("tmpfs") and "OnDisk" in name:
            notes.add(f"{name.split('/')[0]}: the build folder is in memory (tmpfs), not on a disk")
    return results, extra


SESSION = "\n".join([
    "wait 15000", "key Home", "wait 1000", "key PgDn", "key Down", "key Enter", "wait 200", "key PgDn",
    "key Backspace", "key F1", "key PgDn", "key Backspace", "key k", "text ada", "key Enter", "wait 500",
    "key Enter", "key Backspace", "key Backspace", "key Esc", "key i", ""])


def peak_memory_headless():
    """Peak resident memory (KB) of a whole headless session, opening
    animation and music included."""
    d = bench_window.demo_folder(BUILD)
    with open(os.path.join(d, "s.vks"), "w") as f:
        f.write(SESSION)
    child = subprocess.Popen([VK14, "--headless", "--play", "s.vks", "--shots", ".", "--drive-c", "drive_c",
                              "--wav", "music.wav"], cwd=d, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    shutil.rmtree(d, ignore_errors=True)
    if child.returncode != 0:
        raise SystemExit(f"the headless session ended with exit code {child.returncode}")
    return usage.ru_maxrss


def ms(v):
    return f"{v:.3f}" if v >= 0.01 else f"{v:.2e}"


def goal_text(ratio, goal):
    if goal is None:
        return f"{'':>8} {'':4}"
    return f"{'<= ' + format(goal, 'g'):>8} {'ok' if ratio <= goal else 'OVER':4}"


def main():
    peak_headless = peak_memory_headless()
    display = os.environ.get("VK14_BENCH_DISPLAY", "").lstrip(":") or str(150 + os.getpid() % 50)
    w = bench_window.window_figures(BUILD, int(display))
    results, extra = run_benchmarks()
    print(f"{'benchmark':42} {'ours ms':>10} {'peer ms':>10} {'ours/peer':>10} {'goal':>8}")
    print("-" * 87)
    for what, ours, peer, goal in PAIRS:
        a, b = results.get(ours), results.get(peer)
        if a is None or b is None:
            print(f"{what:42} {'-' if a is None else ms(a):>10} {'-' if b is None else ms(b):>10}"
                  f" {'n/a':>10}")
            continue
        print(f"{what:42} {ms(a):>10} {ms(b):>10} {a / b:10.2f} {goal_text(a / b, goal)}")
    print()
    print(f"{'figure with a goal':42} {'ours ms':>10} {'goal ms':>10} {'ours/goal':>10}")
    print("-" * 87)
    for what, name, how, goal in LIMITS:
        if name not in extra:
            print(f"{what:42} {'-':>10} {goal:10.3f}")
            continue
        v = extra[name][how]
        print(f"{what:42} {ms(v):>10} {goal:10.3f} {v / goal:10.2f} {'ok' if v <= goal else 'OVER':>8}")
    for note in sorted(notes):
        print(f"note: {note}")
    used = {n for _, o, p, _ in PAIRS for n in (o, p)} | {n for _, n, _, _ in LIMITS}
    others = sorted(set(results) - used)
    if others:
        print("\nwithout a peer:")
        for name in others:
            print(f"  {name:38} {ms(results[name]):>10} ms")
    print()
    print(f"peak memory, whole headless session   {peak_headless / 1024:8.1f} MB")
    bench_window.print_figures(w)
    # The window's page turn against the headless one (goal: at most 2x).
    headless_ms = extra.get("BM_PageTurnToFrame", {}).get("turn_us")
    if w is not None and w.get("turn_ms") is not None and headless_ms:
        ratio = w["turn_ms"] / headless_ms
        print(f"page turn, window CPU vs headless      {w['turn_ms']:8.3f} ms vs {headless_ms:.3f} ms:"
              f" {ratio:.2f}x (goal <= 2) {'ok' if ratio <= 2 else 'OVER'}")


if __name__ == "__main__":
    main()
