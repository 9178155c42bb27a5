#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

// Console output as usual, then one line per operation: the time of "engine/<op>" over the time
// of "reference/<op>" from the same run (below 1 is faster than the reference). Times are the
// processor time of the benchmark's thread, which other programs on a shared machine do not
// stretch, or the time a benchmark measured itself (UseManualTime). Under
// --benchmark_repetitions each time is the median of the repetitions. A benchmark that did not
// run (filtered out, or stopped with an error) gives no ratio, and its line says which side is
// missing.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.run_name.function_name;
            names.insert(name);
            if (run.error_occurred) {
                failed.insert(name);
            } else if (run.run_type == Run::RT_Iteration) {
                times[name].push_back(TimeOf(run));
            } else if (run.aggregate_name == "median") {
                // Only the aggregates are shown under --benchmark_report_aggregates_only.
                medians[name] = TimeOf(run);
            }
        }
    }

    void PrintRatios() const
    {
        std::printf("\n%-32s %12s\n", "operation", Heading().c_str());
        for (const std::string& name : names) {
            if (name.rfind("engine/", 0) != 0) {
                continue;
            }
            const std::string op = name.substr(7);
            double engine = 0;
            double reference = 0;
            const bool engineRan = Median(name, engine);
            const bool referenceRan = Median("reference/" + op, reference) && reference > 0;
            if (engineRan && referenceRan) {
                std::printf("%-32s %12.3g\n", op.c_str(), engine / reference);
            } else {
                std::printf("%-32s %s\n", op.c_str(),
                            !referenceRan ? (engineRan ? "reference did not run" : "neither ran")
                                          : "engine did not run");
            }
        }
    }

private:
    static double TimeOf(const Run& run)
    {
        return run.run_name.time_type == "manual_time" ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
    }

    bool Median(const std::string& name, double& value) const
    {
        if (failed.count(name)) {
            return false;
        }
        if (auto it = medians.find(name); it != medians.end()) {
            value = it->second;
            return true;
        }
        auto it = times.find(name);
        if (it == times.end() || it->second.empty()) {
            return false;
        }
        std::vector<double> sorted = it->second;
        std::sort(sorted.begin(), sorted.end());
        const size_t n = sorted.size();
        value = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
        return true;
    }

    std::string Heading() const
    {
        size_t most = 1;
        for (const auto& [name, values] : times) {
            most = std::max(most, values.size());
        }
        return most > 1 || !medians.empty() ? "engine/ref, medians" : "engine/ref";
    }

    std::map<std::string, std::vector<double>> times;  // per repetition
    std::map<std::string, double> medians;               // the library's, when only it is shown
    std::set<std::string> names;  // every benchmark reported, run or failed
    std::set<std::string> failed;
};

// Runs every registered benchmark with the ratio reporter, then prints the ratios.
inline void RunBenchmarksWithRatios(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
}
