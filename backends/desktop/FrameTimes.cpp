/*
 * Summarises the recorded samples on request: a percentile copies one field out of every sample
 * and sorts the copy, so the samples stay in recording order, and the report is text built from
 * such figures.
 */
#include "backends/desktop/FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Desktop {

double FrameTimes::Percentile(double FrameSample::*field, double percent) const {
    if (m_samples.empty()) return 0.0;
    std::vector<double> v;
    v.reserve(m_samples.size());
    for (const FrameSample& s : m_samples)
        v.push_back(s.*field);
    std::sort(v.begin(), v.end());
    const double p = std::clamp(percent, 0.0, 100.0);
    // Ranks count from 1: with 5 samples the median is ceil(2.5) = 3, index 2, and p99 is
    // ceil(4.95) = 5, the largest. Percent 0 gives rank 0, which is mapped to the smallest sample.
    const size_t rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(v.size())));
    return v[rank == 0 ? 0 : rank - 1];
}

std::string FrameTimes::Report() const {
    struct Row {
        const char* name;
        double FrameSample::*field;
    };
    const Row rows[] = {{"frame time", &FrameSample::frame},
                        {"game logic", &FrameSample::logic},
                        {"draw build", &FrameSample::build},
                        {"draw submit", &FrameSample::submit}};
    std::string out;
    char line[160];
    std::snprintf(line, sizeof line, "frames: %zu\n", m_samples.size());
    out += line;
    for (const Row& r : rows) {
        std::snprintf(line, sizeof line, "%-12s median %7.3f ms   p99 %7.3f ms\n", r.name,
                      1000.0 * Median(r.field), 1000.0 * Percentile(r.field, 99.0));
        out += line;
    }
    // What the logic-plus-drawing budget is measured against.
    std::vector<double> cpu;
    // Summed per frame before sorting, because the median of sums is generally not the sum of the
    // medians.
    for (const FrameSample& s : m_samples)
        cpu.push_back(s.logic + s.build + s.submit);
    std::sort(cpu.begin(), cpu.end());
    if (!cpu.empty()) {
        // Same pick as Median: 4 samples give index 1.
        std::snprintf(line, sizeof line, "%-12s median %7.3f ms\n", "logic+draw",
                      1000.0 * cpu[(cpu.size() - 1) / 2]);
        out += line;
    }
    return out;
}

} // namespace Desktop
