#!/usr/bin/python3
"""The numpy peer (../shared/bench/peer_numpy.py) timed by the median of its runs, as the program's
rows are, instead of its best. Its functions and its matplotlib figure are taken from that file as
they stand; only its prints, which time by the best, are left out."""
import ast, statistics, sys, time

source = sys.argv[1]
tree = ast.parse(open(source).read(), source)

def without_prints(statements):
    return [s for s in statements
            if not (isinstance(s, ast.Expr) and isinstance(s.value, ast.Call)
                    and getattr(s.value.func, "id", "") == "print")]

peer = {}
picture = []
for node in tree.body:
    if isinstance(node, ast.Try):
        picture = without_prints(node.body)
    elif not (isinstance(node, ast.Expr)):
        exec(compile(ast.Module([node], []), source, "exec"), peer)

def median(f, n):
    runs = []
    for _ in range(n):
        t = time.perf_counter()
        f()
        runs.append((time.perf_counter() - t) * 1e3)
    return statistics.median(runs)

print("numpy planck-frequency iMax=10001: %.3f ms" % median(peer["planck"], 51))
print("numpy plan-run 32 integrals iMax=10001: %.3f ms" % median(peer["plan"], 21))
try:
    exec(compile(ast.Module(picture, []), source, "exec"), peer)
    print("matplotlib redraw of the 10001-point curve: %.3f ms" % median(peer["draw"], 21))
except (ImportError, KeyError):
    print("matplotlib not installed")
