// transit-campaign run as a process on fields that a terminal would act on
// or that are far too long: its messages stay one short line.

#include <string>

#include <gtest/gtest.h>

#include "campaign/program_run.h"

namespace {

// Six setup lines, all valid, so each case fails on the field it is about; the last case changes
// only the sixth line to show a setup message.
const std::string SunAnswers = "74.95\n22.68\n15.77\n16:57:54\n1.01487\n0.7262\n";
const std::string Header = "observer,latitude,longitude,time,x,y\n";
// One pair of observers at a single time, placed after a faulty row so the file still holds a
// pair.
const std::string Pair = "a,10,20,05:00:00,0.1,0.2\nb,30,40,05:00:00,0.1,0.2\n";

// A scratch folder made on construction and removed on destruction, so each case starts empty and
// leaves nothing behind.
struct Scratch {
  std::string Folder = MakeScratchFolder();
  ~Scratch() { RemoveScratchFolder(Folder); }
  std::string Path(const std::string& name) const { return Folder + "/" + name; }
};

// Each message as its field's bytes are shown: control bytes as \xNN, a cut
// after 60 bytes with "...".
TEST(FieldTextTest, MessagesShowFieldsEscapedAndCut) {
  // Ten million digits, far beyond the 60-byte cut, so the message must not echo the whole field.
  const std::string big(10'000'000, '7');
  struct Case {
    const char* Name;
    std::string Observations;
    std::string Setup;
    std::string Message;
  };
  const Case cases[] = {
      {"a name with a line end", Header + "\"a\r\nb\",10,20,05:00:00,0.1,0.2\n" + Pair, SunAnswers,
       "obs.csv:2: column 'observer': \"a\\x0D\\x0Ab\" holds a line break or a control "
       "character"},
      {"a name with a NUL byte", Header + std::string("a\0z,10,20,05:00:00,0.1,0.2\n", 27) + Pair,
       SunAnswers,
       "obs.csv:2: column 'observer': \"a\\x00z\" holds a line break or a control character"},
      {"a terminal's escape in a number", Header + "a,10,\x1B[2J\x1B]0;x\x07,05:00:00,0.1,0.2\n",
       SunAnswers, "obs.csv:2: column 'longitude': \"\\x1B[2J\\x1B]0;x\\x07\" is not a number"},
      {"a C1 control in a header",
       "observer,latitude,longitude,time,x,y,\xC2\x9B"
       "31m\n" +
           Pair,
       SunAnswers, "obs.csv:1: unknown column '\\xC2\\x9B31m'"},
      {"a 10 MB number", Header + "a,10," + big + "x,05:00:00,0.1,0.2\n" + Pair, SunAnswers,
       "obs.csv:2: column 'longitude': \"" + std::string(60, '7') + "...\" is not a number"},
      {"a long name twice at one time",
       Header + std::string(70, 'n') + ",1,2,05:00:00,0,0\n" + std::string(70, 'n') +
           ",1,2,05:00:00,0,0\n",
       SunAnswers,
       "obs.csv:3: observer '" + std::string(60, 'n') + "...' twice at 05:00:00 (first on line 2)"},
      {"a setup answer with an escape", Header + Pair,
       "74.95\n22.68\n15.77\n16:57:54\n1.01487\n0.7\x1B[1m\n",
       "setup.txt:6: distance ratio: \"0.7\\x1B[1m\" is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Scratch scratch;
    WriteFile(scratch.Path("obs.csv"), c.Observations);
    WriteFile(scratch.Path("setup.txt"), c.Setup);
    // The program runs in the scratch folder with relative paths, so the messages show the file
    // names as given.
    const ProgramResult result =
        RunProgram(CAMPAIGN_BINARY, {"--setup", "setup.txt", "obs.csv"}, "", scratch.Folder);
    // Each fault must end with status 1, exactly one line on standard error and nothing on
    // standard output.
    EXPECT_EQ(result.ExitStatus, 1);
    EXPECT_EQ(result.Err, "transit-campaign: " + c.Message + "\n");
    EXPECT_EQ(result.Out, "");
  }
}

}  // namespace
