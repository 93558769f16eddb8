/*
 * Picks the comma or point grammar of the real parser; any nonzero error position gives no value.
 */
#include "toolkit/field_values.h"

#include "toolkit/real_parser.h"

namespace toolkit {

std::optional<long double> ReadFieldNumber(std::string_view text, bool decimalComma) {
  const ParsedReal parsed = decimalComma ? ParseDecimalCommaReal(text) : ParseReal(text);
  if (parsed.ErrorPosition != 0) return std::nullopt;
  return parsed.Value;
}

}  // namespace toolkit
