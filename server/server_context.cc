/*
 * Ties the routes to the reducer and the views: a committed change wakes the reducer, and reads
 * take the result of the latest views.
 */
#include "server/server_context.h"

namespace server {

void AfterChange(ServerContext& context, const ChangeResult& result) {
  if (result.Committed) NoteChange(context.Reducer);
}

std::shared_ptr<const LiveResult> LatestResult(ServerContext& context) {
  return LatestViews(context.Views)->Result;
}

}  // namespace server
