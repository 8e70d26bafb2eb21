// Runs every benchmark with repetitions and prints, for each pair BM_<Name>_Ours /
// BM_<Name>_<Reference>, one line "ratio <Name> <ours/reference>" from the median CPU times,
// then the medians themselves. Ratios measured side by side in one run hold on a noisy machine
// where lone times do not.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

class MedianCollector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Aggregate || r.aggregate_name != "median") continue;
      // Keyed with the arguments, so BM_X_Ours/100 pairs with BM_X_Reference/100.
      std::string key = r.run_name.function_name;
      if (!r.run_name.args.empty()) key += "/" + r.run_name.args;
      // A benchmark that times itself (manual time) reports what it measured, CPU time of the
      // part that counts, as its real time.
      const double t =
          r.run_name.time_type.empty() ? r.GetAdjustedCPUTime() : r.GetAdjustedRealTime();
      medians_[key] = t;
      units_[key] = benchmark::GetTimeUnitString(r.time_unit);
      seconds_[key] = t / benchmark::GetTimeUnitMultiplier(r.time_unit);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    std::map<std::string, double> ours;
    std::map<std::string, std::pair<std::string, double>> reference;
    for (auto& [name, t] : medians_) {
      // BM_<Name>_<Side>, optionally followed by /<arguments>
      auto slash = name.find('/');
      std::string fn = name.substr(0, slash);
      std::string args = slash == std::string::npos ? "" : name.substr(slash);
      auto last = fn.rfind('_');
      if (fn.rfind("BM_", 0) != 0 || last == std::string::npos || last <= 3) continue;
      std::string base = fn.substr(3, last - 3) + args, side = fn.substr(last + 1);
      if (side == "Ours")
        ours[base] = t;
      else
        reference[base] = {side, t};
    }
    std::printf("\n");
    for (auto& [base, t] : ours) {
      auto it = reference.find(base);
      if (it == reference.end() || it->second.second <= 0) continue;
      std::printf("ratio %s %.3f\n", base.c_str(), t / it->second.second);
    }
    // A phone's 16.7 ms frame on a core about four times slower than a desktop's is 4 ms here.
    std::printf("\nmedians (cpu time; share of a 4 ms frame budget):\n");
    for (auto& [name, t] : medians_)
      std::printf("  %-40s %12.1f %-3s %8.3f\n", name.c_str(), t, units_.at(name).c_str(),
                  seconds_.at(name) / 0.004);
  }

 private:
  std::map<std::string, double> medians_;
  std::map<std::string, std::string> units_;
  std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  std::string reps = "--benchmark_repetitions=5";
  std::string only_aggregates = "--benchmark_report_aggregates_only=true";
  // Repetitions of different benchmarks take turns, so a load that comes and goes on a shared
  // machine falls on both sides of a comparison.
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, {reps.data(), only_aggregates.data(), interleave.data()});
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
  MedianCollector reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
