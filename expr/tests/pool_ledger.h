// A ledger of every piece the pool heap hands out and takes back while the
// expression tests run: the test binary is linked with the pool's allocation
// entries wrapped, so that each piece is known from its allocation to its
// free. A piece freed that is not live (freed twice, or never handed out) is
// counted as a bad free.
#pragma once

#include <cstddef>

// Forgets every piece and bad free noted so far; called when a test starts
// with a heap of its own.
void ledgerReset();

// Pieces handed out and not yet freed, over all heaps.
std::size_t ledgerLivePieces();

// Frees of pieces that were not live, since the program started.
std::size_t ledgerBadFrees();

// True when `piece` is live.
bool ledgerIsLive(const void* piece);
