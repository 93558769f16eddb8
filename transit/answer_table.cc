#include "transit/answer_table.h"

void InstallDefaults(TransitData& data) {
  for (const AnswerEntry& entry : AnswerTable) data.*entry.Text = entry.Default;
}
