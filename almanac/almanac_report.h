// What transit-almanac writes: the table a person reads, the answers transit
// reads, and the list of transits.
#ifndef ALMANAC_ALMANAC_REPORT_H_
#define ALMANAC_ALMANAC_REPORT_H_

#include <string>
#include <vector>

#include "almanac/command_line.h"
#include "almanac/request_resolution.h"

// Each text below is written whole or not at all: finite is set false when
// one of its values is nan or infinite, which has no decimal text (see
// FixedText), and the text is then not to be written.

// AnswerText: the answers transit reads, one a line: the six setup answers;
// with two sites also the sites, the time and the four disc coordinates.
std::string AnswerText(const Request& request, const ResolvedRequest& resolved, bool& finite);

// TableText: the setup answers, the contacts and the sites, for a person.
std::string TableText(const Request& request, const ResolvedRequest& resolved, bool& finite);

// TransitLine: one transit as the list writes it (without the line end):
// the date of greatest transit, the planet, contacts I, II, greatest, III
// and IV in UT (with its date when on another day; '-' for II and III of a
// grazing transit) and the least separation in arcseconds.
std::string TransitLine(const TransitEvent& event, bool& finite);

// TransitsText: every transit of the years, one line each.
std::string TransitsText(int fromYear, int toYear, bool& finite);

#endif  // ALMANAC_ALMANAC_REPORT_H_
