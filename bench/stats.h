#pragma once
// Order statistics of timing samples.
#include <vector>

namespace bench {

// The q-quantile (0..1) by nearest rank; 0 for no samples.
double quantile(std::vector<double> samples, double q);
inline double median(const std::vector<double>& samples) { return quantile(samples, 0.5); }

}  // namespace bench
