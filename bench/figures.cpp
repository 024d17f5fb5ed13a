/*
 * Judges a measured value against its bound and formats the verdict line; a figure that could not
 * be measured counts as a miss in both.
 */
#include "bench/figures.h"

#include <cstdio>

namespace bench {

bool meets(const Figure& f) { return f.measured && (f.atMost ? f.value <= f.target : f.value >= f.target); }

std::string line(const Figure& f) {
    char text[512];
    if (!f.measured) {
        std::snprintf(text, sizeof text, "%s: not measured (target %s %g) MISS", f.name.c_str(), f.atMost ? "<=" : ">=",
                      f.target);
    } else {
        const std::string detail = f.detail.empty() ? "" : " [" + f.detail + "]";
        std::snprintf(text, sizeof text, "%s: %.3g%s%s (target %s %g) %s", f.name.c_str(), f.value, f.measure.c_str(),
                      detail.c_str(), f.atMost ? "<=" : ">=", f.target, meets(f) ? "PASS" : "MISS");
    }
    // A longer line is cut at 511 characters, since snprintf stops at the buffer's size.
    return text;
}

}  // namespace bench
