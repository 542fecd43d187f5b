#!/usr/bin/env python3
"""The host on a large drawing, seen from outside: start to complete picture, idle processor time, memory.

    bench/host_start.py build/bin/quor DRAWING.dxf [--idle=10] [--shot=PICTURE.png]

Starts `quor DRAWING` on the display of $DISPLAY with settings of its own (a fresh HOME and XDG_CONFIG_HOME),
and samples the processor time of the process (user and system, /proc/PID/stat) every 10 ms. The picture is
complete when the process has used no processor time for a second after the window came up: the start-to-
picture figure is the time from the start to the last tick before that quiet second. Then the processor time
of the idle host is taken over --idle seconds, with its peak resident memory (VmHWM); with --shot a picture of
the screen is taken at the end (ImageMagick's `import`), to see that the drawing was complete. The host is then
asked to end (SIGTERM) and waited for.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TICK = os.sysconf("SC_CLK_TCK")
QUIET = 1.0  # seconds without processor time that mean the picture is complete
POLL = 0.01


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK  # utime and stime


def peak_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("host")
    parser.add_argument("drawing")
    parser.add_argument("--idle", type=float, default=10.0, help="seconds of idle host measured")
    parser.add_argument("--shot", help="a PNG of the screen once the idle time is taken")
    parser.add_argument("--limit", type=float, default=120.0, help="seconds allowed to reach the picture")
    args = parser.parse_args()
    if "DISPLAY" not in os.environ:
        sys.exit("host_start: no DISPLAY")

    home = tempfile.mkdtemp(prefix="quor-host-start-")
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"))
    os.makedirs(env["XDG_CONFIG_HOME"])
    start = time.monotonic()
    host = subprocess.Popen([args.host, args.drawing], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        last_cpu, last_change = 0.0, start
        while True:
            time.sleep(POLL)
            if host.poll() is not None:
                sys.exit(f"host_start: the host ended ({host.returncode}): {host.stderr.read().decode()}")
            now = time.monotonic()
            cpu = cpu_seconds(host.pid)
            if cpu != last_cpu:
                last_cpu, last_change = cpu, now
            elif now - last_change >= QUIET and cpu > 0.0:
                break
            if now - start > args.limit:
                sys.exit("host_start: no quiet second within the limit")
        picture = last_change - start

        idle_from = cpu_seconds(host.pid)
        time.sleep(args.idle)
        idle = cpu_seconds(host.pid) - idle_from
        peak = peak_mb(host.pid)
        if args.shot:
            subprocess.run(["import", "-window", "root", args.shot], check=False)
        print(f"start to picture: {picture:.2f} s (processor time {last_cpu:.2f} s)")
        print(f"idle host: {idle:.3f} s of processor time in {args.idle:.0f} s")
        print(f"peak memory: {peak:.0f} MB")
    finally:
        if host.poll() is None:
            host.send_signal(signal.SIGTERM)
            try:
                host.wait(timeout=30)
            except subprocess.TimeoutExpired:
                host.kill()
                host.wait()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main()
