// Text as XML character data: every byte a well-formed XML document may hold.
#ifndef CAMPAIGN_COMMON_XML_TEXT_H_
#define CAMPAIGN_COMMON_XML_TEXT_H_

#include <string>
#include <string_view>

namespace campaign {

// XmlEscaped: text with &, <, >, " and ' as XML entities, and every
// character that XML 1.0 does not allow replaced by U+FFFD.
// Given:    text, UTF-8.
// Returned: the text, fit for an element's content or an attribute.
// Notes:    XML allows tab, LF, CR, U+0020 to U+D7FF, U+E000 to U+FFFD and
//           U+10000 to U+10FFFF; so the other controls, U+FFFE and U+FFFF
//           become U+FFFD, and so does each byte that is not part of
//           well-formed UTF-8 (a surrogate, an overlong form, a lone byte).
std::string XmlEscaped(std::string_view text);

}  // namespace campaign

#endif  // CAMPAIGN_COMMON_XML_TEXT_H_
