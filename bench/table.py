#!/usr/bin/python3
"""Prints one line per command: the median time of the command, the median of its floor (the same
values, pixels, bytes and screen at the limit: arithmetic + drawing + file records + showing it
with bare Qt widgets), their ratio, the floor's parts, for reference the drawing and file part with
QPainter drawing every primitive and the ratio to a floor drawn so; then the program against the
numpy peer, whose lines are medians too."""
import json, re, sys

# One or more result files, separated by commas.
runs = [r for path in sys.argv[1].split(",") for r in json.load(open(path))["benchmarks"]]
median = {r["run_name"]: r["real_time"] for r in runs if r.get("aggregate_name") == "median"}
unit = {r["run_name"]: r["time_unit"] for r in runs if r.get("aggregate_name") == "median"}
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}

def ms(name):
    return median[name] * scale[unit[name]]

names = sorted(n[4:] for n in median if n.startswith("cmd/"))
# The live steps: timed against their limits (4 ms on 1920 x 1080, 8 ms on 3840 x 2160 at 200 %).
live = sorted(n for n in median if n.startswith("live/"))
width = max((len(n) for n in names + [n[5:] for n in live]), default=7)
columns = ("arithm.", "draw+file", "screen", "painter", "p.ratio")
print(f"{'command':<{width}}  {'time':>9}  {'floor':>9}  {'ratio':>5}" + "".join(f"  {c:>9}" for c in columns))
worst = (0.0, "")
for n in names:
    cmd, floor = ms("cmd/" + n), ms("floor/" + n)
    ratio = cmd / floor
    worst = max(worst, (ratio, n))
    part = {p: ms(p + n) if p + n in median else float("nan")
            for p in ("floor-arithmetic/", "floor-drawing/", "floor-screen/", "floor-painter/")}
    painted = cmd / (part["floor-arithmetic/"] + part["floor-painter/"] + part["floor-screen/"])
    values = [part["floor-arithmetic/"], part["floor-drawing/"], part["floor-screen/"], part["floor-painter/"],
              painted]
    print(f"{n:<{width}}  {cmd:9.3f}  {floor:9.3f}  {ratio:5.2f}" + "".join(f"  {v:9.3f}" for v in values))
print(f"(ms, medians; ratio = time / floor; p.ratio = time / (arithm. + painter + screen); "
      f"worst ratio {worst[0]:.2f}, {worst[1]})")

for n in live:
    limit = 8.0 if n.endswith("-4k") else 4.0
    print(f"{n[5:]:<{width}}  {ms(n):9.3f}  (limit {limit:.0f} ms{'' if ms(n) < limit else ', OVER'})")

# The zoom's rows: the text-heavy redraw at each screen against the one at 4K, and the resizes of
# a record at its bound of operations.
zoom = sorted(n for n in median if n.startswith("zoom/"))
if zoom:
    base = ms("zoom/redraw-graphs-4k") if "zoom/redraw-graphs-4k" in median else float("nan")
    zwidth = max(len(n) - 5 for n in zoom)
    print(f"{'zoom':<{zwidth}}  {'time':>9}  {'/ 4K':>5}")
    for n in zoom:
        print(f"{n[5:]:<{zwidth}}  {ms(n):9.3f}  {ms(n) / base:5.2f}")
    print("(ms, medians; / 4K = time / the text-heavy redraw at 4K)")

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
