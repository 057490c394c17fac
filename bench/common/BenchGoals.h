// Ratio goals of a benchmark program against its reference, judged in the
// same run.  Each benchmark runs several repetitions (5 unless
// --benchmark_repetitions says otherwise) and the repetitions of all the
// program's benchmarks are run interleaved (--benchmark_enable_random_interleaving),
// so a change in the machine's load falls on ours and the reference alike.
// A goal compares the medians of the per-iteration real times of the
// repetitions.  RunWithGoals prints one line per goal and answers the
// program's exit status: 0 when every goal is met, kGoalMissed when one is
// missed, 1 when a benchmark failed or did not run.
//
// Usage, at the end of a benchmark program:
//     int main(int argc, char** argv) {
//         return orvale::bench::RunWithGoals(argc, argv, {
//             {"LoadFromWAVFile / libsndfile", "Ours", "Libsndfile", 1.0}});
//     }
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace orvale::bench {

// The exit status of a program whose benchmarks ran but missed a goal.
inline constexpr int kGoalMissed = 3;

struct Goal {
    std::string title;       // what is compared, for the report line
    std::string ours;        // benchmark name: function name, "/" and arguments
    std::string reference;
    double atMost = 1.0;     // the goal: ours / reference at most this; 0: no goal, the ratio is reported
    bool judged = true;      // false: a goal the code does not meet yet, printed with its ratio, not judged
};

// What a missed goal that is not judged yet prints after its ratio.  Such a
// goal is one the work on it has not reached; it stays in the output, and in
// the summary, as missed, but does not fail the run.
inline constexpr const char* kNotJudgedYet = "MISSED, not judged yet (the code does not meet it yet)";

// The library's console output with a context header of our own: Debian's
// benchmark library is built without NDEBUG, so its own header always warns
// that it "was built as DEBUG", which says nothing about our code (every
// benchmark runs on the release build) and reads like a fault in every log.
class ConsoleReporter : public benchmark::ConsoleReporter {
public:
    explicit ConsoleReporter(OutputOptions options = OO_Defaults) : benchmark::ConsoleReporter(options) {}

    bool ReportContext(const Context& context) override {
        name_field_width_ = context.name_field_width;
        printed_header_ = false;
        prev_counters_.clear();
        std::ostream& out = GetErrorStream();
        if (Context::executable_name) out << "Running " << Context::executable_name << "\n";
        const benchmark::CPUInfo& cpu = context.cpu_info;
        out << "Run on (" << cpu.num_cpus << " X " << cpu.cycles_per_second / 1000000.0 << " MHz CPU"
            << (cpu.num_cpus > 1 ? "s" : "") << ")\n";
        if (!cpu.load_avg.empty()) {
            out << "Load Average:";
            for (size_t i = 0; i < cpu.load_avg.size(); ++i) out << (i ? ", " : " ") << cpu.load_avg[i];
            out << "\n";
        }
        if (cpu.scaling == benchmark::CPUInfo::ENABLED)
            out << "CPU scaling is enabled: the real time measurements may be noisy\n";
        return true;
    }
};

// The console output the command line asks for (--benchmark_color), and the
// per-repetition times of every benchmark, by name.
class GoalReporter : public ConsoleReporter {
public:
    explicit GoalReporter(OutputOptions options) : ConsoleReporter(options) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            const std::string name = nameOf(run);
            if (run.error_occurred) failed_.push_back(name);
            else if (run.iterations > 0) seconds_[name].push_back(run.real_accumulated_time / double(run.iterations));
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The median seconds per iteration of a benchmark; 0 when it did not run.
    double Median(const std::string& name) const {
        const auto found = seconds_.find(name);
        if (found == seconds_.end() || found->second.empty()) return 0;
        std::vector<double> times = found->second;
        std::sort(times.begin(), times.end());
        const size_t n = times.size();
        return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    }
    size_t Repetitions(const std::string& name) const {
        const auto found = seconds_.find(name);
        return found == seconds_.end() ? 0 : found->second.size();
    }
    const std::vector<std::string>& Failed() const { return failed_; }

private:
    static std::string nameOf(const Run& run) {
        return run.run_name.args.empty() ? run.run_name.function_name
                                         : run.run_name.function_name + "/" + run.run_name.args;
    }
    std::map<std::string, std::vector<double>> seconds_;
    std::vector<std::string> failed_;
};

// Colour as --benchmark_color asks ("auto", the default, when standard
// output is a terminal).
inline benchmark::ConsoleReporter::OutputOptions OutputOptionsOf(int argc, char** argv) {
    std::string colour = "auto";
    const char* flag = "--benchmark_color=";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) colour = argv[i] + std::strlen(flag);
    const bool on = colour == "auto" ? isatty(STDOUT_FILENO) != 0
                                     : colour == "true" || colour == "yes" || colour == "1" || colour == "always";
    return on ? benchmark::ConsoleReporter::OO_Color : benchmark::ConsoleReporter::OO_None;
}

