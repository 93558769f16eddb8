#include "transit/transit_run.h"

#include "reduction/reduction.h"
#include "transit/observation_dialogue.h"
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
  ComputeSunDirection(data.Input, vectors);
  for (bool first = true; !ConsoleFailed(); first = false) {
    if (RunObservationDialogue(data, first) == ObservationOutcome::InputEnded) {
      WriteEmptyLine();  // ends the unanswered time question's line
      break;
    }
    PrintResults(data, ReduceObservation(data.Input, vectors));
  }
  return CloseConsole();
}
