// Questions that insist on a well-formed answer: a real number or a clock time.
//
// Both ask again until the answer has the required form, and leave the answer
// text as typed in the caller's text, where it becomes the default of the
// next question.  At a terminal that is all.  From a file or a pipe a
// rejected answer is also reported on standard error with its line number
// (the lines after it answer one question later than meant) and fails the
// run, and an answer still malformed when the input has ended ends the
// dialogue: the run then fails with "QUESTION: no valid answer before the
// end of input".  A line longer than MaxLineBytes is never a valid answer:
// it is reported, and the question is asked again with the default it had.
// Once the run has failed, both return at once.
#ifndef TOOLKIT_VALIDATED_ENTRY_H_
#define TOOLKIT_VALIDATED_ENTRY_H_

#include <string>
#include <string_view>

#include "toolkit/clock_time.h"
#include "toolkit/console.h"

namespace toolkit {

// AskReal: asks for a real number.
// Given:    prompt; text, the current answer.
// Returned: text, the answer as typed; the value of ParseReal of the answer
//           with every ',' read as '.' (0 once the run has failed).  A
//           rejected answer sounds the bell.
long double AskReal(std::string_view prompt, std::string& text);

struct ClockAnswer {
  ParsedClockTime Time;
  InputState State;  // EndOfInput when the last read found the input ended
};

// AskClockTime: asks for a time of day as hh:mm:ss.
// Given:    prompt; text, the current answer.
// Returned: text, the answer as typed; ParseClockTime of it; the state of
//           the read that gave the answer.  A rejected answer is asked again
//           without a bell.
ClockAnswer AskClockTime(std::string_view prompt, std::string& text);

// QuestionName: the question a prompt asks, without its alignment blanks and
// its ": ".
std::string_view QuestionName(std::string_view prompt);

}  // namespace toolkit

#endif  // TOOLKIT_VALIDATED_ENTRY_H_
