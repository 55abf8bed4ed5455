#pragma once
// The vector registers' upper halves before a long run of scalar
// floating-point steps.

namespace orv {

// Marks the upper halves of the processor's vector registers unused, where
// the processor has them (x86-64 with AVX); elsewhere it does nothing.
//
// A library routine that leaves them in use (Qt's hash of a short string
// does, on the AES and AVX-512 processor it was measured on) makes every SSE instruction
// after it wait on the registers' whole width, until something clears
// them: the start-up simulation's 250,000 steps took 2.5 to 2.8 times as
// long after any hash lookup as on a fresh process. A loop of thousands of
// steps calls this once before it starts.
void clearUpperVectorState();

// For tests: whether the processor reports which register groups are in
// use, and whether the upper halves of registers 0 to 15 are (false where
// it does not report them).
bool upperVectorStateKnown();
bool upperVectorStateInUse();

}  // namespace orv
