/*
 * One test compares the whole output buffer for a used pair and a faulted pair. This covers
 * quoting, site order, degrees for w, empty fields for NaN and the fault's reason text.
 */
#include "campaign/positions/csv_report.h"

#include <cmath>

#include <gtest/gtest.h>

#include "geometry/real_constants.h"

namespace campaign {

namespace TRANSIT_TEST_FILE {

TEST(CsvReportTest, Row) {
  ObservationTable table;
  // The comma inside "Cape, the" forces quotes; "Lima" stays bare.
  table.Observers = {"Cape, the", "Lima"};
  table.Rows = {{.Observer = 0}, {.Observer = 1}};
  toolkit::OutputStream out;
  WriteCsvHeader(out);
  // Site1Row is 1, so Lima comes first: the row follows the pair's sites, not table order.
  WriteCsvPair(out, table, "05:00:00",
               {.Site1Row = 1,
                .Site2Row = 0,
                .Reduction = {.Delta = 1.5L,
                              .W = 30.0L * geometry::Deg,
                              .Projected = 0.75L,
                              .Beta = 20.25L,
                              .SunParallax = 8.75L,
                              .AstronomicalUnit = 23571.5L}});
  // NaN parallax and AU must come out as empty fields, and the reason as the fault's text.
  WriteCsvPair(out, table, "05:00:00",
               {.Site1Row = 0,
                .Site2Row = 1,
                .Status = PairStatus::ReductionFault,
                .Reduction = {.Delta = 1.5L,
                              .W = 90.0L * geometry::Deg,
                              .Projected = 0.75L,
                              .Beta = 20.25L,
                              .SunParallax = std::nanl(""),
                              .AstronomicalUnit = std::nanl(""),
                              .Status = {.Fault = reduction::ReductionFault::PlanetDistanceZero}}});
  EXPECT_EQ(out.Buffer,
            "time,observer1,observer2,delta_re,projected_re,w_deg,beta_arcsec,pi_arcsec,au_re,"
            "reason\n"
            "05:00:00,Lima,\"Cape, the\",1.5,0.75,30,20.25,8.75,23571.5,\n"
            "05:00:00,\"Cape, the\",Lima,1.5,0.75,90,20.25,,,"
            "The distance ratio rVenus/rEarth is zero.\n");
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace campaign
