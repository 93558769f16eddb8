// The questions asked for every observation: its time and the planet's places
// on the solar disc as seen from the two sites.
#ifndef TRANSIT_OBSERVATION_DIALOGUE_H_
#define TRANSIT_OBSERVATION_DIALOGUE_H_

#include "transit/transit_data.h"

namespace transit {

enum class ObservationOutcome {
  Asked,       // the observation is complete in data
  InputEnded,  // the input ended at the time question: no new observation
};

// RunObservationDialogue: asks the time (UT, hh:mm:ss) and x1, y1, x2, y2 in
// solar radii, offering the previous answers as defaults.
// Given:    first, true for the first observation of the run, which the end
//           of the input completes with the defaults.
// Returned: in data.Input, UtAngle in radians and X1, Y1, X2, Y2 in solar
//           radii, as typed;
//           InputEnded when a later observation's time question meets the
//           end of the input.
ObservationOutcome RunObservationDialogue(TransitData& data, bool first);

}  // namespace transit

#endif  // TRANSIT_OBSERVATION_DIALOGUE_H_
