// A route centre line integrated from its curvature, for checking the walk
// against geometry it did not compute: an entry clothoid from KA-1, the arc,
// an exit clothoid; positions at arc length s from KA-1 by Simpson's rule on
// the heading (A1 = A2 = 0 is a simple curve from BC).
#pragma once

#include <algorithm>
#include <cmath>
#include <utility>

namespace centre_line {

struct Integrated {
  double x0, y0, heading0, side, a1, a2, r, l1, lc, l2;
  double Curvature(double s) const {
    if (s < l1) return side * s / (a1 * a1);
    if (s < l1 + lc) return side / r;
    const double rest = l1 + lc + l2 - s;
    return side * rest / (a2 * a2);
  }
  // Heading (radians) by integrating the curvature exactly piecewise.
  double Heading(double s) const {
    double h = heading0;
    const double e1 = std::min(s, l1);
    if (l1 > 0) h += side * e1 * e1 / (2 * a1 * a1);
    if (s > l1) h += side * (std::min(s, l1 + lc) - l1) / r;
    if (s > l1 + lc && l2 > 0) {
      const double u = std::min(s, l1 + lc + l2) - l1 - lc;
      h += side * (u * l2 - u * u / 2) / (a2 * a2);
    }
    return h;
  }
  std::pair<double, double> At(double s) const {
    const int n = 4000;
    const double h = s / n;
    double x = 0, y = 0;
    for (int i = 0; i <= n; ++i) {
      const double w = (i == 0 || i == n) ? 1 : (i % 2 ? 4 : 2);
      x += w * std::cos(Heading(i * h));
      y += w * std::sin(Heading(i * h));
    }
    return {x0 + x * h / 3, y0 + y * h / 3};
  }
};

}  // namespace centre_line
