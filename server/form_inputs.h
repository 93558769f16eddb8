// The inputs of the pages' forms: each field's name and label, the value it
// shows again and the fault shown beside it.
#ifndef SERVER_FORM_INPUTS_H_
#define SERVER_FORM_INPUTS_H_

#include <string>
#include <vector>

#include "server/campaign_store.h"
#include "server/entry_fields.h"

namespace server {

// One input of a form, with the value it keeps and its error, if any.
struct FormInput {
  std::string Name;                  // the field's name
  std::string Label;                 // what the page calls it
  std::string Value;                 // as given, shown again
  std::string Error;                 // "" when it reads
  std::vector<std::string> Choices;  // a select of these, when not empty
};

// SiteInputs: the registration form's inputs (observer, latitude,
// longitude, height), showing site's fields.
std::vector<FormInput> SiteInputs(const StoredSite& site);

// EntryInputs: the site page's inputs of an entry, showing fields: for
// timings contact (a select of I to IV), time, date and uncertainty; for
// positions time, x, y and date.
std::vector<FormInput> EntryInputs(CampaignKind kind, const EntryFields& fields);

// MarkInput: puts a problem beside its input, in the page's language
// (FieldProblemText).
// Returned: false when no input is to blame (the page shows it above).
bool MarkInput(std::vector<FormInput>& inputs, const FieldProblem& problem);

}  // namespace server

#endif  // SERVER_FORM_INPUTS_H_
