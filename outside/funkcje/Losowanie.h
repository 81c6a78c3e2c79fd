#pragma once
// RANDOM of the database layer: whole random numbers for identifiers that several
// workstations make at once. The generator of a process is seeded from the system's random
// source (with the time and the process number mixed in) on its first draw, and again in
// a child process after a fork, so two programs never walk the same sequence.

namespace jx {

// RANDOM(n): a whole number from 0 to n inclusive, each equally likely; 0 for n below 1.
long RANDOM(long n);

} // namespace jx
