// What is wrong with a field of a form, as the pages show it beside the
// field: the store's checks say it in English (the API's words), and the
// pages say it again in their language.
#ifndef SERVER_FIELD_PROBLEM_TEXT_H_
#define SERVER_FIELD_PROBLEM_TEXT_H_

#include <string>

namespace server {

// FieldProblemText: a field's problem in the page's language.
// Given:    what, a FieldProblem's What in the checks' English: "\"12:7x\"
//           is not a time of day hh:mm:ss", "the entry is withdrawn", ...
// Returned: the catalog's text of its kind (page_catalog.h), with what the
//           user typed and the numbers as they were; a problem of no kind
//           the pages know, as it is.
std::string FieldProblemText(const std::string& what);

}  // namespace server

#endif  // SERVER_FIELD_PROBLEM_TEXT_H_
