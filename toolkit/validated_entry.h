// Questions that insist on a well-formed answer: a real number or a clock time.
//
// Both ask again until the answer has the required form, and leave the answer
// text as typed in the caller's text, where it becomes the default of the
// next question.  An answer that is still malformed when the input has ended
// can never be corrected: the program then ends with exit status 1.
#ifndef TOOLKIT_VALIDATED_ENTRY_H_
#define TOOLKIT_VALIDATED_ENTRY_H_

#include <string>
#include <string_view>

#include "toolkit/console.h"

// AskReal: asks for a real number.
// Given:    prompt; text, the current answer.
// Returned: text, the answer as typed; the value of ParseReal of the answer
//           with every ',' read as '.'.  A rejected answer sounds the bell.
long double AskReal(std::string_view prompt, std::string& text);

struct ClockAnswer {
  long double Hours;
  InputState State;  // EndOfInput when the last read found the input ended
};

// AskClockTime: asks for a time of day as hh:mm:ss.
// Given:    prompt; text, the current answer.
// Returned: text, the answer as typed; the decimal hours of ParseClockTime;
//           the state of the read that gave the answer.  A rejected answer is
//           asked again without a bell.
ClockAnswer AskClockTime(std::string_view prompt, std::string& text);

#endif  // TOOLKIT_VALIDATED_ENTRY_H_
