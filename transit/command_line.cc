/*
 * Turns the arguments into one of four actions and carries out all but the dialogue.
 * ParseCommandLine leaves option handling to the toolkit's scanner and then refuses any operand.
 * ShowUsage builds its text from a fixed head, one numbered line per AnswerTable entry and a fixed
 * tail, so the listed questions and defaults follow the table. ShowUsage and ShowVersion open the
 * console only to write their text, and its close status is their exit status.
 */
#include "transit/command_line.h"

#include <cstdio>
#include <string>

#include "toolkit/command_line.h"
#include "toolkit/console.h"
#include "transit/answer_table.h"
#include "transit/transit_run.h"

namespace transit {

namespace {

constexpr std::string_view UsageLineEnd = "\n";

constexpr std::string_view UsageHead =
    "Usage: transit [-h | --help | --version]\n"
    "\n"
    "Reduces a transit of Mercury or Venus across the Sun, observed at one instant\n"
    "from two sites (on the Earth, or one in space), to the parallax of the Sun and\n"
    "the astronomical unit in Earth radii, in 80-bit extended precision.\n"
    "\n"
    "The questions, in order, with their units and built-in defaults (Enter keeps\n"
    "the answer shown in parentheses):\n";

constexpr std::string_view UsageTail =
    "\n"
    "Answers 1 to 12 are asked once; 13 to 17 again for every observation, with the\n"
    "last answers as defaults.  A site at 1.1 Earth radii or nearer is on the Earth\n"
    "(geographic latitude and longitude); farther, it is in space (declination and\n"
    "right ascension).\n"
    "\n"
    "A file of answers holds one answer a line in this order, LF or CR LF; an empty\n"
    "line keeps the default: transit < answers.txt.  The run ends when the input\n"
    "ends at the time question of an observation after the first.  From a file, a\n"
    "rejected answer is reported on standard error with its line number.\n"
    "\n"
    "Exit status: 0 when the run ends at the end of its input; 1 when the console\n"
    "fails, an answer from a file was rejected, or the input ends on a rejected\n"
    "answer; 2 for a wrong argument.\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this text\n"
    "  --version      show the version\n"
    "Each stands alone; any other argument is refused.\n"
    "\n"
    "See man transit.\n";

// "  N  MEANING, UNIT (DEFAULT)"
std::string QuestionLine(std::size_t number, const AnswerEntry& entry) {
  // For 17 entries the head is always "%3zu" plus two blanks, e.g. "  9  " for 9: five characters
  // and the terminator, within eight bytes.
  char head[8];
  std::snprintf(head, sizeof head, "%3zu  ", number);
  std::string line(head);
  line.append(entry.Meaning).append(", ").append(entry.Unit);
  line.append(" (").append(entry.Default).append(")").append(UsageLineEnd);
  return line;
}

// The console lives only for this one write, so whatever CloseConsole reports about standard
// output becomes the exit status.
int WriteOnly(std::string_view text) {
  toolkit::OpenConsole(TransitProgramName, {});
  toolkit::WriteText(text);
  return toolkit::CloseConsole();
}

}  // namespace

Command ParseCommandLine(int argc, const char* const* argv) {
  const toolkit::ScannedCommand scan = toolkit::ScanCommandLine(argc, argv, {});
  switch (scan.Request) {
    case toolkit::CommandRequest::Help:
      return {CommandAction::Usage, {}, {}};
    case toolkit::CommandRequest::Version:
      return {CommandAction::Version, {}, {}};
    case toolkit::CommandRequest::Wrong:
      return {CommandAction::Refuse, scan.What, scan.Why};
    case toolkit::CommandRequest::Run:
      break;
  }
  // The scanner passes operands through under Run. The answers come from standard input, so the
  // first operand is refused as the argument at fault.
  if (!scan.Operands.empty()) {
    return {CommandAction::Refuse, scan.Operands.front(), std::string(toolkit::UnexpectedArgument)};
  }
  return {CommandAction::Dialogue, {}, {}};
}

int ShowUsage() {
  std::string text(UsageHead);
  // Numbers start at 1 to match the tail's "Answers 1 to 12" and "13 to 17".
  for (std::size_t i = 0; i < AnswerTable.size(); ++i) text += QuestionLine(i + 1, AnswerTable[i]);
  text += UsageTail;
  return WriteOnly(text);
}

int ShowVersion() { return WriteOnly(toolkit::VersionText(TransitProgramName)); }

int RefuseCommand(const Command& command) {
  return toolkit::RefuseCommandLine(TransitProgramName, command.What, command.Why);
}

}  // namespace transit
