#include "Loudness.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace audiomeasure {

namespace {

struct Biquad {
    BiquadCoefficients k;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Process(double x) {
        const double y = k.b0 * x + k.b1 * x1 + k.b2 * x2 - k.a1 * y1 - k.a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// K-weighted squares of both channels, summed per sample.
std::vector<double> WeightedPower(const Capture& c) {
    std::vector<double> p(c.left.size());
    const std::array<BiquadCoefficients, 2> k = KWeighting(Rate);
    Biquad shelfL{k[0]}, cutL{k[1]}, shelfR{k[0]}, cutR{k[1]};
    for (size_t i = 0; i < p.size(); ++i) {
        const double l = cutL.Process(shelfL.Process(c.left[i]));
        const double r = cutR.Process(shelfR.Process(c.right[i]));
        p[i] = l * l + r * r;
    }
    return p;
}

double Lufs(double meanPower) { return -0.691 + 10.0 * std::log10(std::max(meanPower, 1e-12)); }

// Mean power of windows, by a running sum.  A capture shorter than one
// window is measured as one window padded with silence.
std::vector<double> WindowPower(const std::vector<double>& p, size_t window, size_t hop) {
    std::vector<double> prefix(p.size() + 1, 0.0);
    for (size_t i = 0; i < p.size(); ++i) prefix[i + 1] = prefix[i] + p[i];
    std::vector<double> out;
    if (p.size() <= window) {
        out.push_back(prefix.back() / double(window));
        return out;
    }
    for (size_t a = 0; a + window <= p.size(); a += hop)
        out.push_back((prefix[a + window] - prefix[a]) / double(window));
    return out;
}

}  // namespace

// Both stages by the bilinear transform, prewarped at their corner, from
// the analogue prototypes the standard's 48 kHz table was made from (as
// libebur128 does).  The high shelf's gain splits into Vh for the treble
// and Vb for the band edge; the RLB high-pass keeps its unnormalised
// numerator 1, -2, 1, as the table has it.
std::array<BiquadCoefficients, 2> KWeighting(int rate) {
    const double shelfHz = 1681.974450955533, shelfGainDb = 3.999843853973347,
                 shelfQ = 0.7071752369554196;
    const double k = std::tan(std::numbers::pi * shelfHz / rate);
    const double vh = std::pow(10.0, shelfGainDb / 20.0), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / shelfQ + k * k;
    const BiquadCoefficients shelf{(vh + vb * k / shelfQ + k * k) / a0, 2.0 * (k * k - vh) / a0,
                                   (vh - vb * k / shelfQ + k * k) / a0, 2.0 * (k * k - 1.0) / a0,
                                   (1.0 - k / shelfQ + k * k) / a0};
    const double cutHz = 38.13547087602444, cutQ = 0.5003270373238773;
    const double kc = std::tan(std::numbers::pi * cutHz / rate);
    const double c0 = 1.0 + kc / cutQ + kc * kc;
    const BiquadCoefficients cut{1.0, -2.0, 1.0, 2.0 * (kc * kc - 1.0) / c0,
                                 (1.0 - kc / cutQ + kc * kc) / c0};
    return {shelf, cut};
}

std::vector<double> WindowLoudness(const Capture& c, double windowSeconds, double hopSeconds) {
    std::vector<double> l = WindowPower(WeightedPower(c), size_t(windowSeconds * Rate),
                                        std::max<size_t>(1, size_t(hopSeconds * Rate)));
    for (double& x : l) x = Lufs(x);
    return l;
}

double MomentaryMax(const Capture& c) {
    const std::vector<double> l = WindowLoudness(c, 0.4, 0.01);
    return *std::max_element(l.begin(), l.end());
}

std::vector<double> ShortTerm(const Capture& c) { return WindowLoudness(c, 3.0, 0.1); }

double Integrated(const Capture& c) {
    const std::vector<double> blocks = WindowPower(WeightedPower(c), size_t(0.4 * Rate),
                                                   size_t(0.1 * Rate));
    auto gatedMean = [&](double gateLufs) {
        double sum = 0;
        int n = 0;
        for (double b : blocks)
            if (Lufs(b) > gateLufs) sum += b, ++n;
        return n ? sum / n : 0.0;
    };
    const double ungated = gatedMean(-70.0);
    return Lufs(gatedMean(Lufs(ungated) - 10.0));
}

}  // namespace audiomeasure
