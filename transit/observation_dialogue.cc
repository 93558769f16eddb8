/*
 * Asks one observation's time and the planet's place on the disc from each site. Each answer
 * defaults to the previous one, held in data's text fields, and the parsed values go into
 * data.Input. Plausibility warnings follow the time and each x, y pair, but they reject nothing.
 */
#include "transit/observation_dialogue.h"

#include "geometry/angle_units.h"
#include "toolkit/console.h"
#include "toolkit/validated_entry.h"
#include "transit/message_catalog.h"
#include "transit/plausibility.h"
#include "transit/text_layout.h"

namespace transit {

namespace {

constexpr PromptLine TimePrompt = AlignedPrompt("Time (UT in hh:mm:ss): ");
constexpr PromptLine X1Prompt = AlignedPrompt("x1: ");
constexpr PromptLine Y1Prompt = AlignedPrompt("y1: ");
constexpr PromptLine X2Prompt = AlignedPrompt("x2: ");
constexpr PromptLine Y2Prompt = AlignedPrompt("y2: ");

}  // namespace

ObservationOutcome RunObservationDialogue(TransitData& data, bool first) {
  toolkit::WriteEmptyLine();
  const toolkit::ClockAnswer time = toolkit::AskClockTime(PromptText(TimePrompt), data.TimeText);
  // The end of the input stops only a later observation. The first one goes on with the default
  // time, so a run always reduces at least one observation.
  if (toolkit::ConsoleFailed() || (time.State == toolkit::InputState::EndOfInput && !first)) {
    return ObservationOutcome::InputEnded;
  }
  WarnIfClockUnlikely({PromptText(TimePrompt), data.TimeText}, time.Time);
  // The time enters the reduction as an angle in radians, from the parsed Hours.
  data.Input.UtAngle = geometry::HoursToRadians(time.Time.Hours);
  toolkit::WriteEmptyLine();
  WriteHeader(CatalogText(data, CatalogSlot::CoordinatesHeader));
  WriteHeader("Position 1:");
  data.Input.X1 = toolkit::AskReal(PromptText(X1Prompt), data.X1Text);
  data.Input.Y1 = toolkit::AskReal(PromptText(Y1Prompt), data.Y1Text);
  WarnIfOffDisc({PromptText(X1Prompt), data.X1Text}, data.Input.X1,
                {PromptText(Y1Prompt), data.Y1Text}, data.Input.Y1);
  toolkit::WriteEmptyLine();
  WriteHeader("Position 2:");
  data.Input.X2 = toolkit::AskReal(PromptText(X2Prompt), data.X2Text);
  data.Input.Y2 = toolkit::AskReal(PromptText(Y2Prompt), data.Y2Text);
  WarnIfOffDisc({PromptText(X2Prompt), data.X2Text}, data.Input.X2,
                {PromptText(Y2Prompt), data.Y2Text}, data.Input.Y2);
  // A console failure during any of the four position questions also ends the run, even after a
  // valid time.
  return toolkit::ConsoleFailed() ? ObservationOutcome::InputEnded : ObservationOutcome::Asked;
}

}  // namespace transit
