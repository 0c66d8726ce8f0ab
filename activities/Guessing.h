#pragma once
// The guessing games: "Odhadni přímku" scores a pupil's line by the sums of squared deviations,
// score = 100 % · S_best / S_own, which is 100 % exactly when the pupil's line is the best one
// (S_own ≥ S_best always; S as SumOfSquares in chartscale/ computes it); "Odhadni r" scores a
// guessed correlation by its distance from the true one, score = 100 · (1 − |r_guess − r|), at least 0. The
// data sets are drawn from a seed (TRandom).

#include <cstdint>
#include <span>
#include <vector>

struct TGameData {
    std::vector<double> X, Y;
};

// 100 · SBest / SOwn, in per cent; 100 when both are 0, 0 when only the best line fits exactly.
double LineScore(double SOwn, double SBest);

// Points around a line whose slope and intercept are drawn too, x from 0 to 10 in one decimal,
// y rounded to one decimal: N items, N ≥ 3.
TGameData LineGameData(int N, std::uint64_t Seed);

// N items whose correlation is near R (|R| ≤ 1), scaled and moved by a random slope and offset,
// so that the cloud's slope says nothing of r.
TGameData CorrelationGameData(int N, double R, std::uint64_t Seed);

// A correlation to guess, uniform on −0,95 … 0,95, drawn from the seed.
double CorrelationToGuess(std::uint64_t Seed);

// Pearson's r of the items (NaN when either variable is constant).
double Correlation(std::span<const double> X, std::span<const double> Y);

// 100 · (1 − |Guess − R|), at least 0.
double CorrelationScore(double Guess, double R);
