#pragma once
// Side-by-side timing on a shared, noisy machine: the two sides of a case run in batches, in a
// random order, many times over, in one process; each side's per-iteration time is the median of
// its batches, and only the ratio of the two is worth quoting.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace bench {

struct Side {
  std::string name;
  std::function<void()> iteration;
  std::function<void()> beforeBatch = [] {};  // untimed set-up, such as a cold cache
};

struct PairedResult {
  double aSeconds, bSeconds;  // median time of one iteration
  double ratio() const { return aSeconds / bSeconds; }
};

inline double medianOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

inline PairedResult runPaired(const Side& a, const Side& b, int repetitions, int iterationsPerBatch,
                              std::mt19937& random) {
  std::vector<double> timesA, timesB;
  auto batch = [&](const Side& side, std::vector<double>& out) {
    side.beforeBatch();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < iterationsPerBatch; ++i) side.iteration();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    out.push_back(took.count() / iterationsPerBatch);
  };
  // Each repetition runs both sides once, in a random order, so drift in the machine's load falls on
  // both alike.
  for (int r = 0; r < repetitions; ++r) {
    if (std::bernoulli_distribution(0.5)(random)) {
      batch(a, timesA);
      batch(b, timesB);
    } else {
      batch(b, timesB);
      batch(a, timesA);
    }
  }
  return {medianOf(timesA), medianOf(timesB)};
}

inline void printPaired(const std::string& caseName, const Side& a, const Side& b, const PairedResult& r) {
  std::printf("%-40s %-7s %10.1f us  %-7s %10.1f us  %s/%s = %.3f\n", caseName.c_str(), a.name.c_str(),
              r.aSeconds * 1e6, b.name.c_str(), r.bSeconds * 1e6, a.name.c_str(), b.name.c_str(), r.ratio());
  std::fflush(stdout);
}

}  // namespace bench
