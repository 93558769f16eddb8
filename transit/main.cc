// transit: reduces a transit of Mercury or Venus across the Sun, observed at
// the same instant from two places, to the parallax of the Sun and the
// astronomical unit in Earth radii.
//
// main only gives the run the process's standard streams; the run itself is
// RunTransit.

#include "transit/transit_run.h"

int main() { return RunTransit({.In = 0, .Out = 1, .Err = 2}); }
