// How a picture tells the four contacts apart: each its colour and its
// mark, I a circle, II a square, III a triangle, IV a diamond, so that
// they stay apart in grey too.
#ifndef CAMPAIGN_TIMINGS_CONTACT_MARKS_H_
#define CAMPAIGN_TIMINGS_CONTACT_MARKS_H_

#include <array>
#include <cstddef>
#include <string>

#include "campaign/tables/timing_table.h"

namespace campaign {

// The colours of contacts I to IV: green, blue, purple, orange.
constexpr std::array<const char*, ContactCount> ContactColours = {"#1b9e77", "#1f5fbf", "#7b3fa0",
                                                                  "#d95f02"};

// ContactMark: the mark of a contact about (x, y).
// Given:    contact, 0 to 3 for I to IV; size, the circle's radius (the
//           others of about its area); style, the attributes ("fill=...").
void ContactMark(std::string& svg, std::size_t contact, long double x, long double y,
                 long double size, const std::string& style);

}  // namespace campaign

#endif  // CAMPAIGN_TIMINGS_CONTACT_MARKS_H_
