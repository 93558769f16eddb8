/*
 * Readies the record before the setup dialogue asks anything: the catalog is loaded and English
 * selected, the defaults become the first answers, and the introduction is shown.
 */
#include "transit/start_program.h"

#include "toolkit/console.h"
#include "toolkit/text_file.h"
#include "transit/answer_table.h"
#include "transit/message_catalog.h"

namespace transit {

void StartProgram(TransitData& data) {
  LoadMessageCatalog(data);
  data.CurrentLanguage = Language::English;
  InstallDefaults(data);
  toolkit::WriteEmptyLine();
  toolkit::ShowTextFile(std::string(IntroductionFile));
  toolkit::WriteEmptyLine();
}

}  // namespace transit
