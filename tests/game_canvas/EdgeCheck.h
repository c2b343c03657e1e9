// EdgeCheck: whether a picture read back from the window has a black band
// along one of its edges.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace canvastest {

// A pixel this dark in every channel counts as black.
constexpr int kBlack = 6;
// An edge line is a black band when at least this share of it is black.
constexpr double kBandShare = 0.9;

// Share of black pixels on one line of an RGBA picture w pixels wide, from
// (x, y) in steps of (dx, dy), n pixels.
inline double blackShare(const std::vector<std::uint8_t>& rgba, int w, int x, int y, int dx, int dy, int n) {
    int black = 0;
    for (int i = 0; i < n; ++i, x += dx, y += dy) {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
        black += p[0] <= kBlack && p[1] <= kBlack && p[2] <= kBlack;
    }
    return static_cast<double>(black) / n;
}

struct Edge {
    const char* name;
    double blackShare;
};

// The outermost column on each side and row at top and bottom.
inline std::vector<Edge> edges(const std::vector<std::uint8_t>& rgba, int w, int h) {
    return {
        {"left column", blackShare(rgba, w, 0, 0, 0, 1, h)},
        {"right column", blackShare(rgba, w, w - 1, 0, 0, 1, h)},
        {"top row", blackShare(rgba, w, 0, 0, 1, 0, w)},
        {"bottom row", blackShare(rgba, w, 0, h - 1, 1, 0, w)},
    };
}

}  // namespace canvastest
