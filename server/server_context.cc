#include "server/server_context.h"

namespace server {

void AfterChange(ServerContext& context, const ChangeResult& result) {
  if (result.Committed) NoteChange(context.Reducer);
}

std::shared_ptr<const ResultViews> LatestViews(ServerContext& context) {
  return ViewsOf(context.Views, context.Desk.Campaign, CurrentResult(context.Reducer));
}

}  // namespace server
