// TT - UT (Delta T): the difference between the uniform time of the
// ephemeris and the time of the Earth's rotation.
#ifndef ALMANAC_DELTA_T_H_
#define ALMANAC_DELTA_T_H_

namespace almanac {

// DeltaTYear: the moment as DeltaTSeconds and DeltaTUncertaintySeconds take
// it.
// Given:    utA, utB, the moment as a Julian date of UT in two parts (any
//           split: ERFA_DJM0 and the modified Julian date, for one).
// Returned: the decimal year, Julian years of 365.25 days from 2000.0 at
//           J2000.0 (2000-01-01 12 h); years.
double DeltaTYear(double utA, double utB);

// DeltaTSeconds: TT - UT for a moment.
// Given:    year, the moment as a decimal Gregorian year (2016.35 for early May 2016).
// Returned: TT - UT in seconds.
// Notes:    1) From 1900.0 to the last observed value (2025.0), the observed
//              values at five-year steps, interpolated linearly; before 1900
//              the polynomials of Espenak and Meeus (Five Millennium Canon of
//              Solar Eclipses, NASA/TP-2006-214141, and
//              eclipse.gsfc.nasa.gov); from 2150 on the long-term parabola of
//              Morrison and Stephenson, -20 s + 32 s u^2, u = (year - 1820)
//              / 100.
//           2) From 2025 to 2150 a cubic carries the last observed value
//              into the parabola: it starts at the last observed value with
//              the rate of the last five observed years (-0.044 s a year:
//              the Earth's day has been close to 86400 s since 2020) and
//              ends on the parabola with its value and rate (328.48 s,
//              +2.112 s a year), so that neither the value nor its rate
//              jumps anywhere.  The observed value lies 45 s below the
//              parabola, whose rate is +1.3 s a year at 2025: a prediction
//              that starts from the parabola or from an older trend is off
//              by seconds at once (that of Espenak and Meeus for 2005-2050
//              gives 79.5 s for the transit of Mercury of November 2032, the
//              cubic 70.8 s).  2150 is where Espenak and Meeus join the
//              parabola too.
//           3) Beyond the last observed value the value is a forecast,
//              uncertain by DeltaTUncertaintySeconds.
double DeltaTSeconds(double year);

// DeltaTUncertaintySeconds: how uncertain DeltaTSeconds's forecast is.
// Given:    year, the moment as a decimal Gregorian year.
// Returned: the uncertainty in seconds: 0.5 s for each year after the last
//           observed value (2025.0), and 0 up to it.
// Notes:    1) The rate of TT - UT is the excess of the day over 86400 s:
//              1 ms of excess adds 0.365 s a year.  The excess wanders by
//              a few ms over decades (from +3 ms in the 1970s to about 0
//              since 2020) and cannot be foretold, so the error of a
//              forecast grows about linearly, by the excess that the
//              forecast misses: half a second a year allows 1.4 ms.  The
//              forecast of Espenak and Meeus for 2005-2050 was 5.3 s too
//              large at 2025, a quarter of a second a year.  Over centuries
//              the figure reaches minutes (62.5 s at 2150, 487.5 s at
//              3000), the spread of the long-term trend itself.
//           2) Up to the last observed value the uncertainty is that of the
//              record, not of a forecast, and this routine returns 0: a
//              fraction of a second from 1900, seconds to minutes before.
double DeltaTUncertaintySeconds(double year);

}  // namespace almanac

#endif  // ALMANAC_DELTA_T_H_
