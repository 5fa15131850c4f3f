// SPDX-License-Identifier: MIT
// The statistics the whole-process comparisons report.
#pragma once

#include <algorithm>
#include <vector>

namespace bench {

// The middle value, or the mean of the two middle ones; values is not empty.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}
