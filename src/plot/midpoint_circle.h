// The pixels of a circle by the midpoint rule, shared by the surface and the benchmark's floor so
// that both set the same pixels.
#pragma once

// Calls put(x, y) for the pixels of the circle of whole radius r around (cx, cy): eight symmetric
// pixels per step of an octant (where octants meet, a pixel may come twice).
template <class Put> void forEachCirclePixel(int cx, int cy, int r, Put &&put) {
    int px = r, py = 0, err = 1 - r;
    while (px >= py) {
        const int xs[8] = {px, py, -py, -px, -px, -py, py, px};
        const int ys[8] = {py, px, px, py, -py, -px, -px, -py};
        for (int k = 0; k < 8; ++k)
            put(cx + xs[k], cy + ys[k]);
        ++py;
        if (err < 0) {
            err += 2 * py + 1;
        } else {
            --px;
            err += 2 * (py - px) + 1;
        }
    }
}
