// The C run-time library's pseudo-random generator as the system's run time
// had it, so that sequences repeat from run to run and match stored results.
// The names differ from the C library's rand and srand on purpose: those stay
// free for anything that wants the host's own generator.
#pragma once

// The next value, 0..32767: state = state * 214013 + 2531011, and the result
// is bits 16 to 30 of the new state. The state starts at 1.
int crtRand();

// Restarts the sequence from `seed`; crtSrand(1) gives the unseeded sequence.
void crtSrand(unsigned int seed);
