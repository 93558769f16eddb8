#include "toolkit/csv_reader.h"

#include <algorithm>

#include "toolkit/blank_text.h"
#include "toolkit/utf8_text.h"

namespace toolkit {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr char Quote = '"';
constexpr char Comment = '#';
// What a spreadsheet's user does about a file in another encoding: the
// spreadsheets call the format so.
constexpr std::string_view NotUtf8 = "not UTF-8 text: save it as CSV UTF-8";

// Where the text is being read, and on which line.
struct Cursor {
  std::string_view Text;
  std::size_t At = 0;
  std::size_t Line = 1;
};

bool AtEnd(const Cursor& c) { return c.At >= c.Text.size(); }

// True at LF, at CR LF, or at the end of the text; a lone CR is data.
bool AtLineEnd(const Cursor& c) {
  if (AtEnd(c)) return true;
  const char ch = c.Text[c.At];
  return ch == '\n' || (ch == '\r' && c.At + 1 < c.Text.size() && c.Text[c.At + 1] == '\n');
}

void SkipLineEnd(Cursor& c) {
  if (!AtEnd(c) && c.Text[c.At] == '\r') ++c.At;
  if (!AtEnd(c) && c.Text[c.At] == '\n') {
    ++c.At;
    ++c.Line;
  }
}

// The rest of the physical line, without its line end.
std::string_view RestOfLine(const Cursor& c) {
  Cursor end = c;
  while (!AtLineEnd(end)) ++end.At;
  return c.Text.substr(c.At, end.At - c.At);
}

bool Skipped(std::string_view line) {
  return std::all_of(line.begin(), line.end(), IsBlank) || line.front() == Comment;
}

std::string LineError(std::size_t line, std::string_view what) {
  return std::to_string(line) + ": " + std::string(what);
}

std::string TooLongError(std::size_t line) {
  return LineError(line, "a field of more than " + std::to_string(MaxFieldBytes) + " bytes");
}

// ';' when the record that starts here holds one outside quotes, else ','.
char DetectSeparator(Cursor c) {
  bool quoted = false;
  for (; !AtEnd(c) && (quoted || !AtLineEnd(c)); ++c.At) {
    const char ch = c.Text[c.At];
    if (ch == Quote) quoted = !quoted;
    if (ch == ';' && !quoted) return ';';
  }
  return ',';
}

bool ParseQuotedField(Cursor& c, char separator, std::string& field, std::string& error) {
  const std::size_t startLine = c.Line;
  ++c.At;  // the opening quote
  for (;;) {
    if (AtEnd(c)) {
      error = LineError(startLine, "a quoted field is not closed");
      return false;
    }
    const char ch = c.Text[c.At++];
    if (ch == Quote) {
      if (AtEnd(c) || c.Text[c.At] != Quote) break;
      ++c.At;  // a doubled quote stands for one
    } else if (ch == '\n') {
      ++c.Line;
    }
    if (field.size() == MaxFieldBytes) {
      error = TooLongError(startLine);
      return false;
    }
    field += ch;
  }
  while (!AtEnd(c) && IsBlank(c.Text[c.At])) ++c.At;
  if (!AtLineEnd(c) && c.Text[c.At] != separator) {
    error = LineError(c.Line, "text after the closing quote of a field");
    return false;
  }
  return true;
}

bool ParseField(Cursor& c, char separator, std::string& field, std::string& error) {
  field.clear();
  const std::size_t start = c.At;
  while (!AtLineEnd(c) && IsBlank(c.Text[c.At])) ++c.At;
  if (!AtLineEnd(c) && c.Text[c.At] == Quote) return ParseQuotedField(c, separator, field, error);
  c.At = start;
  for (; !AtLineEnd(c) && c.Text[c.At] != separator; ++c.At) {
    if (c.At - start >= MaxFieldBytes) {  // the byte at c.At is one more
      error = TooLongError(c.Line);
      return false;
    }
    if (c.Text[c.At] == Quote) {
      error = LineError(c.Line, "a '\"' inside a field that is not quoted");
      return false;
    }
  }
  field = TrimBlanks(c.Text.substr(start, c.At - start));
  return true;
}

bool ParseRecord(Cursor& c, char separator, CsvRecord& record, std::string& error) {
  record.Line = c.Line;
  for (;;) {
    record.Fields.emplace_back();
    if (!ParseField(c, separator, record.Fields.back(), error)) return false;
    if (AtLineEnd(c)) break;
    ++c.At;  // the separator
  }
  SkipLineEnd(c);
  return true;
}

// The offset of the first byte that is not part of well-formed UTF-8, or npos.
std::size_t Utf8ErrorOffset(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = DecodeUtf8(text, i).Length;
    if (length == 0) return i;
    i += length;
  }
  return std::string_view::npos;
}

}  // namespace

bool ValidUtf8(std::string_view text) { return Utf8ErrorOffset(text) == std::string_view::npos; }

bool ParseCsv(std::string_view text, CsvTable& table, std::string& error) {
  if (text.starts_with(ByteOrderMark)) text.remove_prefix(ByteOrderMark.size());
  if (const std::size_t bad = Utf8ErrorOffset(text); bad != std::string_view::npos) {
    error = LineError(1 + std::count(text.begin(), text.begin() + bad, '\n'), NotUtf8);
    return false;
  }
  table = {};
  // A record a line, as a rule: the records' memory taken once, not moved
  // at each doubling.
  table.Records.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  Cursor c{.Text = text};
  while (!AtEnd(c)) {
    if (Skipped(RestOfLine(c))) {
      c.At += RestOfLine(c).size();
      SkipLineEnd(c);
      continue;
    }
    if (table.Records.empty()) table.Separator = DetectSeparator(c);
    table.Records.emplace_back();
    // A record is as wide as the header, as a rule: one allocation for its
    // fields, not one per doubling.
    if (table.Records.size() > 1) {
      table.Records.back().Fields.reserve(table.Records.front().Fields.size());
    }
    if (!ParseRecord(c, table.Separator, table.Records.back(), error)) return false;
  }
  return true;
}

}  // namespace toolkit
