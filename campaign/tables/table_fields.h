// What a campaign's table reader says about one record or one field of it,
// in one form for every kind of table: "LINE: what", "LINE: column 'NAME':
// "TEXT" what", and the check of an observer's name.
#ifndef CAMPAIGN_TABLES_TABLE_FIELDS_H_
#define CAMPAIGN_TABLES_TABLE_FIELDS_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "toolkit/csv_reader.h"

namespace campaign {

// RecordError: "LINE: what", LINE the record's first line.
std::string RecordError(const CsvRecord& record, const std::string& what);

// FieldError: "LINE: column 'NAME': "TEXT" what", the text shown as a
// message shows it (toolkit ShownUtf8Excerpt).
std::string FieldError(const CsvRecord& record, std::string_view column, std::string_view text,
                       std::string_view what);

// FieldCountError: "LINE: N fields where the header names M".
std::string FieldCountError(const CsvRecord& record, std::size_t expected);

// NameProblem: what is wrong with an observer's name: "is no name" for an
// empty one, "holds a line break or a control character"; empty when it is
// a name.
std::string_view NameProblem(std::string_view name);

}  // namespace campaign

#endif  // CAMPAIGN_TABLES_TABLE_FIELDS_H_
