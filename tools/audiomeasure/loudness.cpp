/*
 * Turns a capture into loudness figures. Each channel goes through two filters in series, the
 * squares of both are added per sample, and running sums give the mean power of overlapping
 * windows, which is turned into decibels last. The windowed measures share that path; the gated
 * one works on the block powers themselves, because means must be taken of power and not of
 * decibels.
 */
#include "loudness.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace audiomeasure {

namespace {

// A second-order filter that keeps its last two inputs and outputs, so one instance serves one
// channel and takes its samples in order.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Process(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older values move first; storing x before x2 takes x1 would lose the previous input.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two K-weighting stages, designed for this sample rate from their
// analogue prototypes.
Biquad Shelf() {
    const double gainDb = 3.999843853973347, q = 0.7071752369554196, fc = 1681.974450955533;
    const double a = std::pow(10.0, gainDb / 40.0), w = 2 * std::numbers::pi * fc / kRate;
    const double alpha = std::sin(w) / (2 * q), c = std::cos(w), s = 2 * std::sqrt(a) * alpha;
    const double a0 = (a + 1) - (a - 1) * c + s;
    return {a * ((a + 1) + (a - 1) * c + s) / a0, -2 * a * ((a - 1) + (a + 1) * c) / a0,
            a * ((a + 1) + (a - 1) * c - s) / a0, 2 * ((a - 1) - (a + 1) * c) / a0,
            ((a + 1) - (a - 1) * c - s) / a0};
}

Biquad LowCut() {
    const double q = 0.5003270373238773, fc = 38.13547087602444;
    const double w = 2 * std::numbers::pi * fc / kRate, alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w), a0 = 1 + alpha;
    return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

// K-weighted squares of both channels, summed per sample.
std::vector<double> WeightedPower(const Capture& c) {
    std::vector<double> p(c.left.size());
    // Each channel has its own pair, since shared state would mix left into right.
    Biquad shelfL = Shelf(), cutL = LowCut(), shelfR = Shelf(), cutR = LowCut();
    for (size_t i = 0; i < p.size(); ++i) {
        const double l = cutL.Process(shelfL.Process(c.left[i]));
        const double r = cutR.Process(shelfR.Process(c.right[i]));
        p[i] = l * l + r * r;
    }
    return p;
}

// The floor keeps digital silence finite: zero power gives -120.691, not minus infinity.
double Lufs(double meanPower) { return -0.691 + 10.0 * std::log10(std::max(meanPower, 1e-12)); }

// Mean power of windows, by a running sum.  A capture shorter than one
// window is measured as one window padded with silence.
std::vector<double> WindowPower(const std::vector<double>& p, size_t window, size_t hop) {
    // prefix[i] is the sum of the first i powers, so a window costs one subtraction whatever its
    // length.
    std::vector<double> prefix(p.size() + 1, 0.0);
    for (size_t i = 0; i < p.size(); ++i) prefix[i + 1] = prefix[i] + p[i];
    std::vector<double> out;
    if (p.size() <= window) {
        // Dividing by the full window, not by the samples present, is the padding: a half-filled
        // window reads about 3 dB lower.
        out.push_back(prefix.back() / double(window));
        return out;
    }
    // Only whole windows count: 10 samples with window 4 and hop 3 give starts 0, 3 and 6.
    for (size_t a = 0; a + window <= p.size(); a += hop)
        out.push_back((prefix[a + window] - prefix[a]) / double(window));
    return out;
}

}  // namespace

std::vector<double> WindowLoudness(const Capture& c, double windowSeconds, double hopSeconds) {
    // A hop that rounds down to 0 samples would never advance the window loop, hence at least 1.
    std::vector<double> l = WindowPower(WeightedPower(c), size_t(windowSeconds * kRate),
                                        std::max<size_t>(1, size_t(hopSeconds * kRate)));
    for (double& x : l) x = Lufs(x);
    return l;
}

double MomentaryMax(const Capture& c) {
    const std::vector<double> l = WindowLoudness(c, 0.4, 0.01);
    // WindowPower returns at least one value even for an empty capture, so there is a maximum to
    // read.
    return *std::max_element(l.begin(), l.end());
}

std::vector<double> ShortTerm(const Capture& c) { return WindowLoudness(c, 3.0, 0.1); }

double Integrated(const Capture& c) {
    const std::vector<double> blocks = WindowPower(WeightedPower(c), size_t(0.4 * kRate),
                                                   size_t(0.1 * kRate));
    auto gatedMean = [&](double gateLufs) {
        double sum = 0;
        int n = 0;
        for (double b : blocks)
            if (Lufs(b) > gateLufs) sum += b, ++n;
        return n ? sum / n : 0.0;
    };
    const double ungated = gatedMean(-70.0);
    // The second pass goes over all blocks again with a gate set by the first: a first mean of -20
    // LUFS leaves out blocks at -30 or below.
    return Lufs(gatedMean(Lufs(ungated) - 10.0));
}

}  // namespace audiomeasure
