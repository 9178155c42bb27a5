#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

// Console output as usual, then one line per operation: the time of "engine/<op>" over the time
// of "reference/<op>" from the same run (below 1 is faster than the reference). With repetitions
// the medians are compared.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !medians.count(run.run_name.str())) {
                times[run.run_name.str()] = run.GetAdjustedRealTime();
            } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians.insert(run.run_name.str());
                times[run.run_name.str()] = run.GetAdjustedRealTime();
            }
        }
    }

    void PrintRatios() const
    {
        std::printf("\n%-28s %12s\n", "operation", "engine/ref");
        for (const auto& [name, time] : times) {
            if (name.rfind("engine/", 0) != 0) {
                continue;
            }
            const std::string op = name.substr(7);
            auto ref = times.find("reference/" + op);
            if (ref != times.end() && ref->second > 0) {
                std::printf("%-28s %12.3g\n", op.c_str(), time / ref->second);
            }
        }
    }

private:
    std::map<std::string, double> times;
    std::set<std::string> medians;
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
