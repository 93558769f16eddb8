// The program at a terminal: a pseudo-terminal types the keys and reads the
// screen's bytes.  An end of input typed with Ctrl-D answers Enter to the
// question in hand and lasts for that read only; with standard output on the
// terminal too, answers are edited with libedit and recalled with Up.

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/process.h"

namespace TRANSIT_TEST_FILE {

using namespace std::chrono_literals;

constexpr auto WaitLimit = 20s;
constexpr std::string_view CtrlD = "\x04";
constexpr std::string_view Left = "\x1b[D";
constexpr std::string_view Up = "\x1b[A";

// A prompt right-aligned to 49 columns with its default.
std::string Ask(std::string_view label, std::string_view answer) {
  return std::string(49 - label.size(), ' ') + std::string(label) + " (" + std::string(answer) +
         ") ";
}

// The program on a pseudo-terminal: what it has written to the terminal so
// far, and its standard output when that goes to a file instead.
struct Terminal {
  int Master = -1;
  pid_t Pid = -1;
  std::string Screen;
  std::size_t Seen = 0;  // how much of Screen the waits have passed
};

Terminal Start(const ScratchFolder& folder, bool outputToFile) {
  Terminal t;
  t.Pid = forkpty(&t.Master, nullptr, nullptr, nullptr);
  if (t.Pid == 0) {
    if (chdir(folder.Path.c_str()) != 0) _exit(126);
    setenv("TERM", "xterm", 1);
    if (outputToFile) {
      const int fd = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(fd, 1);
      close(fd);
    }
    execl(TRANSIT_BINARY, "transit", static_cast<char*>(nullptr));
    _exit(127);
  }
  return t;
}

// Reads from the terminal until its screen shows text after what the last
// wait saw, or the time is up.
bool WaitFor(Terminal& t, std::string_view text) {
  const auto deadline = std::chrono::steady_clock::now() + WaitLimit;
  for (;;) {
    const std::size_t at = t.Screen.find(text, t.Seen);
    if (at != std::string::npos) {
      t.Seen = at + text.size();
      return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd fd{t.Master, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(t.Master, buffer, sizeof buffer);
    if (n <= 0) return false;  // the program has gone
    t.Screen.append(buffer, static_cast<std::size_t>(n));
  }
}

// Waits until the line editor reads the terminal: libedit takes it out of
// canonical mode for every answer.  A Ctrl-D typed before that would reach
// the line discipline in canonical mode, which keeps it as a NUL byte for a
// reader that switches over afterwards, and the end of input would be lost.
bool WaitForLineEditor(const Terminal& t) {
  const auto deadline = std::chrono::steady_clock::now() + WaitLimit;
  termios mode{};
  while (tcgetattr(t.Master, &mode) == 0 && (mode.c_lflag & ICANON) != 0) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

void Type(Terminal& t, std::string_view keys) {
  ASSERT_EQ(write(t.Master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
}

// True when the program is still running a little after the last keys: it
// waits for the next answer.
bool StillWaiting(const Terminal& t) {
  std::this_thread::sleep_for(300ms);
  int status = 0;
  return waitpid(t.Pid, &status, WNOHANG) == 0;
}

// Its exit status, after reading whatever it still writes; -1 when it has
// not ended by itself within the wait, and is then killed.
int Finish(Terminal& t) {
  WaitFor(t, "\x01");  // reads to the end of the output: nothing writes this byte
  int status = 0;
  pid_t ended = 0;
  const auto deadline = std::chrono::steady_clock::now() + WaitLimit;
  while ((ended = waitpid(t.Pid, &status, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(10ms);
  }
  if (ended == 0) {
    kill(t.Pid, SIGKILL);
    waitpid(t.Pid, &status, 0);
  }
  close(t.Master);
  return ended != 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Stop(Terminal& t) {
  kill(t.Pid, SIGKILL);
  Finish(t);
}

class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = MakeScratchFolder(); }
  void TearDown() override { RemoveScratchFolder(folder_); }
  ScratchFolder folder_;
};

TEST_F(TerminalTest, CtrlDAnswersEnterOnceAndTheNextQuestionWaits) {
  // With output on the terminal, answers go through the line editor; with
  // output to a file, through the plain line reader.  Both behave alike.
  for (bool outputToFile : {false, true}) {
    SCOPED_TRACE(outputToFile ? "output to a file" : "output on the terminal");
    Terminal t = Start(folder_, outputToFile);
    Type(t, "\r");  // the right ascension keeps its default
    if (!outputToFile) {
      ASSERT_TRUE(WaitFor(t, Ask("Declination in deg: ", "17.48")));
      ASSERT_TRUE(WaitForLineEditor(t));
    } else {
      std::this_thread::sleep_for(100ms);
    }
    Type(t, CtrlD);
    if (!outputToFile) {
      ASSERT_TRUE(WaitFor(t, Ask("Angular radius of the Sun in arcminutes: ", "15.84")));
    }
    EXPECT_TRUE(StillWaiting(t));
    Type(t, "16\r");
    if (!outputToFile) {
      ASSERT_TRUE(WaitFor(t, Ask("Sideral time in Greenwich at 0.00 UT (hh:mm:ss): ", "15:08:57")));
    }
    EXPECT_TRUE(StillWaiting(t));
    Stop(t);
  }
}

// Enter at each of the next questions, each typed once its prompt is shown
// (every prompt ends in its default's ") ").
void EnterAt(Terminal& t, int questions) {
  for (int i = 0; i < questions; ++i) {
    ASSERT_TRUE(WaitFor(t, ") ")) << "question " << i + 1;
    Type(t, "\r");
  }
}

// Ctrl-D at the time question of an observation after the first ends the run.
TEST_F(TerminalTest, CtrlDAtALaterTimeQuestionEndsTheRun) {
  Terminal t = Start(folder_, false);
  EnterAt(t, 17);
  ASSERT_TRUE(WaitFor(t, "1 Astronomical Unit (AU) : 23745 RE"));
  ASSERT_TRUE(WaitFor(t, Ask("Time (UT in hh:mm:ss): ", "14:00:00")));
  ASSERT_TRUE(WaitForLineEditor(t));
  Type(t, CtrlD);
  EXPECT_EQ(Finish(t), 0);
}

// "4", Left, "5", Enter answers 54; Up recalls the answer before; neither
// key leaves an escape byte in an answer.  The next observation shows each
// answer as its default.
TEST_F(TerminalTest, AnswersAreEditedAndRecalled) {
  Terminal t = Start(folder_, false);
  EnterAt(t, 13);  // the setup and the first time keep their defaults
  ASSERT_TRUE(WaitFor(t, Ask("x1: ", "-0.3639")));
  Type(t, "4");
  Type(t, Left);
  Type(t, "5\r");
  ASSERT_TRUE(WaitFor(t, Ask("y1: ", "-0.1945")));
  Type(t, Up);
  Type(t, "\r");
  ASSERT_TRUE(WaitFor(t, Ask("x2: ", "-0.4140")));
  Type(t, "\r");
  ASSERT_TRUE(WaitFor(t, Ask("y2: ", "-0.1837")));
  Type(t, "\r");
  ASSERT_TRUE(WaitFor(t, Ask("Time (UT in hh:mm:ss): ", "14:00:00")));
  Type(t, "\r");
  ASSERT_TRUE(WaitFor(t, Ask("x1: ", "54")));
  Type(t, "\r");
  ASSERT_TRUE(WaitFor(t, Ask("y1: ", "54")));
  Stop(t);
}

}  // namespace TRANSIT_TEST_FILE
