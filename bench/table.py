#!/usr/bin/python3
"""Prints one line per command: median time, median of its bare arithmetic and their ratio;
then the program against the numpy peer."""
import json, re, sys

# One or more result files, separated by commas.
runs = [r for path in sys.argv[1].split(",") for r in json.load(open(path))["benchmarks"]]
median = {r["run_name"]: r["real_time"] for r in runs if r.get("aggregate_name") == "median"}
unit = {r["run_name"]: r["time_unit"] for r in runs if r.get("aggregate_name") == "median"}
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}

def ms(name):
    return median[name] * scale[unit[name]]

names = sorted(n[4:] for n in median if n.startswith("cmd/"))
width = max(len(n) for n in names)
worst = 0.0
for n in names:
    cmd, bare = ms("cmd/" + n), ms("bare/" + n)
    ratio = cmd / bare if bare > 0 else float("inf")
    worst = max(worst, ratio)
    print(f"{n:<{width}}  {cmd:9.3f} ms  bare {bare:9.4f} ms  ratio {ratio:.2f}")
print(f"worst ratio {worst:.2f}")

peer = sys.argv[2] if len(sys.argv) > 2 else ""
pairs = {"planck-frequency": "planck-frequency", "plan-run": "plan-uniform-planck"}
for line in peer.splitlines():
    m = re.match(r"numpy (\S+) .*: ([0-9.]+) ms", line)
    if not m or m.group(1) not in pairs:
        if line.strip():
            print("peer: " + line)
        continue
    peer_ms = float(m.group(2))
    for program in (pairs[m.group(1)], "redraw-" + pairs[m.group(1)]):
        if "cmd/" + program in median:
            mine = ms("cmd/" + program)
            print(f"{program} vs numpy {m.group(1)}: {mine:.3f} ms / {peer_ms:.3f} ms  ratio {mine / peer_ms:.2f}")
