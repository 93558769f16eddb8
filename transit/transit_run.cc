#include "transit/transit_run.h"

#include "transit/observation_dialogue.h"
#include "transit/reduction.h"
#include "transit/results_report.h"
#include "transit/setup_dialogue.h"
#include "transit/start_program.h"
#include "transit/transit_data.h"

int RunTransit(const ConsoleStreams& streams) {
  OpenConsole(TransitProgramName, streams);
  TransitData data;
  ReductionVectors vectors;
  StartProgram(data);
  RunSetupDialogue(data);
  ComputeSunDirection(data, vectors);
  for (bool first = true; !ConsoleFailed(); first = false) {
    if (RunObservationDialogue(data, first) == ObservationOutcome::InputEnded) {
      WriteEmptyLine();  // ends the unanswered time question's line
      break;
    }
    const ReductionStatus status = ReduceObservation(data, vectors);
    PrintResults(data, status);
  }
  return CloseConsole();
}
