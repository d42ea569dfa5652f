#!/usr/bin/env python3
"""Runs every benchmark of the reader and prints the report: each of our
figures beside its peer's from the same run, with the ratio, then the
start-up time to the first frame and the idle CPU share of the real window
(under Xvfb) and the peak memory of whole runs.

usage: bench-report.py BUILD_DIR   (scripts/bench-report.sh builds first)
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
SOUND_CFG = bytes([3, 0, 255, 255, 255, 255, 255, 255, 255, 255, 0x44, 0xAC, 0, 0])

# (what, ours, peer, unit of the figure). Time per operation: lower is better.
PAIRS = [
    ("FLI decoding, URHAJO1.FLI", "BM_OurDecoder/0", "BM_LibavcodecFlic/0"),
    ("FLI decoding, URHAJO2.FLI", "BM_OurDecoder/1", "BM_LibavcodecFlic/1"),
    ("PCX screen picture", "BM_ShowScreenPicture", "BM_LibavPcx"),
    ("data file into XMS vs read+XOR", "BM_XmsUpload", "BM_PlainReadAndXor"),
    ("search of the issue vs fold+compare", "BM_RunSearchXms", "BM_PlainFoldAndCompare"),
    ("window frame after a page turn", "BM_FramePageTurnChangedRows", "BM_FramePageTurnWholeScreen"),
    ("mixing 1 s, VK#14_01.MOD", "BM_MixOneSecond/0", "BM_RawLibraryMix/0"),
    ("mixing 1 s, VK#14_02.MOD", "BM_MixOneSecond/1", "BM_RawLibraryMix/1"),
    ("mixing 1 s, VK#14_03.S3M", "BM_MixOneSecond/2", "BM_RawLibraryMix/2"),
]


def run_benchmarks():
    out = os.path.join(tempfile.mkdtemp(prefix="vk14_bench_"), "bench.json")
    subprocess.run([os.path.join(BUILD, "vk14_bench"), "--benchmark_out=" + out,
                    "--benchmark_out_format=json", "--benchmark_min_time=0.2"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(out) as f:
        data = json.load(f)
    results = {}
    for b in data["benchmarks"]:
        if b.get("error_occurred"):
            continue
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
        results[b["name"]] = b["real_time"] * scale  # milliseconds
    return results


def demo_folder():
    d = tempfile.mkdtemp(prefix="vk14_report_")
    for name in os.listdir(BUILD):
        if name == "VK#14.DAT" or name.endswith((".MOD", ".S3M")):
            shutil.copy(os.path.join(BUILD, name), d)
    os.makedirs(os.path.join(d, "drive_c"))
    with open(os.path.join(d, "SOUND.CFG"), "wb") as f:
        f.write(SOUND_CFG)
    return d


SESSION = "\n".join([
    "wait 15000", "key Home", "wait 1000", "key PgDn", "key Down", "key Enter", "wait 200", "key PgDn",
    "key Backspace", "key F1", "key PgDn", "key Backspace", "key k", "text ada", "key Enter", "wait 500",
    "key Enter", "key Backspace", "key Backspace", "key Esc", "key i", ""])


def peak_memory_headless():
    """Peak resident memory (KB) of a whole headless session, opening
    animation and music included."""
    d = demo_folder()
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


def main():
    peak_headless = peak_memory_headless()
    w = bench_window.window_figures(BUILD, int(os.environ.get("BENCH_XVFB_DISPLAY", 150 + os.getpid() % 50)))
    results = run_benchmarks()
    print(f"{'benchmark':40} {'ours ms':>10} {'peer ms':>10} {'ours/peer':>10}")
    print("-" * 73)
    for what, ours, peer in PAIRS:
        a, b = results.get(ours), results.get(peer)
        if a is None or b is None:
            print(f"{what:40} {'-' if a is None else f'{a:.3f}':>10} {'-' if b is None else f'{b:.3f}':>10}"
                  f" {'n/a':>10}")
            continue
        print(f"{what:40} {ms(a):>10} {ms(b):>10} {a / b:10.2f}")
    others = sorted(set(results) - {n for _, o, p in PAIRS for n in (o, p)})
    if others:
        print("\nwithout a peer:")
        for name in others:
            print(f"  {name:38} {ms(results[name]):>10} ms")
    print()
    print(f"peak memory, whole headless session   {peak_headless / 1024:8.1f} MB")
    bench_window.print_figures(w)


if __name__ == "__main__":
    main()
