# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

"""The phases of phase-timeline.sh's starts: phase-timeline.py PERF_DATA EVENTS STARTS.

EVENTS is `perf script -F pid,tid,time,event` of PERF_DATA; STARTS has one line per start,
"LABEL PID PAINTED_MS" (the probe's exec-to-screen time). Prints, per label, the median and
range of each phase in ms."""

import collections
import re
import statistics
import subprocess
import sys

perf_data, events_file, starts_file = sys.argv[1:4]

starts = []
for line in open(starts_file):
    label, pid, painted = line.split()
    starts.append((label, int(pid), float(painted)))
wanted = {pid for _, pid, _ in starts}

# The main thread's events, by process: (name, time in s).
events = collections.defaultdict(list)
for line in open(events_file):
    m = re.match(r"\s*(\d+)/(\d+)\s+(\d+\.\d+):\s+(\S+?):?\s", line + " ")
    if not m or m.group(1) != m.group(2) or int(m.group(1)) not in wanted:
        continue
    name = m.group(4).split(":")[-1].replace("__return", "")
    events[int(m.group(1))].append((name, float(m.group(3))))


def main_thread_waits(pid, begin, end):
    """Sleep and wait-for-processor time of the main thread between begin and end (s)."""
    out = subprocess.run(["perf", "sched", "timehist", "-i", perf_data, "-p", str(pid)],
                         capture_output=True, text=True).stdout
    sleep = delay = 0.0
    for line in out.splitlines()[3:]:
        m = re.match(r"\s*(\d+\.\d+)\s+\[\d+\]\s+(.*?)\s+(\d+\.\d+)\s+(\d+\.\d+)\s+(\d+\.\d+)\s*$",
                     line)
        if not m or f"[{pid}]" not in m.group(2):
            continue
        # A line ends a stretch on the processor; its wait and delay came before that stretch.
        switched_in = float(m.group(1)) - float(m.group(5)) / 1000
        if begin <= switched_in <= end:
            sleep += float(m.group(3))
            delay += float(m.group(4))
    return sleep, delay


phases = collections.defaultdict(lambda: collections.defaultdict(list))
for label, pid, painted in starts:
    evs = events.get(pid, [])
    times = {}
    for name, t in evs:
        if name in ("sched_process_exec", "qapp", "qapp_ret"):
            times.setdefault(name, t)
        if name == "shown":
            times["shown"] = t
    if len(times) < 4 or painted < 0:
        continue
    exec_time = times["sched_process_exec"]
    ms = {k: (t - exec_time) * 1000 for k, t in times.items()}
    p = phases[label]
    p["exec -> QApplication"].append(ms["qapp"])
    p["QApplication"].append(ms["qapp_ret"] - ms["qapp"])
    p["QApplication -> shown"].append(ms["shown"] - ms["qapp_ret"])
    p["shown -> on the screen"].append(painted - ms["shown"])
    p["exec -> on the screen"].append(painted)
    sleep, delay = main_thread_waits(pid, times["qapp"], times["qapp_ret"])
    p["asleep in QApplication"].append(sleep)
    p["waiting for a processor in QApplication"].append(delay)

for label, p in phases.items():
    print(f"{label} ({len(p['QApplication'])} starts), median (min-max) ms:")
    for phase, values in p.items():
        print(f"  {phase:42} {statistics.median(values):6.1f} ({min(values):.1f}-{max(values):.1f})")
