// The questions asked once per run: the Sun and the two observing sites.
#ifndef TRANSIT_SETUP_DIALOGUE_H_
#define TRANSIT_SETUP_DIALOGUE_H_

#include "transit/transit_data.h"

namespace transit {

// RunSetupDialogue: asks the
// Sun's right ascension, declination and angular radius, the sidereal time,
// the Sun's distance, the planet's distance from the Sun and both sites.
// Returned: in data, the answers, and in data.Input their values in radians,
//           Earth radii and astronomical units.
void RunSetupDialogue(TransitData& data);

}  // namespace transit

#endif  // TRANSIT_SETUP_DIALOGUE_H_
