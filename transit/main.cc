// transit: reduces a transit of Mercury or Venus across the Sun, observed at
// the same instant from two places, to the parallax of the Sun and the
// astronomical unit in Earth radii.
//
// The run: the start-up, the setup dialogue and the direction of the Sun once,
// then observation, reduction and results, again and again.  The run ends
// when a later observation's time question meets the end of the input, on an
// interrupt, or on a failure of the console.

#include "toolkit/console.h"
#include "transit/observation_dialogue.h"
#include "transit/reduction.h"
#include "transit/results_report.h"
#include "transit/setup_dialogue.h"
#include "transit/start_program.h"
#include "transit/transit_data.h"

namespace {

TransitData Data;
ReductionVectors Vectors;

}  // namespace

int main() {
  OpenConsole();
  StartProgram(Data);
  RunSetupDialogue(Data);
  ComputeSunDirection(Data, Vectors);
  for (bool first = true;; first = false) {
    if (RunObservationDialogue(Data, first) == ObservationOutcome::InputEnded) {
      WriteEmptyLine();  // ends the unanswered time question's line
      FinishProgram();
    }
    const ReductionStatus status = ReduceObservation(Data, Vectors);
    PrintResults(Data, status);
  }
}
