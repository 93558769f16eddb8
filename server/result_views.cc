/*
 * Makes the published views of each live result and serves them to readers. StartViews waits for
 * the first result, publishes its views and starts RunViewer, which publishes new views for each
 * later result. Readers take LatestViews under the lock and keep a shared pointer that stays valid
 * after a swap. The first result page and the history picture are made for every catalog language
 * up front. Later pages and the entries' JSON are made on first request under the LaterPages lock
 * and then cached.
 */
#include "server/result_views.h"

#include <optional>
#include <utility>

#include "server/api_json.h"
#include "server/history_views.h"
#include "server/html_pages.h"
#include "server/page_catalog.h"

namespace server {
namespace {

// Stands in for a result with no history pointer, so every view can read one history.
const std::vector<HistoryPoint> NoHistory;

const std::vector<HistoryPoint>& HistoryOf(const LiveResult& result) {
  return result.History ? *result.History : NoHistory;
}

// The views are wrapped before the lock is taken, so readers wait only for the swap.
void Publish(ResultViewer& viewer, ResultViews views) {
  auto made = std::make_shared<const ResultViews>(std::move(views));
  std::lock_guard<std::mutex> lock(viewer.Lock);
  viewer.Latest = std::move(made);
}

// Makes the views of each result published after the one seen: of the
// latest only, when several came during one making.
void RunViewer(ResultViewer* viewer, LiveReducer* reducer, std::uint64_t seen) {
  std::shared_ptr<const LiveResult> result;
  // WaitForResult updates seen and result, and the loop ends when it returns false.
  while (WaitForResult(*reducer, seen, result)) {
    Publish(*viewer, MakeViews(viewer->Campaign, std::move(result)));
  }
}

// A later page from its map, made by make under the lock when it is not
// there yet: two readers of one new page wait for one making.
template <typename Key, typename Make>
const CodedBody* LaterPage(std::map<Key, std::shared_ptr<const CodedBody>>& made, LaterPages& later,
                           const Key& key, Make make) {
  std::lock_guard<std::mutex> lock(later.Lock);
  // The first read of a key inserts an empty pointer, which is filled just below.
  std::shared_ptr<const CodedBody>& page = made[key];
  // make runs under the one lock, so makings of different pages also wait for each other.
  if (!page) page = std::make_shared<const CodedBody>(CodeBody(make()));
  return page.get();
}

// A result page in a language: its language links lead to the same page
// whichever request made it.
std::string ResultPageIn(std::size_t language, const CampaignRecord& campaign,
                         const LiveResult& result, const EntryPage& page) {
  // Page 1 lives at /result, every other page at /result?page=N.
  const std::string address =
      page.Number == 1 ? "/result" : "/result?page=" + std::to_string(page.Number);
  // The locale is set only for this making and then given back.
  const PageLocale before = SetPageLocale({.Language = language, .Address = address});
  std::string html = ResultPage(campaign, result, page);
  SetPageLocale(before);
  return html;
}

}  // namespace

ResultViews MakeViews(const CampaignRecord& campaign, std::shared_ptr<const LiveResult> result) {
  const LiveResult& r = *result;
  ResultViews views{.Campaign = campaign,
                    .Result = result,
                    .Pages = {},
                    .ResidualsSvg = CodeBody(r.ResidualsSvg),
                    .MapSvg = CodeBody(r.MapSvg),
                    .PlacesSvg = CodeBody(r.PlacesSvg),
                    .Later = std::make_shared<LaterPages>(),
                    .HistorySvgs = {},
                    .HistoryJson = CodeBody(HistoryJson(HistoryOf(r)) + "\n")};
  // The result is dereferenced without a check, so PageOfEntries has to give page 1 for any count,
  // zero included.
  const EntryPage first = *PageOfEntries(r.All.size(), 1);
  // One first page and one picture per catalog, indexed by language.
  for (std::size_t language = 0; language < PageCatalogs().size(); ++language) {
    views.Pages.push_back(CodeBody(ResultPageIn(language, campaign, r, first)));
    const PageLocale before = SetPageLocale({.Language = language, .Address = "/"});
    views.HistorySvgs.push_back(CodeBody(HistorySvg(HistoryOf(r))));
    SetPageLocale(before);
  }
  return views;
}

const CodedBody* ResultPageView(const ResultViews& views, std::size_t number) {
  const std::optional<EntryPage> page = PageOfEntries(views.Result->All.size(), number);
  if (!page) return nullptr;
  const std::size_t asked = CurrentPageLocale().Language;
  // An unknown language falls back to catalog 0.
  const std::size_t language = asked < views.Pages.size() ? asked : 0;
  // Page 1 is ready-made, and later pages are cached by language and number.
  if (number == 1) return &views.Pages[language];
  return LaterPage(views.Later->Html, *views.Later, std::pair(language, number),
                   [&] { return ResultPageIn(language, views.Campaign, *views.Result, *page); });
}

const CodedBody& HistorySvgView(const ResultViews& views) {
  const std::size_t asked = CurrentPageLocale().Language;
  return views.HistorySvgs[asked < views.HistorySvgs.size() ? asked : 0];
}

const CodedBody* EntriesJsonView(const ResultViews& views, std::size_t number) {
  // Number 0 stands for all the entries, made once and kept.
  if (number == 0) {
    std::lock_guard<std::mutex> lock(views.Later->Lock);
    std::shared_ptr<const CodedBody>& all = views.Later->All;
    if (!all) {
      all = std::make_shared<const CodedBody>(
          CodeBody(EntriesJson(views.Campaign.Kind, *views.Result) + "\n"));
    }
    return all.get();
  }
  const std::optional<EntryPage> page = PageOfEntries(views.Result->All.size(), number);
  if (!page) return nullptr;
  // The JSON is keyed by number alone, because it is the same in every language.
  return LaterPage(views.Later->Json, *views.Later, number, [&] {
    return EntriesPageJson(views.Campaign.Kind, *views.Result, *page) + "\n";
  });
}

void StartViews(ResultViewer& viewer, const CampaignRecord& campaign, LiveReducer& reducer) {
  viewer.Campaign = campaign;
  // seen starts at 0, so the first wait gives the first result.
  std::uint64_t seen = 0;
  std::shared_ptr<const LiveResult> result;
  // Without a result no thread starts and Latest stays empty.
  if (!WaitForResult(reducer, seen, result)) return;
  Publish(viewer, MakeViews(campaign, std::move(result)));
  // The thread starts from the seen value that the first wait left.
  viewer.Thread = std::thread(RunViewer, &viewer, &reducer, seen);
}

std::shared_ptr<const ResultViews> LatestViews(ResultViewer& viewer) {
  std::lock_guard<std::mutex> lock(viewer.Lock);
  return viewer.Latest;
}

void StopViews(ResultViewer& viewer) {
  // The join applies only to a started thread and returns once RunViewer's wait gives false.
  if (viewer.Thread.joinable()) viewer.Thread.join();
}

}  // namespace server
