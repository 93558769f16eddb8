// ParseReal against a grammar of its own: a table-driven automaton over the
// characters of the answer, and strtold on the same text for the value.
//
// An accepted text must be a sentence of the grammar and have the value the C
// library gives it (a mantissa without digits is zero); a rejected text must
// break the grammar at the position reported, or be a number beyond the range
// of the extended reals, reported at the start of the number.

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/check.h"
#include "toolkit/real_parser.h"

namespace {

enum State { Blanks, Sign, Integer, Point, Fraction, ExponentLetter, ExponentSign, Exponent, Dead };
enum Class { Blank, SignChar, Digit, Dot, Letter, Other };

Class ClassOf(unsigned char c) {
  if (c == ' ') return Blank;
  if (c == '+' || c == '-') return SignChar;
  if (c >= '0' && c <= '9') return Digit;
  if (c == '.') return Dot;
  if (c == 'e' || c == 'E') return Letter;
  return Other;
}

// Next[state][class].
constexpr State Next[8][6] = {
    /* Blanks */ {Blanks, Sign, Integer, Point, ExponentLetter, Dead},
    /* Sign */ {Dead, Dead, Integer, Point, ExponentLetter, Dead},
    /* Integer */ {Dead, Dead, Integer, Point, ExponentLetter, Dead},
    /* Point */ {Dead, Dead, Fraction, Dead, ExponentLetter, Dead},
    /* Fraction */ {Dead, Dead, Fraction, Dead, ExponentLetter, Dead},
    /* ExponentLetter */ {Dead, ExponentSign, Exponent, Dead, Dead, Dead},
    /* ExponentSign */ {Dead, Dead, Exponent, Dead, Dead, Dead},
    /* Exponent */ {Dead, Dead, Exponent, Dead, Dead, Dead},
};

bool Accepting(State s) { return s == Integer || s == Point || s == Fraction || s == Exponent; }

struct Verdict {
  bool Accepted;
  std::size_t FaultPosition;  // 1-based, when not accepted
  bool MantissaDigits;        // a digit before the exponent
  std::size_t NumberStart;    // index of the first character after the blanks
};

Verdict Judge(std::string_view text) {
  Verdict v{false, 0, false, 0};
  State s = Blanks;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Class c = ClassOf(static_cast<unsigned char>(text[i]));
    if (s == Blanks && c != Blank && v.NumberStart == 0) v.NumberStart = i;
    const State next = Next[s][c];
    if (next == Dead) {
      v.FaultPosition = i + 1;
      return v;
    }
    if (c == Digit && (next == Integer || next == Fraction)) v.MantissaDigits = true;
    s = next;
  }
  if (s == Blanks) v.NumberStart = text.size();
  v.Accepted = Accepting(s);
  if (!v.Accepted) v.FaultPosition = text.size() + 1;
  return v;
}

bool SameReal(long double a, long double b) { return a == b && std::signbit(a) == std::signbit(b); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const toolkit::ParsedReal parsed = toolkit::ParseReal(text);
  const Verdict verdict = Judge(text);

  if (!verdict.Accepted) {
    Check(parsed.ErrorPosition == verdict.FaultPosition, "rejected at the grammar's fault", text);
    return 0;
  }
  if (!verdict.MantissaDigits) {
    Check(parsed.ErrorPosition == 0 && parsed.Value == 0.0L, "a mantissa without digits is zero",
          text);
    return 0;
  }
  // A sentence of the grammar holds no NUL, so the C library sees all of it.
  char* end = nullptr;
  errno = 0;
  const long double expected = std::strtold(text.c_str(), &end);
  Check(end == text.c_str() + text.size(), "the C library reads the whole sentence", text);
  if (std::isinf(expected)) {
    Check(parsed.ErrorPosition == verdict.NumberStart + 1,
          "a number beyond the range is rejected at its start", text);
    return 0;
  }
  Check(parsed.ErrorPosition == 0, "a sentence in range is accepted", text);
  Check(SameReal(parsed.Value, expected), "the value is that of strtold", text);
  return 0;
}
