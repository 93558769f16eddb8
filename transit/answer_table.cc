/*
 * Copies each table default into its answer field through the member pointer.
 */
#include "transit/answer_table.h"

namespace transit {

void InstallDefaults(TransitData& data) {
  for (const AnswerEntry& entry : AnswerTable) data.*entry.Text = entry.Default;
}

}  // namespace transit
