// The program's messages in German and English.
#ifndef TRANSIT_MESSAGE_CATALOG_H_
#define TRANSIT_MESSAGE_CATALOG_H_

#include <string_view>

#include "transit/transit_data.h"

// LoadMessageCatalog: fills slots 1 to 20 of both languages; 21 to 30 stay empty.
void LoadMessageCatalog(TransitData& data);

// CatalogText: the text of a slot (1 to 30) in the current language.
std::string_view CatalogText(const TransitData& data, int slot);

#endif  // TRANSIT_MESSAGE_CATALOG_H_
