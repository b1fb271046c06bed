#pragma once
// Per-frame timings of the window's loop, for `--stats`: the frame interval, the game logic
// (the frame minus drawing), building the draw lists and issuing the GL calls, in seconds.
#include <cstddef>
#include <string>
#include <vector>

namespace Desktop {

struct FrameSample {
    double frame = 0, logic = 0, build = 0, submit = 0;
};

class FrameTimes {
public:
    void Add(const FrameSample& s) { m_samples.push_back(s); }
    size_t count() const { return m_samples.size(); }
    const std::vector<FrameSample>& samples() const { return m_samples; }

    // Nearest-rank percentile (0..100) of one field; 0 without samples.
    double Percentile(double FrameSample::*field, double percent) const;
    double Median(double FrameSample::*field) const { return Percentile(field, 50.0); }

    // A few lines: median and 99th percentile of each figure, in milliseconds.
    std::string Report() const;

private:
    std::vector<FrameSample> m_samples;
};

} // namespace Desktop
