#pragma once

// The game's formulas are written for a 15-bit generator (0..32767). Every random draw
// goes through here, from the one generator seeded at start-up.
constexpr int kRandom15Max = 32767;

void seedRandom(unsigned seed);
int random15();
