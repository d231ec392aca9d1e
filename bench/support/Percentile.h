#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace pellwick::bench {

/// The sample at fraction `p` (0 to 1) of the sorted samples, the nearest rank; 0 for none.
inline double percentile(std::vector<double> samples, double p) {
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[std::min(at, samples.size() - 1)];
}

} // namespace pellwick::bench
