// The JSON of the server's API: a strict reader of one flat object whose
// members are strings and numbers, and the pieces of the answers it writes.
#ifndef SERVER_JSON_TEXT_H_
#define SERVER_JSON_TEXT_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

// One member of an object: a string's value, or a number's text as written.
struct JsonMember {
  std::string Name;
  std::string Text;
  bool Number = false;
};

// What is wrong with a body, and the member to blame ("" for none).
struct JsonError {
  std::string What;
  std::string Member;
};

// ReadFlatObject: the members of a JSON object of strings and numbers.
// Given:    text, the whole body.
// Returned: true and members, in the order written; else false and error.
// Notes:    RFC 8259, strictly: blanks around the tokens, strings with
//           their escapes (\uXXXX pairs for characters above U+FFFF) and in
//           well-formed UTF-8, numbers of the JSON grammar.  A member that is
//           an object, an array, true, false or null, a name given twice and
//           anything after the object are errors; so is a string that holds
//           U+0000.
bool ReadFlatObject(std::string_view text, std::vector<JsonMember>& members, JsonError& error);

// FindMember: the member of that name, or nullptr.
const JsonMember* FindMember(const std::vector<JsonMember>& members, std::string_view name);

// JsonString: text as a JSON string with its quotes.
// Notes:    '"', '\\' and the controls are escaped, and so are '<', '>' and
//           '&' (\u003c ...) so that no answer reads as markup; a byte that
//           is not part of well-formed UTF-8 becomes U+FFFD.
std::string JsonString(std::string_view text);

// JsonNumber: a finite number with enough digits to be read back the same
// (a long double's 21 significant digits); null when value is nothing or not
// finite.
std::string JsonNumber(std::optional<long double> value);

}  // namespace server

#endif  // SERVER_JSON_TEXT_H_
