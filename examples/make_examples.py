#!/usr/bin/env python3
"""Writes the two example data files of this folder.

Vornik_graf1.dat: Planck's law (true exponential, the program's constants) for 5700 K at the
frequencies 5E13, 10E13, ..., 200E13 Hz, as spectral exitance in W/(m^2*Hz).
Vornik_plan1.dat: for the Box D-optimal plan (24 runs) at the start-up zero levels and 10 %
intervals, the percent error of the integrated Planck-like curve against sigma*T^4, with -1 in
the denominator, iMax = 5000 and Mv = 100 (the window's start-up values).

Numbers are written as whole numbers or with an exponent (1352E-3), never with a comma or a
decimal point, so that every locale reads them alike.
"""
import math
import os

H = 6.6262e-34
KB = 1.3807e-23
C = 1e8 * 3
PI = 3.141592654
SIGMA = 5.67e-8


def planck(v, t):
    return 2 * PI * H * v * v * v / C / C / math.expm1(H * v / KB / t)


def exponent_text(value, digits):
    """value as an integer mantissa of `digits` digits times a power of ten: 1102E-10."""
    if value == 0:
        return "0"
    e = math.floor(math.log10(abs(value))) - (digits - 1)
    m = round(value / 10.0**e)
    if abs(m) >= 10**digits:  # rounding carried into one more digit
        m = round(m / 10)
        e += 1
    while m % 10 == 0 and e < 0:
        m //= 10
        e += 1
    return f"{m}E{e}" if e else str(m)


def plan_runs():
    """The coded levels of the Box D-optimal plan: the 2^4 factorial (x1 slowest, every factor
    starting at +1), then the star runs +1/-1 for x1..x4 (the star arm is 1)."""
    runs = []
    for n in range(16):
        runs.append([1 - 2 * ((n >> (3 - i)) & 1) for i in range(4)])
    for i in range(4):
        for s in (1, -1):
            runs.append([s if j == i else 0 for j in range(4)])
    return runs


def criterion(k1, k2, k3, k4, i_max=5000, mv=100e12):
    v_max = mv * 20
    sigma_t4 = SIGMA * k4 * k4 * k4 * k4
    e_sum, v_prev = 0.0, 0.0
    for p in range(1, i_max + 1):
        v = p * v_max / i_max
        x = k3 * v / k4
        r = v**k2 * k1 / (2.718**x - 1)
        e_sum = (v - v_prev) * r + e_sum
        v_prev = v
    return abs(e_sum - sigma_t4) * 100 / sigma_t4


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    t, n = 5700, 40
    lines = [f"{t} {n} 1"]
    for p in range(1, n + 1):
        v = p * 5e13
        lines.append(f"{p} {p * 5}E13 {exponent_text(planck(v, t), 4)}")
    with open(os.path.join(here, "Vornik_graf1.dat"), "w") as f:
        f.write("\n".join(lines) + "\n")

    zero = [4.626e-50, 3, 4.8e-11, 5700]
    interval = [10 * z / 100 for z in zero]
    lines = []
    for u, codes in enumerate(plan_runs(), start=1):
        k = [codes[i] * interval[i] + zero[i] for i in range(4)]
        lines.append(f"{u} {exponent_text(criterion(*k), 4)}")
    with open(os.path.join(here, "Vornik_plan1.dat"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