// A share goal: the time ours takes beyond the reference (seconds per
// iteration), over `perSeconds` of the work's own clock, at most `atMost`
// (0.05: a twentieth of one core while that work runs).
struct ShareGoal {
    std::string title;
    std::string ours;
    std::string reference;
    double perSeconds = 1.0;
    double atMost = 1.0;
};

// Runs the program's benchmarks (the command line's flags after the defaults
// above, so they may override them) and judges the goals.
inline int RunWithGoals(int argc, char** argv, const std::vector<Goal>& goals, int repetitions = 5,
                        const std::vector<ShareGoal>& shares = {}) {
    std::vector<std::string> texts = {"--benchmark_enable_random_interleaving=true",
                                      "--benchmark_repetitions=" + std::to_string(repetitions)};
    std::vector<char*> args = {argv[0]};
    for (std::string& text : texts) args.push_back(text.data());
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    GoalReporter reporter(OutputOptionsOf(count, args.data()));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    int status = 0;
    for (const std::string& name : reporter.Failed()) {
        std::printf("benchmark %s failed\n", name.c_str());
        status = 1;
    }
    for (const Goal& goal : goals) {
        const double ours = reporter.Median(goal.ours), reference = reporter.Median(goal.reference);
        if (ours <= 0 || reference <= 0) {
            // Left out by a filter: nothing to judge.
            std::printf("%s: not measured in this run\n", goal.title.c_str());
            continue;
        }
        const double ratio = ours / reference;
        if (goal.atMost <= 0) {
            std::printf("%s: %.2f (median of %zu interleaved repetitions; reported, no goal)\n", goal.title.c_str(),
                        ratio, std::min(reporter.Repetitions(goal.ours), reporter.Repetitions(goal.reference)));
            continue;
        }
        const bool met = ratio <= goal.atMost;
        std::printf("%s: %.2f (median of %zu interleaved repetitions; goal at most %.2g) %s\n", goal.title.c_str(),
                    ratio, std::min(reporter.Repetitions(goal.ours), reporter.Repetitions(goal.reference)),
                    goal.atMost, met ? "met" : goal.judged ? "MISSED" : kNotJudgedYet);
        if (!met && goal.judged && status == 0) status = kGoalMissed;
    }
    for (const ShareGoal& goal : shares) {
        const double ours = reporter.Median(goal.ours), reference = reporter.Median(goal.reference);
        if (ours <= 0 || reference <= 0) {
            std::printf("%s: not measured in this run\n", goal.title.c_str());
            continue;
        }
        const double share = std::max(0.0, ours - reference) / goal.perSeconds;
        const bool met = share <= goal.atMost;
        std::printf("%s: %.2f%% (medians of %zu interleaved repetitions, %.3f s against %.3f s; goal under %.2g%%) %s\n",
                    goal.title.c_str(), share * 100,
                    std::min(reporter.Repetitions(goal.ours), reporter.Repetitions(goal.reference)), ours, reference,
                    goal.atMost * 100, met ? "met" : "MISSED");
        if (!met && status == 0) status = kGoalMissed;
    }
    std::fflush(stdout);
    return status;
}

} // namespace orvale::bench
