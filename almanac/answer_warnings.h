// What --answers warns of on standard error, its answers unchanged: a site
// that cannot observe at the instant, and a site 2 that transit's reduction
// takes to the geocentre.
#ifndef ALMANAC_ANSWER_WARNINGS_H_
#define ALMANAC_ANSWER_WARNINGS_H_

#include <string>
#include <vector>

#include "almanac/command_line.h"
#include "almanac/request_resolution.h"

namespace almanac {

// AnswerWarnings: the warnings of a request for the answers of two sites.
// Given:    request, with its sites; resolved, its planet and instant.
// Returned: one message for each site ("site N (LAT,LON): what") where the
//           Sun is below the horizon or the planet's centre off the Sun's
//           disc; and one when transit would take site 2 to the geocentre
//           (its rule |latitude x theta| <= 1 degree, applied to the
//           answers' own texts as transit reads them), saying whether the
//           sites given the other way round avoid it.  None for fewer than
//           two sites.
std::vector<std::string> AnswerWarnings(const Request& request, const ResolvedRequest& resolved);

}  // namespace almanac

#endif  // ALMANAC_ANSWER_WARNINGS_H_
