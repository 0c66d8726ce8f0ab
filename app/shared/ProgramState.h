#pragma once
// The records that live as long as the program: the item list, the last fit and the credits
// banner's position and generator. They are globals as the program's design has them; this is
// the one place that knows them all.

#include <cstdint>

// Puts every program-wide record back as it is when the program starts, with the banner's
// generator seeded by RandomSeed (the program seeds it from the clock). Every test fixture
// starts from here.
void ResetProgramState(std::uint32_t RandomSeed);
