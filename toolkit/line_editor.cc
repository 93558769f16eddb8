#include "toolkit/line_editor.h"

#include <cerrno>
#include <cstdio>

#include <histedit.h>
#include <unistd.h>

namespace toolkit {

namespace {

constexpr int HistorySize = 500;

// Bindings beyond libedit's Emacs defaults, so that the keys do what they do
// in a shell: Ctrl-U cuts back to the start, Ctrl-W the word before the
// cursor, and Home, End and Delete in the forms terminals send.
constexpr const char* ExtraBindings[][2] = {
    {"^U", "vi-kill-line-prev"},        {"^W", "ed-delete-prev-word"},
    {"\033[H", "ed-move-to-beg"},       {"\033[F", "ed-move-to-end"},
    {"\033OH", "ed-move-to-beg"},       {"\033OF", "ed-move-to-end"},
    {"\033[1~", "ed-move-to-beg"},      {"\033[4~", "ed-move-to-end"},
    {"\033[7~", "ed-move-to-beg"},      {"\033[8~", "ed-move-to-end"},
    {"\033[3~", "ed-delete-next-char"},
};

// The editor of the run; libedit asks for the prompt through a function.
struct Editor {
  EditLine* Line = nullptr;
  History* Answers = nullptr;
  FILE* In = nullptr;
  FILE* Out = nullptr;
  FILE* Err = nullptr;
  std::string Prompt;
};

Editor State;

char* CurrentPrompt(EditLine*) { return State.Prompt.data(); }

FILE* OpenStream(int fd, const char* mode) {
  const int copy = dup(fd);
  if (copy < 0) return nullptr;
  FILE* stream = fdopen(copy, mode);
  if (stream == nullptr) close(copy);
  return stream;
}

void CloseStreams() {
  for (FILE** stream : {&State.In, &State.Out, &State.Err}) {
    if (*stream != nullptr) std::fclose(*stream);
    *stream = nullptr;
  }
}

}  // namespace

bool StartLineEditor(std::string_view program, int in, int out, int err) {
  State.In = OpenStream(in, "r");
  State.Out = OpenStream(out, "w");
  State.Err = OpenStream(err, "w");
  if (State.In == nullptr || State.Out == nullptr || State.Err == nullptr) {
    CloseStreams();
    return false;
  }
  const std::string name(program);  // el_init copies it
  State.Line = el_init(name.c_str(), State.In, State.Out, State.Err);
  State.Answers = history_init();
  if (State.Line == nullptr || State.Answers == nullptr) {
    StopLineEditor();
    return false;
  }
  HistEvent event;
  history(State.Answers, &event, H_SETSIZE, HistorySize);
  el_set(State.Line, EL_EDITOR, "emacs");
  el_set(State.Line, EL_HIST, history, State.Answers);
  el_set(State.Line, EL_PROMPT, CurrentPrompt);
  el_set(State.Line, EL_SIGNAL, 1);  // the terminal is restored on an interrupt
  for (const auto& binding : ExtraBindings) {
    el_set(State.Line, EL_BIND, binding[0], binding[1], nullptr);
  }
  return true;
}

LineStatus ReadEditedLine(std::string_view prompt, std::string& line, int& error) {
  State.Prompt.assign(prompt);
  line.clear();
  int count = 0;
  const char* typed = el_gets(State.Line, &count);
  if (count < 0) {
    error = errno != 0 ? errno : EIO;
    return LineStatus::Error;
  }
  if (typed == nullptr || count == 0) return LineStatus::EndOfInput;
  line.assign(typed, static_cast<std::size_t>(count));
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (!line.empty()) {
    HistEvent event;
    history(State.Answers, &event, H_ENTER, line.c_str());
  }
  return LineStatus::Line;
}

void StopLineEditor() {
  if (State.Line != nullptr) el_end(State.Line);
  if (State.Answers != nullptr) history_end(State.Answers);
  State.Line = nullptr;
  State.Answers = nullptr;
  CloseStreams();
}

}  // namespace toolkit
