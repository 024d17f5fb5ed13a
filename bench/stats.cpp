/*
 * Picks one of the given samples by rank, working on its own copy so the caller's order stays
 * untouched.
 */
#include "bench/stats.h"

#include <algorithm>
#include <cmath>

namespace bench {

double quantile(std::vector<double> samples, double q) {
    if (samples.empty()) return 0;
    // Ten samples at q 0.5 give rank 5, index 4; q 0 is raised to rank 1.
    const double rank = std::ceil(std::clamp(q, 0.0, 1.0) * double(samples.size()));
    const size_t k = size_t(std::max(rank, 1.0)) - 1;
    std::nth_element(samples.begin(), samples.begin() + long(k), samples.end());
    return samples[k];
}

}  // namespace bench
