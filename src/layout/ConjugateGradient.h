#pragma once
// Conjugate-gradient minimisation with Polak-Ribiere directions and a line
// search that only looks at the sign of the directional derivative: the step
// doubles while the derivative stays negative, halves while it is positive,
// and the minimum is placed by linear interpolation of the derivative between
// the last two trials.
#include <atomic>
#include <functional>
#include <vector>

namespace layout {

struct MinimiserSettings {
    int maxIterations = 40;
    double minMeanChange = 0.001;       // stop when a search moved the coordinates less on average
    double minGradientSquared = 1e-16;  // stop at a gradient this small
    int maxTrials = 20;                 // derivative evaluations per line search
    double firstStep = 0.01;            // first trial step, times 1 / rms(gradient)
    double nextSearchGrowth = 1.25;     // the next search starts from this times the last length
};

// Returns E(v) and writes dE/dv into the second argument.
using EnergyFunction = std::function<double(const std::vector<double>&, std::vector<double>&)>;

struct MinimiserResult {
    int iterations = 0;
    int evaluations = 0;
    double energy = 0;  // at the last evaluation
    bool cancelled = false;
};

// Minimises from `v`, which holds the best point found on return. `cancel` (may
// be null) is looked at before every evaluation; `onIteration` (may be empty)
// is told the number of each iteration as it starts.
MinimiserResult MinimiseConjugateGradient(const EnergyFunction& energy, std::vector<double>& v,
                                          const MinimiserSettings& settings,
                                          const std::atomic<bool>* cancel = nullptr,
                                          const std::function<void(int)>& onIteration = {});

}  // namespace layout
