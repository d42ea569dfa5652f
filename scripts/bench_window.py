#!/usr/bin/env python3
"""The reader's real window under Xvfb (with openbox as the window manager
when it is installed): the time from the start to the first frame, the CPU
share while it waits on the main menu and on an article page, with music
and without, minimised, the audio thread's wake-ups, how soon a volume
change reaches the mix, the peak memory and the cost of a present.

Used by bench-report.py; alone:
    bench_window.py BUILD_DIR [DISPLAY_NUMBER]
prints the figures of the vk14 in BUILD_DIR (an older build works too; the
figures it cannot give are left out).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

SOUND_CFG = bytes([3, 0, 255, 255, 255, 255, 255, 255, 255, 255, 0x44, 0xAC, 0, 0])
RATE = 44100
LINK = (50, 348)  # "Súgó" on the main menu: a four-page article


def demo_folder(build):
    d = tempfile.mkdtemp(prefix="vk14_window_")
    for name in os.listdir(build):
        if name == "VK#14.DAT" or name.endswith((".MOD", ".S3M")):
            shutil.copy(os.path.join(build, name), d)
    os.makedirs(os.path.join(d, "drive_c"))
    with open(os.path.join(d, "SOUND.CFG"), "wb") as f:
        f.write(SOUND_CFG)
    return d


def threads(pid):
    """{thread name: (cpu ns, voluntary switches)} summed per name."""
    out = {}
    base = f"/proc/{pid}/task"
    for tid in os.listdir(base):
        try:
            with open(f"{base}/{tid}/comm") as f:
                name = f.read().strip()
            with open(f"{base}/{tid}/schedstat") as f:
                cpu = int(f.read().split()[0])
            with open(f"{base}/{tid}/status") as f:
                wakes = next(int(l.split()[1]) for l in f if l.startswith("voluntary_ctxt_switches"))
        except (OSError, StopIteration):
            continue
        c, w = out.get(name, (0, 0))
        out[name] = (c + cpu, w + wakes)
    return out


def measure(pid, seconds):
    """CPU share of a core (all threads) and per-thread wake-ups a second."""
    a, t0 = threads(pid), time.monotonic()
    time.sleep(seconds)
    b, t1 = threads(pid), time.monotonic()
    span = t1 - t0
    total = sum(b[n][0] - a.get(n, (0, 0))[0] for n in b) / 1e9 / span
    wakes = {n: (b[n][1] - a.get(n, (0, 0))[1]) / span for n in b}
    return total, wakes


def peak_rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


class Session:
    def __init__(self, build, display, args, env_extra):
        self.display = display
        self.env = dict(os.environ, DISPLAY=display, **env_extra)
        self.dir = demo_folder(build)
        self.err_path = os.path.join(self.dir, "stderr.txt")
        self.start = time.monotonic()
        # At 1x (the clicks are in screen pixels), with the user's state in
        # the session's own folder.
        self.env["XDG_DATA_HOME"] = os.path.join(self.dir, "data")
        self.proc = subprocess.Popen([os.path.join(build, "vk14"), "--scale", "1", "--drive-c", "drive_c",
                                      "NOANIM"] + args,
                                     cwd=self.dir, env=self.env, stdout=subprocess.DEVNULL,
                                     stderr=open(self.err_path, "w"))
        self.wid = None
        for _ in range(200):
            r = self.x("search", "--name", "VORNIKAL #14")
            if r.stdout.split():
                self.wid = r.stdout.split()[0]
                break
            time.sleep(0.02)

    def x(self, *args):
        try:
            return subprocess.run(["xdotool"] + list(args), env=self.env, capture_output=True, text=True,
                                  timeout=20)
        except subprocess.TimeoutExpired as e:
            return subprocess.CompletedProcess(e.cmd, 1, "", "")

    def to_menu(self):
        """Past the logo, to the main menu, and settled."""
        time.sleep(2)
        self.key("space")
        time.sleep(4)

    def to_page(self):
        """From the main menu to the help article, and settled."""
        self.click(*LINK)
        time.sleep(3)

    def key(self, *keys):
        self.x("key", "--window", self.wid or "0", *keys)

    def click(self, x, y):
        self.x("mousemove", "--window", self.wid or "0", str(x), str(y))
        time.sleep(0.3)
        self.x("click", "--window", self.wid or "0", "1")

    def first_frame_s(self):
        """From the verbose line, else the first non-black picture of the window."""
        for _ in range(500):
            with open(self.err_path) as f:
                for line in f:
                    if line.startswith("vk14: first frame at "):
                        return float(line.split()[4]) - self.start
            if self.wid is not None:
                try:
                    r = subprocess.run(["import", "-window", self.wid, "-format", "%[fx:maxima]", "info:"],
                                       env=self.env, capture_output=True, text=True, timeout=5)
                    if float(r.stdout.strip() or 0) > 0:
                        return time.monotonic() - self.start
                except (ValueError, subprocess.TimeoutExpired):
                    pass
            time.sleep(0.01)
        return None

    def end(self):
        self.key("Escape")
        time.sleep(0.5)
        self.key("i")
        try:
            self.proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        with open(self.err_path) as f:
            self.stderr = f.read()
        shutil.rmtree(self.dir, ignore_errors=True)


def sound_onset(path, after_frames):
    """First frame index at or after `after_frames` that is not silent, or None."""
    with open(path, "rb") as f:
        f.seek(4 * after_frames)
        data = f.read()
    for i in range(len(data) // 4):
        if data[4 * i:4 * i + 4] != b"\0\0\0\0":
            return after_frames + i
    return None


def process_cpu_ns(pid):
    return sum(c for c, _ in threads(pid).values())


def page_turn_cost(s, turns=40, gap=0.25):
    """CPU of the whole reader per page turn on an article (PgDn, PgUp in
    turn), less what it costs waiting the same time: milliseconds a turn."""
    pid = s.proc.pid
    a, t0 = process_cpu_ns(pid), time.monotonic()
    time.sleep(turns * gap)
    b, t1 = process_cpu_ns(pid), time.monotonic()
    idle_rate = (b - a) / (t1 - t0)
    c, t2 = process_cpu_ns(pid), time.monotonic()
    for i in range(turns):
        s.key("Next" if i % 2 == 0 else "Prior")
        time.sleep(gap)
    d, t3 = process_cpu_ns(pid), time.monotonic()
    return (d - c - idle_rate * (t3 - t2)) / turns / 1e6, turns


def window_figures(build, display_number):
    """A dict of figures; None when Xvfb or xdotool is missing."""
    usage = subprocess.run([os.path.join(build, "vk14"), "--help"], capture_output=True, text=True).stdout
    verbose = ["--verbose"] if "--verbose" in usage else []  # an older build has no such option
    if not (shutil.which("Xvfb") and shutil.which("xdotool") and shutil.which("import")):
        return None
    display = f":{display_number}"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wm = None
    fig = {}
    try:
        env = dict(os.environ, DISPLAY=display)
        for _ in range(50):
            if subprocess.run(["xdotool", "getmouselocation"], env=env, capture_output=True).returncode == 0:
                break
            time.sleep(0.1)
        if shutil.which("openbox"):
            wm = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(0.5)

        # With music. SDL's disk driver stands in for a sound card: it takes
        # each buffer at the pace of a card. Written to /dev/null it costs
        # what a card's driver costs; written to a growing file it also
        # pays the file system for every buffer, which no sound card does,
        # so the idle figures come from the first and the file, whose length
        # is the mixer's "now", only times the volume step.
        s = Session(build, display, verbose, {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": "/dev/null"})
        fig["first_frame_s"] = s.first_frame_s()
        s.to_menu()
        fig["menu_music"], _ = measure(s.proc.pid, 10)
        s.to_page()
        fig["page_music"], wakes = measure(s.proc.pid, 20)
        fig["audio_wakes"] = max((w for n, w in wakes.items() if n.startswith("SDLAudio")), default=None)
        fig["main_wakes"] = wakes.get("vk14")
        s.end()
        for line in s.stderr.splitlines():
            if "frames a buffer" in line:
                fig["audio_buffer"] = line[len("vk14: "):]
            if line.startswith("vk14: renderer "):
                fig["renderer"] = line[len("vk14: "):]

        wav = tempfile.mktemp(prefix="vk14_mix_", suffix=".raw")
        s = Session(build, display, verbose, {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": wav})
        s.to_menu()
        s.to_page()
        fig["page_music_file"], _ = measure(s.proc.pid, 20)
        # The volume to 0 (64 presses of '-'), a second of silence, then one
        # '+': how much sound past the mixer's "now" at that key is still
        # silent, i.e. how soon one volume step reaches the mix.
        s.x("key", "--window", s.wid or "0", "--delay", "2", *(["minus"] * 64))
        time.sleep(1.5)
        frames_at_key = os.path.getsize(wav) // 4 if os.path.exists(wav) else 0
        s.key("plus")
        time.sleep(1)
        onset = sound_onset(wav, frames_at_key) if os.path.exists(wav) else None
        fig["volume_to_mix_ms"] = None if onset is None else (onset - frames_at_key) * 1000 / RATE
        fig["peak_music_kb"] = peak_rss_kb(s.proc.pid)
        s.end()
        if os.path.exists(wav):
            os.remove(wav)

        # Without music: idle, page turns, minimised.
        s = Session(build, display, verbose + ["NOSOUND"], {})
        s.to_menu()
        fig["menu_quiet"], _ = measure(s.proc.pid, 10)
        s.to_page()
        fig["page_quiet"], _ = measure(s.proc.pid, 10)
        fig["turn_ms"], fig["turn_presents"] = page_turn_cost(s)
        if wm is not None and s.wid is not None:
            s.x("windowminimize", "--sync", s.wid)
            time.sleep(1)
            fig["minimised"], _ = measure(s.proc.pid, 10)
            s.x("windowactivate", "--sync", s.wid)
            time.sleep(1)
        fig["peak_quiet_kb"] = peak_rss_kb(s.proc.pid)
        s.end()
        for line in s.stderr.splitlines():
            if line.startswith("vk14: presents: "):
                fig["presents"] = line[len("vk14: "):]
        return fig
    finally:
        if wm is not None:
            wm.kill()
        xvfb.kill()


def print_figures(fig):
    if fig is None:
        print("window figures: Xvfb, xdotool or ImageMagick missing")
        return

    def pct(key):
        v = fig.get(key)
        return "     n/a" if v is None else f"{100 * v:8.3f}"

    first = fig.get("first_frame_s")
    print(f"start-up to first frame (Xvfb)        {first if first is not None else float('nan'):8.3f} s")
    print(f"idle CPU, main menu, music            {pct('menu_music')} % of a core")
    print(f"idle CPU, article page, music (20 s)  {pct('page_music')} % of a core")
    print(f"  the same, the sound into a file       {pct('page_music_file')} % of a core")
    print(f"idle CPU, main menu, NOSOUND          {pct('menu_quiet')} % of a core")
    print(f"idle CPU, article page, NOSOUND       {pct('page_quiet')} % of a core")
    print(f"idle CPU, minimised (openbox)         {pct('minimised')} % of a core")
    for key, what in (("main_wakes", "main thread"), ("audio_wakes", "audio thread")):
        if fig.get(key) is not None:
            print(f"wake-ups on the page, {what:15} {fig[key]:8.1f} a second")
    if fig.get("volume_to_mix_ms") is not None:
        print(f"one volume step, key to the mix         {fig['volume_to_mix_ms']:6.1f} ms (a device adds its queue)")
    print(f"peak memory, window run with music    {fig.get('peak_music_kb', 0) / 1024:8.1f} MB")
    print(f"peak memory, window run, NOSOUND      {fig.get('peak_quiet_kb', 0) / 1024:8.1f} MB")
    if fig.get("turn_ms") is not None:
        print(f"page turn in the window (CPU a turn)  {fig['turn_ms']:8.3f} ms ({fig['turn_presents']} turns)")
    for key in ("renderer", "audio_buffer", "presents"):
        if key in fig:
            print(f"  {fig[key]}")


if __name__ == "__main__":
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/release")
    number = int(sys.argv[2]) if len(sys.argv) > 2 else 150 + os.getpid() % 50
    print_figures(window_figures(build, number))
