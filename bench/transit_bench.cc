// Micro-benchmarks: the number reader, the report's number format, the
// reduction, and one whole observation cycle (dialogue, reduction, report) run
// in memory, with the console's input taken from a string and its output
// thrown away.

#include <array>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "geometry/angle_units.h"
#include "reduction/fixed_format.h"
#include "reduction/reduction.h"
#include "reduction/result_decimals.h"
#include "toolkit/console.h"
#include "toolkit/real_parser.h"
#include "transit/observation_dialogue.h"
#include "transit/results_report.h"
#include "transit/setup_dialogue.h"
#include "transit/start_program.h"
#include "transit/transit_data.h"

namespace {

// Answers as a file of observations holds them: disc coordinates with four
// decimals, a few with a decimal exponent.
constexpr std::array<std::string_view, 8> TypicalAnswers = {
    "-0.3639", "-0.1945", "-0.4140", "-0.1837", "0.6037", "-5.608000e-01", "6.61", "338.08"};

// Results as the report shows them: beta, Delta, the projection, the parallax
// and the astronomical unit, with their widths and decimals.
struct FormatCase {
  long double Value;
  std::size_t Width;
  std::size_t Decimals;
};
constexpr std::array<FormatCase, 5> TypicalResults = {{
    {48.70881131031632966L, 5, reduction::ResultDecimals.Beta},
    {7.05351834294084768L, 5, reduction::ResultDecimals.Delta},
    {6.96652190911102143L, 5, reduction::ResultDecimals.Projected},
    {8.6870617412452474L, 4, reduction::ResultDecimals.SunParallax},
    {23744.6484374699497L, 5, reduction::ResultDecimals.AstronomicalUnit},
}};

// The answers of one observation each: time, x1, y1, x2, y2.
constexpr std::array<std::string_view, 4> ObservationInputs = {
    "14:00:00\n-0.3639\n-0.1945\n-0.4140\n-0.1837\n",
    "13:34:57\n-0.5608\n0.6393\n-0.5172\n0.6849\n",
    "12:54:25\n-0.3152\n-0.0753\n-0,3250\n-3.610000e-02\n",
    "13:18:31\n\n0.6037\n-0.0864\n0.6195\n",
};

transit::TransitData Data;
reduction::ReductionVectors Vectors;

// The program's start-up and setup dialogue with every default, the output
// thrown away; afterwards the console's input has ended.
void SetUpTransit() {
  static bool done = false;
  if (done) return;
  done = true;
  toolkit::DiscardOutput();
  toolkit::UseMemoryInput(std::string(12, '\n'));
  transit::StartProgram(Data);
  transit::RunSetupDialogue(Data);
  reduction::ComputeSunDirection(Data.Input, Vectors);
}

void BM_ParseReal(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(toolkit::ParseReal(TypicalAnswers[i]));
    i = (i + 1) % TypicalAnswers.size();
  }
}
BENCHMARK(BM_ParseReal);

void BM_FormatFixed(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    const FormatCase& c = TypicalResults[i];
    benchmark::DoNotOptimize(reduction::FormatFixed(c.Value, c.Width, c.Decimals));
    i = (i + 1) % TypicalResults.size();
  }
}
BENCHMARK(BM_FormatFixed);

void BM_ReduceObservation(benchmark::State& state) {
  SetUpTransit();
  long double hour = 12.0L;
  for (auto _ : state) {
    Data.Input.UtAngle = geometry::HoursToRadians(hour);
    benchmark::DoNotOptimize(reduction::ReduceObservation(Data.Input, Vectors).SunParallax);
    hour = hour < 16.0L ? hour + 0.001L : 12.0L;  // a new sidereal angle each time
  }
}
BENCHMARK(BM_ReduceObservation);

void BM_ObservationCycle(benchmark::State& state) {
  SetUpTransit();
  std::size_t i = 0;
  for (auto _ : state) {
    toolkit::UseMemoryInput(ObservationInputs[i]);
    transit::RunObservationDialogue(Data, false);
    transit::PrintResults(Data, reduction::ReduceObservation(Data.Input, Vectors));
    i = (i + 1) % ObservationInputs.size();
  }
}
BENCHMARK(BM_ObservationCycle);

}  // namespace

BENCHMARK_MAIN();
