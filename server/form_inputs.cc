/*
 * Builds the inputs of the site and registration forms, each starting with no error. It then
 * attaches a reported problem, translated for the page, to the input whose name the problem
 * blames.
 */
#include "server/form_inputs.h"

#include "campaign/tables/timing_table.h"
#include "server/field_problem_text.h"
#include "server/page_catalog.h"

namespace server {

std::vector<FormInput> SiteInputs(const StoredSite& site) {
  return {{"observer", PageText("form.observer"), site.Observer, "", {}},
          {"latitude", PageText("form.latitude"), site.Latitude, "", {}},
          {"longitude", PageText("form.longitude"), site.Longitude, "", {}},
          {"height", PageText("form.height"), site.Height, "", {}}};
}

std::vector<FormInput> EntryInputs(CampaignKind kind, const EntryFields& fields) {
  if (kind == CampaignKind::Timings) {
    // The select's choices are a copy of the campaign's contact names, in the order of their
    // table.
    std::vector<std::string> contacts(campaign::ContactNames.begin(), campaign::ContactNames.end());
    return {{"contact", PageText("form.contact"), fields.Contact, "", contacts},
            {"time", PageText("form.time-timing"), fields.Time, "", {}},
            {"date", PageText("form.date"), fields.Date, "", {}},
            {"uncertainty", PageText("form.uncertainty"), fields.Uncertainty, "", {}}};
  }
  return {{"time", PageText("form.time-position"), fields.Time, "", {}},
          {"x", PageText("form.x"), fields.X, "", {}},
          {"y", PageText("form.y"), fields.Y, "", {}},
          {"date", PageText("form.date"), fields.Date, "", {}}};
}

// Only the first input whose Name equals problem.Field is marked; a problem whose Field names no
// input leaves every input untouched.
bool MarkInput(std::vector<FormInput>& inputs, const FieldProblem& problem) {
  for (FormInput& input : inputs) {
    if (input.Name == problem.Field) {
      input.Error = FieldProblemText(problem.What);
      return true;
    }
  }
  return false;
}

}  // namespace server
