// TT - UT (Delta T): the difference between the uniform time of the
// ephemeris and the time of the Earth's rotation.
#ifndef ALMANAC_DELTA_T_H_
#define ALMANAC_DELTA_T_H_

// DeltaTSeconds: TT - UT for a moment.
// Given:    year, the moment as a decimal Gregorian year (2016.35 for early May 2016).
// Returned: TT - UT in seconds.
// Notes:    from 1900.0 to the last observed value, the observed values at
//           five-year steps, interpolated linearly; outside them the
//           polynomials of Espenak and Meeus (Five Millennium Canon of Solar
//           Eclipses, NASA/TP-2006-214141, and eclipse.gsfc.nasa.gov), whose
//           extrapolation beyond the present is uncertain by seconds within
//           decades and by minutes within centuries.
double DeltaTSeconds(double year);

#endif  // ALMANAC_DELTA_T_H_
