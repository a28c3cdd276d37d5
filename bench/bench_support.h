#pragma once

class World;

// The game's world over a viewer that is never realised, built in the run folder (the
// benchmarks read the data set) with the reader's whole-run cache, as the game builds it.
World* runFolderWorld();

// Counts Bullet's allocations from the start, then runs the benchmarks the arguments select.
int runBenchmarks(int argc, char** argv);
