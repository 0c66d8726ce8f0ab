#pragma once
// The class activities' randomness: std::mt19937_64, whose output the standard fixes bit for bit,
// with the mappings to a uniform double, a bounded integer and a normal deviate written here,
// because the standard libraries' distributions differ from each other. So a seed gives the same
// simulated measurements and shuffles with every compiler; the normal deviates are equal to the
// last bit where the system's log is correctly rounded, and the pictures equal in any case.

#include <cstdint>
#include <random>
#include <span>

class TRandom {
public:
    explicit TRandom(std::uint64_t Seed) : Engine(Seed) {}
    // Uniform on [0, 1), in steps of 2⁻⁵³.
    double Uniform();
    // Uniform on 0 … Bound − 1 (Bound ≥ 1), without the bias of a plain remainder.
    std::uint64_t Below(std::uint64_t Bound);
    // Standard normal, by Marsaglia's polar method; the second deviate of a pair is kept.
    double Normal();
    // Fisher–Yates: every order equally likely.
    void Shuffle(std::span<double> Values);

private:
    std::mt19937_64 Engine;
    double Spare = 0.0;
    bool HasSpare = false;
};
