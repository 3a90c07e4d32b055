/*
 * Minimises an energy over a flat vector of doubles by nonlinear conjugate gradient. Each
 * iteration evaluates energy and gradient at v, builds a search direction from the gradient and
 * the previous direction, brackets a step by the sign of the directional derivative, and moves v
 * there. It stops on the iteration limit, a small gradient, a small mean change, a failed search
 * or cancellation, which is checked before each evaluation.
 */
#include "layout/ConjugateGradient.h"

#include <cmath>
#include <cstddef>
#include <numeric>

namespace layout {

namespace {

double Dot(const std::vector<double>& a, const std::vector<double>& b) {
    return std::inner_product(a.begin(), a.end(), b.begin(), 0.0);
}

}  // namespace

MinimiserResult MinimiseConjugateGradient(const EnergyFunction& energy, std::vector<double>& v,
                                          const MinimiserSettings& settings,
                                          const std::atomic<bool>* cancel,
                                          const std::function<void(int)>& onIteration) {
    MinimiserResult result;
    const std::size_t n = v.size();
    // An empty vector returns the default result without calling energy.
    if (n == 0)
        return result;
    std::vector<double> gradient(n), previous(n), direction(n), trial(n), trialGradient(n);
    auto cancelled = [&] {
        if (cancel && cancel->load()) {
            result.cancelled = true;
            return true;
        }
        return false;
    };
    double searchLength = settings.firstStep;
    bool steepest = true;
    for (int iteration = 0; iteration < settings.maxIterations; ++iteration) {
        if (cancelled())
            return result;
        if (onIteration)
            onIteration(iteration);
        result.iterations = iteration + 1;
        result.energy = energy(v, gradient);
        ++result.evaluations;
        const double squared = Dot(gradient, gradient);
        // The test is written negated so that a NaN gradient also ends the loop.
        if (!(squared > settings.minGradientSquared))
            break;
        const double rms = std::sqrt(squared / static_cast<double>(n));

        if (!steepest) {
            // Polak-Ribiere: beta = g . (g - g_prev) / (g_prev . g_prev).
            double numerator = 0;
            for (std::size_t k = 0; k < n; ++k)
                numerator += gradient[k] * (gradient[k] - previous[k]);
            const double beta = numerator / Dot(previous, previous);
            for (std::size_t k = 0; k < n; ++k)
                direction[k] = -gradient[k] + beta * direction[k];
        }
        double slope = Dot(gradient, direction);
        // The first iteration uses the negative gradient, whose slope is -|g|^2, and so does any
        // iteration whose Polak-Ribiere direction does not point downhill.
        if (steepest || !(slope < 0)) {
            // Not a descent direction: start again downhill.
            for (std::size_t k = 0; k < n; ++k)
                direction[k] = -gradient[k];
            slope = -squared;
        }
        steepest = false;
        previous = gradient;

        // Line search on the sign of the derivative along the direction.
        double lowStep = 0, lowSlope = slope;  // last trial with a negative derivative
        double highStep = 0, highSlope = 0;    // last trial with a positive one
        bool haveLow = false, haveHigh = false;
        // Dividing by the gradient's RMS makes searchLength roughly a distance per coordinate
        // rather than a multiple of the gradient.
        double step = searchLength / rms;
        for (int t = 0; t < settings.maxTrials; ++t) {
            if (cancelled())
                return result;
            for (std::size_t k = 0; k < n; ++k)
                trial[k] = v[k] + step * direction[k];
            result.energy = energy(trial, trialGradient);
            ++result.evaluations;
            const double derivative = Dot(trialGradient, direction);
            if (!std::isfinite(derivative))
                break;
            // A negative derivative means the minimum lies further on, so the step doubles; a
            // positive one halves it. The search stops once both signs have been seen.
            if (derivative < 0) {
                lowStep = step, lowSlope = derivative, haveLow = true;
                if (haveHigh)
                    break;
                step *= 2;
            } else {
                highStep = step, highSlope = derivative, haveHigh = true;
                if (haveLow)
                    break;
                step /= 2;
            }
        }
        double best;
        // This is the secant root of the derivative between the two ends: low 1 with slope -2 and
        // high 2 with slope 2 give 1 + 2 * 1 / 4 = 1.5. With no negative trial, the low end is
        // step 0 with the starting slope.
        if (haveHigh)  // the minimum lies between the last negative (or 0) and positive trials
            best = lowStep - lowSlope * (highStep - lowStep) / (highSlope - lowSlope);
        else if (haveLow)  // still going down after every doubling
            best = lowStep;
        else
            break;
        double meanChange = 0;
        for (std::size_t k = 0; k < n; ++k) {
            v[k] += best * direction[k];
            meanChange += std::abs(best * direction[k]);
        }
        meanChange /= static_cast<double>(n);
        // The next search starts from the distance this step actually moved, grown by
        // nextSearchGrowth.
        searchLength = settings.nextSearchGrowth * best * rms;
        if (meanChange <= settings.minMeanChange)
            break;
    }
    return result;
}

}  // namespace layout
