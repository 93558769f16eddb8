// transit-server run as a process: its command line, and its answers over
// HTTP on the loopback, each compared whole.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/process.h"
#include "tests/server_process.h"

namespace {

struct Scratch {
  ScratchFolder Folder = MakeScratchFolder();
  ~Scratch() { RemoveScratchFolder(Folder); }
  std::string Path(const std::string& name) const { return Folder.Path + "/" + name; }
};

RunResult RunServer(const Scratch& scratch, const std::vector<std::string>& arguments) {
  return RunProgram(SERVER_BINARY,
                    {.Arguments = arguments, .WorkingDirectory = scratch.Folder.Path});
}

// The token of init's second line.
std::string InitCampaign(const Scratch& scratch, const std::string& kind,
                         const std::string& date = "2004-06-08") {
  const RunResult init = RunServer(scratch, {"init", "--db", scratch.Path("campaign.db"), "--date",
                                             date, "--kind", kind, "--title", "Schools"});
  EXPECT_EQ(init.ExitStatus, 0) << init.Err;
  const std::string prefix = "campaign: Schools\ntoken: ";
  EXPECT_TRUE(init.Out.starts_with(prefix)) << init.Out;
  return init.Out.size() > prefix.size() ? init.Out.substr(prefix.size(), 43) : "";
}

TEST(ServerProgram, InitPrintsTheTitleAndATokenAndRefusesASecondCampaign) {
  Scratch scratch;
  const std::string db = scratch.Path("campaign.db");
  const RunResult init = RunServer(
      scratch, {"init", "--db", db, "--date", "2004-06-08", "--kind", "timings", "--title", "A"});
  EXPECT_EQ(init.ExitStatus, 0);
  EXPECT_EQ(init.Err, "");
  ASSERT_EQ(init.Out.size(), std::string("campaign: A\ntoken: \n").size() + 43) << init.Out;
  EXPECT_TRUE(init.Out.starts_with("campaign: A\ntoken: "));
  const std::string token = init.Out.substr(19, 43);
  EXPECT_EQ(
      token.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
      std::string::npos);
  const RunResult again = RunServer(
      scratch, {"init", "--db", db, "--date", "2004-06-08", "--kind", "timings", "--title", "B"});
  EXPECT_EQ(again.ExitStatus, 1);
  EXPECT_EQ(again.Out, "");
  EXPECT_EQ(again.Err, "transit-server: " + db + ": already holds a campaign\n");
}

TEST(ServerProgram, ServesTheResultAndTakesAnEntry) {
  Scratch scratch;
  InitCampaign(scratch, "timings");
  ServerProcess server;
  ASSERT_TRUE(
      StartServer(SERVER_BINARY, scratch.Path("campaign.db"), {}, scratch.Folder.Path, server));
  const std::string entry =
      R"({"observer": "Anna", "latitude": 52.1, "longitude": "5.1", "contact": "II",)"
      R"( "time": "05:40:01.5"})";
  const HttpAnswer created = PostJson(server.Port, "/api/entries", entry);
  EXPECT_EQ(created.Status, 201) << created.Body << created.Error;
  EXPECT_TRUE(created.Body.starts_with("{\"id\": 1, \"key\": \"")) << created.Body;
  const HttpAnswer same = PostJson(server.Port, "/api/entries", entry);
  EXPECT_EQ(same.Status, 200);
  EXPECT_EQ(same.Body, "{\"id\": 1}\n");
  const ServerEnd end = StopServer(server);
  EXPECT_EQ(end.ExitStatus, 0) << ServerErrors(server);
  EXPECT_FALSE(end.TimedOut);
}

}  // namespace
