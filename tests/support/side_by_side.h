// Figures of a program and its baseline measured in turns within one run,
// reported as a ratio of medians with the spread of each side.
#pragma once

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace side_by_side {

// The q-quantile (0 to 1) of samples, by the nearest rank.
inline double Quantile(std::vector<double> samples, double q)
{
    if (samples.empty()) {
        return 0;
    }
    std::sort(samples.begin(), samples.end());
    const std::size_t at = static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[std::min(at, samples.size() - 1)];
}

// A pair of sides, one sample of each per round.
struct Pair {
    std::string work;      // what is measured
    std::string program;   // the program's side
    std::string baseline;  // what it is held against
    double goal = 0;       // the ratio it should stay within; 0 for a figure given for reference
    std::vector<double> programMs, baselineMs;
};

// Whether the program's side goes first in a round: in turns, so neither
// side always finds the caches as the other left them.
inline bool ProgramFirst(int round) { return round % 2 == 1; }

// The machine's load average over 1, 5 and 15 minutes, as printed beside
// the figures.
inline std::string LoadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

inline void PrintHeader()
{
    std::printf("%-44s %26s %26s %14s %6s\n", "work", "program ms: median [q1-q3]", "baseline ms: median [q1-q3]",
                "ratio [q1-q3]", "goal");
}

inline void Print(const Pair& p)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < p.programMs.size() && i < p.baselineMs.size(); ++i) {
        ratios.push_back(p.programMs[i] / p.baselineMs[i]);
    }
    const double program = Quantile(p.programMs, 0.5);
    const double baseline = Quantile(p.baselineMs, 0.5);
    char goal[16] = "     -";
    if (p.goal > 0) {
        std::snprintf(goal, sizeof goal, "%5.2fx", p.goal);
    }
    std::printf("%-44s %8.2f [%6.2f-%6.2f] %10.2f [%6.2f-%6.2f] %5.2fx [%.2f-%.2f] %s  (%s / %s, %zu rounds)\n",
                p.work.c_str(), program, Quantile(p.programMs, 0.25), Quantile(p.programMs, 0.75), baseline,
                Quantile(p.baselineMs, 0.25), Quantile(p.baselineMs, 0.75), program / baseline,
                Quantile(ratios, 0.25), Quantile(ratios, 0.75), goal, p.program.c_str(), p.baseline.c_str(),
                ratios.size());
}

}  // namespace side_by_side
