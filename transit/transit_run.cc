/*
 * Drives a run: one console, one record and one set of reduction vectors serve the whole loop, and
 * the Sun's direction is computed once after setup, before any observation is reduced.
 */
#include "transit/transit_run.h"

#include "reduction/reduction.h"
#include "transit/observation_dialogue.h"
#include "transit/results_report.h"
#include "transit/setup_dialogue.h"
#include "transit/start_program.h"
#include "transit/transit_data.h"

namespace transit {

int RunTransit(const toolkit::ConsoleStreams& streams) {
  toolkit::OpenConsole(TransitProgramName, streams);
  TransitData data;
  reduction::ReductionVectors vectors;
  StartProgram(data);
  RunSetupDialogue(data);
  reduction::ComputeSunDirection(data.Input, vectors);
  // first is true only on the first pass, and the loop also ends once the console reports a
  // failure.
  for (bool first = true; !toolkit::ConsoleFailed(); first = false) {
    // Only ended input leaves here; any other outcome is reduced and printed.
    if (RunObservationDialogue(data, first) == ObservationOutcome::InputEnded) {
      toolkit::WriteEmptyLine();  // ends the unanswered time question's line
      break;
    }
    PrintResults(data, reduction::ReduceObservation(data.Input, vectors));
  }
  return toolkit::CloseConsole();
}

}  // namespace transit
