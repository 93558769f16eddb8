#include "server/form_inputs.h"

#include "campaign/tables/timing_table.h"

namespace server {

std::vector<FormInput> SiteInputs(const StoredSite& site) {
  return {{"observer", "Name (yours or your team's, with the town)", site.Observer, "", {}},
          {"latitude", "Latitude, degrees north", site.Latitude, "", {}},
          {"longitude", "Longitude, degrees east", site.Longitude, "", {}},
          {"height", "Height, metres (optional)", site.Height, "", {}}};
}

std::vector<FormInput> EntryInputs(CampaignKind kind, const EntryFields& fields) {
  if (kind == CampaignKind::Timings) {
    std::vector<std::string> contacts(campaign::ContactNames.begin(), campaign::ContactNames.end());
    return {{"contact", "Contact", fields.Contact, "", contacts},
            {"time", "Time, UT, hh:mm:ss with any decimals", fields.Time, "", {}},
            {"date", "Date, UT, YYYY-MM-DD (optional)", fields.Date, "", {}},
            {"uncertainty", "Uncertainty, seconds (optional)", fields.Uncertainty, "", {}}};
  }
  return {{"time", "Time, UT, hh:mm:ss", fields.Time, "", {}},
          {"x", "x, solar radii, west", fields.X, "", {}},
          {"y", "y, solar radii, north", fields.Y, "", {}},
          {"date", "Date, UT, YYYY-MM-DD (optional)", fields.Date, "", {}}};
}

bool MarkInput(std::vector<FormInput>& inputs, const FieldProblem& problem) {
  for (FormInput& input : inputs) {
    if (input.Name == problem.Field) {
      input.Error = problem.What;
      return true;
    }
  }
  return false;
}

}  // namespace server
