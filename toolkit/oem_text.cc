/*
 * Maps single bytes through a short table of letter pairs; ToOemText applies it to each byte of a
 * copy.
 */
#include "toolkit/oem_text.h"

namespace toolkit {

namespace {

struct OemPair {
  unsigned char Latin1;
  unsigned char Oem;
};

constexpr OemPair GermanLetters[] = {
    {196, 142},  // Ä
    {214, 153},  // Ö
    {220, 154},  // Ü
    {223, 225},  // ß
    {228, 132},  // ä
    {246, 148},  // ö
    {252, 129},  // ü
};

}  // namespace

char ToOemChar(char c) {
  const auto code = static_cast<unsigned char>(c);
  // Bytes below 128 are returned without searching the table.
  if (code < 128) return c;
  for (const OemPair& pair : GermanLetters) {
    if (pair.Latin1 == code) return static_cast<char>(pair.Oem);
  }
  return c;
}

std::string ToOemText(std::string_view text) {
  std::string converted(text);
  for (char& c : converted) c = ToOemChar(c);
  return converted;
}

}  // namespace toolkit
