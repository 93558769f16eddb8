#include "transit/observation_dialogue.h"

#include "toolkit/console.h"
#include "toolkit/validated_entry.h"
#include "transit/message_catalog.h"
#include "transit/text_layout.h"

namespace {

constexpr int CoordinatesHeaderSlot = 12;

}  // namespace

ObservationOutcome RunObservationDialogue(TransitData& data, bool first) {
  WriteEmptyLine();
  const ClockAnswer time = AskClockTime(Prompt("Time (UT in hh:mm:ss): "), data.TimeText);
  if (time.State == InputState::EndOfInput && !first) return ObservationOutcome::InputEnded;
  data.UtAngle = time.Hours * DegreesPerHour * Deg;
  WriteEmptyLine();
  WriteHeader(CatalogText(data, CoordinatesHeaderSlot));
  WriteHeader("Position 1:");
  data.X1 = AskReal(Prompt("x1: "), data.X1Text);
  data.Y1 = AskReal(Prompt("y1: "), data.Y1Text);
  WriteEmptyLine();
  WriteHeader("Position 2:");
  data.X2 = AskReal(Prompt("x2: "), data.X2Text);
  data.Y2 = AskReal(Prompt("y2: "), data.Y2Text);
  return ObservationOutcome::Asked;
}
