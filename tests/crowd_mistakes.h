// School campaigns with the mistakes crowds make: the noise-free campaigns of
// tests/data/crowd-*.csv (from astropy, see their headers) given each
// observer's own measuring error and one kind of mistake, or a mix of them,
// as the rows transit-campaign reads.  Shared by tests/crowd_campaign_test.cc
// and bench/crowd_scorecard.cc; no GoogleTest here.
//
// The words the report must use for each kind stand in the table Namings,
// first below: the one place to align them with the program's wording.
#ifndef TESTS_CROWD_MISTAKES_H_
#define TESTS_CROWD_MISTAKES_H_

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/campaign_simulation.h"

namespace crowd_mistakes {

using namespace campaign_simulation;

enum class Mistake {
  None,
  CountryClock,              // 40% of the observers, one country, all +20 s
  SecondLabelledFirst,       // contact II timed, labelled I
  LatitudeLongitudeSwapped,  // a site's two coordinates exchanged
  LongitudeSign,             // a site's longitude of the other sign
  Repeated,                  // lines submitted twice
  HalfHourZone,              // a clock 5.5 hours off
  FirstThirdSwapped,         // an observer's contacts I and III exchanged
  MinuteTypo,                // a digit of the minutes mistyped
  DayOff,                    // a date a day off
  DegreesMinutes,            // 52 deg 30' typed as 52.30
  WildUncertainty,           // an uncertainty of 1e-300 (and one of 1e300)
  BiasedSite,                // 50 places from one site's turned camera
  Mixed,                     // 5 to 15% of the rows, of the row and site kinds together
};

// What the program must say of each kind: on the row's status (in --csv or
// --residuals), or for Repeated on standard error, or for CountryClock in
// the report.  Any one of the phrases will do; in a phrase, %T is the
// contact truly timed and %L the contact it is labelled.  Systematic kinds
// are not rejected row by row: Gross false.
struct Naming {
  Mistake Kind;
  const char* Name;  // in the tests' names and the scorecard
  bool Gross;        // its rows (those that move far enough) must be rejected
  std::vector<std::string> Phrases;
};
inline const std::vector<Naming> Namings = {
    {Mistake::None, "Clean", false, {}},
    {Mistake::CountryClock, "CountryClock", false, {"Region "}},
    {Mistake::SecondLabelledFirst, "SecondLabelledFirst", true, {"contact %T typed as %L?"}},
    {Mistake::LatitudeLongitudeSwapped,
     "LatitudeLongitudeSwapped",
     true,
     {"latitude and longitude swapped?", "the site's coordinates wrong?"}},
    {Mistake::LongitudeSign,
     "LongitudeSign",
     true,
     {"a longitude's sign?", "the site's coordinates wrong?",
      "the site's longitude has the wrong sign?"}},
    {Mistake::Repeated, "Repeated", false, {"repeat"}},
    {Mistake::HalfHourZone, "HalfHourZone", true, {"5.5 hours off?"}},
    {Mistake::FirstThirdSwapped, "FirstThirdSwapped", true, {"contact %T typed as %L?"}},
    {Mistake::MinuteTypo, "MinuteTypo", true, {"minute"}},
    {Mistake::DayOff, "DayOff", true, {"a day off?"}},
    // Degrees-minutes typed as decimals move a site by 0.4 degrees at most,
    // a contact by a few seconds: never gross at schools' errors, so its
    // rows must stay in the fit.
    {Mistake::DegreesMinutes,
     "DegreesMinutes",
     false,
     {"degrees and minutes typed as decimals?", "the site's coordinates wrong?"}},
    {Mistake::WildUncertainty, "WildUncertainty", true, {"uncertainty"}},
    {Mistake::BiasedSite, "BiasedSite", false, {}},
    {Mistake::Mixed, "Mixed", true, {}},
};

// The kinds each file of observations is spoiled with.
inline const std::vector<Mistake> TimingKinds = {Mistake::None,
                                                 Mistake::CountryClock,
                                                 Mistake::SecondLabelledFirst,
                                                 Mistake::LatitudeLongitudeSwapped,
                                                 Mistake::LongitudeSign,
                                                 Mistake::Repeated,
                                                 Mistake::HalfHourZone,
                                                 Mistake::FirstThirdSwapped,
                                                 Mistake::MinuteTypo,
                                                 Mistake::DayOff,
                                                 Mistake::DegreesMinutes,
                                                 Mistake::WildUncertainty,
                                                 Mistake::Mixed};
inline const std::vector<Mistake> PositionKinds = {Mistake::None,       Mistake::LongitudeSign,
                                                   Mistake::Repeated,   Mistake::DayOff,
                                                   Mistake::BiasedSite, Mistake::Mixed};

// The stated uncertainty is what these kinds are about: they are drawn
// with the column only.
inline bool WithColumnOnly(Mistake kind) {
  return kind == Mistake::SecondLabelledFirst || kind == Mistake::WildUncertainty;
}

inline const Naming& NamingOf(Mistake kind) {
  for (const Naming& n : Namings) {
    if (n.Kind == kind) return n;
  }
  return Namings.front();
}

// ---------------------------------------------------------------------------
// The campaigns and their measuring errors.

struct Campaign {
  const char* Name;   // tests/data/crowd-NAME-timings.csv (and -positions.csv)
  const char* Date;   // --date
  bool Positions;     // whether it has a positions file
  double MixedShare;  // of its rows spoiled in its mix of mistakes
};
inline const Campaign Campaigns[] = {
    {"2004-venus", "2004-06-08", false, 0.05},
    {"2012-venus", "2012-06-06", true, 0.15},
    {"2032-mercury", "2032-11-13", false, 0.08},
    {"2039-mercury", "2039-11-07", false, 0.12},
};

// Schools time contacts II and III to 5 to 15 s and I and IV, whose notch on
// the limb is seen late, to 20 to 40 s; they place the planet to 0.0005 to
// 0.0015 solar radii.  Each observer draws its own, uniformly.
constexpr double InnerSigmaLeast = 5.0, InnerSigmaMost = 15.0;
constexpr double OuterSigmaLeast = 20.0, OuterSigmaMost = 40.0;
constexpr double PlaceSigmaLeast = 0.0005, PlaceSigmaMost = 0.0015;
// A draw's noise stays within this many sigma, so that a clean row beyond
// the program's 4 robust sigma is a false rejection.
constexpr double NoiseLimit = 3.5;
// A mistake that moves a row by this many of its sigma or more is gross: the
// program must reject it.  One that moves it less may pass unseen.
constexpr double GrossSigmas = 8.0;
constexpr double ShareOfRows = 0.05;   // of a campaign's rows, for one kind
constexpr double ClockErrorS = 20.0;   // the country's clocks
constexpr double ZoneSeconds = 19800;  // 5.5 hours
constexpr int BiasedPlaces = 50;
constexpr double CameraTurnDegrees = 0.3;  // turns a place at 0.7 by 0.0037 radii
constexpr int DiscDecimals = 6;

// One row as written, and what was done to it.
struct Row {
  std::vector<std::string> Fields;  // in the order of the header written
  std::string Key;                  // how the program's CSV names the row
  Mistake Kind = Mistake::None;
  bool Gross = false;                // must be rejected
  std::vector<std::string> Phrases;  // of its kind, placeholders filled
};

struct Drawn {
  std::string Header;
  std::vector<Row> Rows;
  std::string Country;  // the largest country's name
  std::string Text() const {
    std::string text = Header + "\n";
    for (const Row& row : Rows) text += Joined(row.Fields) + "\n";
    return text;
  }
};

inline double OrNan(const std::string& field) {
  return field.empty() ? std::numeric_limits<double>::quiet_NaN() : std::stod(field);
}

// Whether a slip moves a row grossly: a slip of NaN puts the Sun below the
// site's horizon there, which the program must also tell.
inline bool GrossSlip(double slip, double sigma) {
  return std::isnan(slip) || std::fabs(slip) >= GrossSigmas * sigma;
}

inline std::vector<std::string> FilledPhrases(Mistake kind, const std::string& truly,
                                              const std::string& labelled) {
  std::vector<std::string> phrases = NamingOf(kind).Phrases;
  for (std::string& p : phrases) {
    for (const auto& [mark, with] : {std::pair{"%T", truly}, std::pair{"%L", labelled}}) {
      for (std::size_t at; (at = p.find(mark)) != std::string::npos;) p.replace(at, 2, with);
    }
  }
  return phrases;
}

// 52.5 degrees typed as 52.30: the minutes written as the decimals (as the
// python script's degrees_minutes_as_decimal, which made dm_slip_s).
inline std::string DegreesMinutesText(const std::string& decimal) {
  const double value = std::stod(decimal);
  const double whole = std::floor(std::fabs(value));
  const double minutes = std::min(std::round((std::fabs(value) - whole) * 60.0), 59.0);
  return Fixed((value < 0.0 ? -1.0 : 1.0) * (whole + minutes / 100.0), 2);
}

inline SplitMix64 NoiseGenerator(std::size_t campaign, bool positions) {
  return {0x6372'6f77'6400'0000ULL + 1'000'003ULL * campaign + (positions ? 17ULL : 0ULL)};
}
inline SplitMix64 MistakeGenerator(std::size_t campaign, Mistake kind, bool positions) {
  return {0x6d69'7374'616b'6500ULL + 1'000'003ULL * campaign +
          7919ULL * static_cast<std::uint64_t>(kind) + (positions ? 17ULL : 0ULL)};
}

// The observer's index of each row, the observers in the order met.
inline std::vector<std::size_t> ObserverIndex(const std::vector<std::string>& observers,
                                              std::size_t& count) {
  std::map<std::string, std::size_t> index;
  std::vector<std::size_t> of;
  for (const std::string& o : observers) of.push_back(index.emplace(o, index.size()).first->second);
  count = index.size();
  return of;
}

inline std::string LargestCountry(const Table& table) {
  std::map<std::string, std::set<std::string>> observers;
  for (std::size_t r = 0; r < table.Records.size(); ++r) {
    observers[table.At(r, "country")].insert(table.At(r, "observer"));
  }
  std::string largest;
  for (const auto& [country, set] : observers) {
    if (largest.empty() || set.size() > observers[largest].size()) largest = country;
  }
  return largest;
}

// ---------------------------------------------------------------------------
// Contact timings.

struct Timing {
  std::string Observer, Country, Latitude, Longitude, Height, Contact, TrueContact, Uncertainty;
  double Instant = 0.0;  // UT, seconds from 0 h of the campaign's date
  double Sigma = 0.0;
  double SignSlip = 0.0, SwapSlip = 0.0, DmSlip = 0.0;
  std::size_t Observer_ = 0;
  Mistake Kind = Mistake::None;
  bool Gross = false;
};

// Rows [0, n) in a random order, for choosing rows or observers to spoil.
inline std::vector<std::size_t> Shuffled(std::size_t n, SplitMix64& random) {
  std::vector<std::size_t> order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = i;
  for (std::size_t i = n; i > 1; --i) std::swap(order[i - 1], order[random.Below(i)]);
  return order;
}

// Spoils whole sites, observer after observer in a random order, until the
// rows spoiled reach the share; spoil(rows of the observer) returns false
// when that observer's site does not lend itself to the mistake.
template <typename Record, typename Spoil>
void SpoilSites(std::vector<Record>& rows, std::size_t observers, double share, SplitMix64& random,
                Spoil spoil) {
  std::vector<std::vector<std::size_t>> of(observers);
  for (std::size_t i = 0; i < rows.size(); ++i) of[rows[i].Observer_].push_back(i);
  const std::size_t wanted = static_cast<std::size_t>(std::ceil(share * rows.size()));
  std::size_t spoiled = 0;
  for (std::size_t o : Shuffled(observers, random)) {
    if (spoiled >= wanted) break;
    bool untouched = !of[o].empty();
    for (std::size_t i : of[o]) untouched = untouched && rows[i].Kind == Mistake::None;
    if (untouched && spoil(of[o])) spoiled += of[o].size();
  }
}

// Spoils single rows in a random order until the share; spoil(row) returns
// false when the row does not lend itself to the mistake.
template <typename Record, typename Spoil>
void SpoilRows(std::vector<Record>& rows, double share, SplitMix64& random, Spoil spoil) {
  const std::size_t wanted = static_cast<std::size_t>(std::ceil(share * rows.size()));
  std::size_t spoiled = 0;
  for (std::size_t i : Shuffled(rows.size(), random)) {
    if (spoiled >= wanted) break;
    if (rows[i].Kind == Mistake::None && spoil(i)) ++spoiled;
  }
}

inline void SpoilTimings(std::vector<Timing>& t, std::size_t observers, Mistake kind, double share,
                         const std::string& country, SplitMix64& random) {
  // Contact II comes after I by about this much at every site.
  std::map<std::size_t, std::map<std::string, double>> contacts;
  for (const Timing& r : t) contacts[r.Observer_][r.Contact] = r.Instant;
  std::vector<double> ingress;
  for (const auto& [o, c] : contacts) {
    if (c.count("I") && c.count("II")) ingress.push_back(c.at("II") - c.at("I"));
  }
  std::sort(ingress.begin(), ingress.end());
  const double ingressS = ingress.empty() ? 0.0 : ingress[ingress.size() / 2];
  auto mark = [&](Timing& r, Mistake k, bool gross) {
    r.Kind = k;
    r.Gross = gross;
  };
  switch (kind) {
    case Mistake::CountryClock:
      for (Timing& r : t) {
        if (r.Country != country) continue;
        r.Instant += ClockErrorS;
        mark(r, kind, false);
      }
      break;
    case Mistake::SecondLabelledFirst:
      SpoilSites(t, observers, share, random, [&](const std::vector<std::size_t>& rows) {
        const auto& c = contacts[t[rows[0]].Observer_];
        if (c.count("I") || !c.count("II")) return false;
        for (std::size_t i : rows) {
          if (t[i].Contact != "II") continue;
          t[i].Contact = "I";
          mark(t[i], kind, ingressS >= GrossSigmas * t[i].Sigma);
        }
        return true;
      });
      break;
    case Mistake::LatitudeLongitudeSwapped:
      SpoilSites(t, observers, share, random, [&](const std::vector<std::size_t>& rows) {
        // A longitude beyond 90 degrees becomes a latitude out of range: a row
        // to list, not a file to refuse.
        for (std::size_t i : rows) {
          std::swap(t[i].Latitude, t[i].Longitude);
          mark(t[i], kind, GrossSlip(t[i].SwapSlip, t[i].Sigma));
        }
        return true;
      });
      break;
    case Mistake::LongitudeSign:
      SpoilSites(t, observers, share, random, [&](const std::vector<std::size_t>& rows) {
        if (std::fabs(std::stod(t[rows[0]].Longitude)) < 1.0) return false;
        for (std::size_t i : rows) {
          t[i].Longitude = FlippedSign(t[i].Longitude);
          mark(t[i], kind, GrossSlip(t[i].SignSlip, t[i].Sigma));
        }
        return true;
      });
      break;
    case Mistake::DegreesMinutes:
      SpoilSites(t, observers, share, random, [&](const std::vector<std::size_t>& rows) {
        for (std::size_t i : rows) {
          t[i].Latitude = DegreesMinutesText(t[i].Latitude);
          t[i].Longitude = DegreesMinutesText(t[i].Longitude);
          mark(t[i], kind, GrossSlip(t[i].DmSlip, t[i].Sigma));
        }
        return true;
      });
      break;
    case Mistake::FirstThirdSwapped:
      SpoilSites(t, observers, share, random, [&](const std::vector<std::size_t>& rows) {
        const auto& c = contacts[t[rows[0]].Observer_];
        if (!c.count("I") || !c.count("III")) return false;
        for (std::size_t i : rows) {
          if (t[i].Contact != "I" && t[i].Contact != "III") continue;
          t[i].Contact = t[i].Contact == "I" ? "III" : "I";
          mark(t[i], kind, true);
        }
        return true;
      });
      break;
    case Mistake::HalfHourZone:
      SpoilRows(t, share, random, [&](std::size_t i) {
        t[i].Instant += random.Below(2) == 0 ? ZoneSeconds : -ZoneSeconds;
        mark(t[i], kind, true);
        return true;
      });
      break;
    case Mistake::MinuteTypo:
      SpoilRows(t, share, random, [&](std::size_t i) {
        // The minutes' last digit typed as another.
        const long minute = static_cast<long>(std::floor(t[i].Instant / 60.0));
        const long digit = ((minute % 10) + 10) % 10;
        const long typed = (digit + 1 + static_cast<long>(random.Below(9))) % 10;
        const double shift = 60.0 * static_cast<double>(typed - digit);
        t[i].Instant += shift;
        mark(t[i], kind, std::fabs(shift) >= GrossSigmas * t[i].Sigma);
        return true;
      });
      break;
    case Mistake::DayOff:
      SpoilRows(t, share, random, [&](std::size_t i) {
        t[i].Instant += random.Below(2) == 0 ? SecondsPerDay : -SecondsPerDay;
        mark(t[i], kind, true);
        return true;
      });
      break;
    case Mistake::WildUncertainty:
      for (const char* wild : {"1e-300", "1e300"}) {
        SpoilRows(t, 1.0 / static_cast<double>(t.size()), random, [&](std::size_t i) {
          t[i].Uncertainty = wild;
          mark(t[i], kind, true);
          return true;
        });
      }
      break;
    case Mistake::Mixed:
      for (Mistake k : {Mistake::LatitudeLongitudeSwapped, Mistake::LongitudeSign,
                        Mistake::DegreesMinutes, Mistake::FirstThirdSwapped, Mistake::HalfHourZone,
                        Mistake::MinuteTypo, Mistake::DayOff, Mistake::Repeated}) {
        if (k != Mistake::Repeated) SpoilTimings(t, observers, k, share / 8.0, country, random);
      }
      break;
    default:
      break;
  }
}

// The rows repeated, each right after itself, as a re-sent entry is.
inline std::vector<std::size_t> RepeatedRows(std::size_t rows, double share, SplitMix64& random) {
  std::vector<std::size_t> chosen = Shuffled(rows, random);
  chosen.resize(static_cast<std::size_t>(std::ceil(share * rows)));
  std::sort(chosen.begin(), chosen.end());
  return chosen;
}

// The campaign's timings with noise and the mistakes of kind.
// Given:    text, the noise-free file; campaign, its index in Campaigns;
//           kind; uncertainty, whether to write each row's sigma (seconds).
// Returned: the rows as written and the campaign's largest country.
// Notes:    The noise depends on the campaign alone, so that every kind
//           spoils the same noisy campaign.
inline Drawn DrawTimings(const std::string& text, std::size_t index, Mistake kind,
                         bool uncertainty) {
  const Campaign& campaign = Campaigns[index];
  const Table table = ParseTable(text);
  Drawn drawn;
  drawn.Country = LargestCountry(table);
  long day0 = 0;
  ParseDays(campaign.Date, day0);
  std::vector<std::string> names;
  for (std::size_t r = 0; r < table.Records.size(); ++r) names.push_back(table.At(r, "observer"));
  std::size_t observers = 0;
  const std::vector<std::size_t> of = ObserverIndex(names, observers);
  SplitMix64 noise = NoiseGenerator(index, false);
  std::vector<double> inner(observers), outer(observers);
  for (std::size_t o = 0; o < observers; ++o) {
    inner[o] = InnerSigmaLeast + (InnerSigmaMost - InnerSigmaLeast) * noise.Uniform();
    outer[o] = OuterSigmaLeast + (OuterSigmaMost - OuterSigmaLeast) * noise.Uniform();
  }
  std::vector<Timing> t;
  for (std::size_t r = 0; r < table.Records.size(); ++r) {
    Timing row;
    row.Observer = table.At(r, "observer");
    row.Country = table.At(r, "country");
    row.Latitude = table.At(r, "latitude");
    row.Longitude = table.At(r, "longitude");
    row.Height = table.At(r, "height");
    row.Contact = row.TrueContact = table.At(r, "contact");
    row.Observer_ = of[r];
    const bool outerContact = row.Contact == "I" || row.Contact == "IV";
    row.Sigma = outerContact ? outer[of[r]] : inner[of[r]];
    row.Uncertainty = Fixed(row.Sigma, 1);
    long day = day0;
    if (table.Has("date")) ParseDays(table.At(r, "date"), day);
    double clock = 0.0;
    ParseClock(table.At(r, "time"), clock);
    row.Instant = static_cast<double>(day - day0) * SecondsPerDay + clock +
                  row.Sigma * noise.Normal(NoiseLimit);
    row.SignSlip = OrNan(table.At(r, "sign_slip_s"));
    row.SwapSlip = OrNan(table.At(r, "swap_slip_s"));
    row.DmSlip = OrNan(table.At(r, "dm_slip_s"));
    t.push_back(row);
  }
  SplitMix64 random = MistakeGenerator(index, kind, false);
  const double share = kind == Mistake::Mixed ? campaign.MixedShare : ShareOfRows;
  SpoilTimings(t, observers, kind, share, drawn.Country, random);
  std::vector<std::size_t> repeated;
  if (kind == Mistake::Repeated || kind == Mistake::Mixed) {
    repeated = RepeatedRows(t.size(), kind == Mistake::Mixed ? share / 8.0 : share, random);
  }
  drawn.Header = "observer,latitude,longitude,height,contact,date,time";
  if (uncertainty) drawn.Header += ",uncertainty";
  std::size_t next = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const DateAndClock at = ClockOf(t[i].Instant, day0, 1);
    Row row;
    row.Fields = {t[i].Observer, t[i].Latitude, t[i].Longitude, t[i].Height,
                  t[i].Contact,  at.Date,       at.Clock};
    if (uncertainty) row.Fields.push_back(t[i].Uncertainty);
    row.Key = t[i].Observer + "|" + t[i].Contact + "|" + at.Date + "|" + at.Clock;
    row.Kind = t[i].Kind;
    row.Gross = t[i].Gross;
    row.Phrases = FilledPhrases(t[i].Kind, t[i].TrueContact, t[i].Contact);
    drawn.Rows.push_back(row);
    if (next < repeated.size() && repeated[next] == i) {
      ++next;
      if (row.Kind != Mistake::None) continue;  // a spoiled row is not sent twice
      row.Kind = Mistake::Repeated;
      row.Phrases = FilledPhrases(Mistake::Repeated, "", "");
      drawn.Rows.push_back(row);
    }
  }
  return drawn;
}

// ---------------------------------------------------------------------------
// Positions.

struct Place {
  std::string Observer, Country, Latitude, Longitude, Height, Uncertainty;
  double Instant = 0.0;  // UT, seconds from 0 h of the campaign's date
  double X = 0.0, Y = 0.0, Sigma = 0.0, SignSlip = 0.0;
  std::size_t Observer_ = 0;
  Mistake Kind = Mistake::None;
  bool Gross = false;
};

inline void SpoilPlaces(std::vector<Place>& p, std::size_t observers, Mistake kind, double share,
                        SplitMix64& random) {
  switch (kind) {
    case Mistake::LongitudeSign:
      SpoilSites(p, observers, share, random, [&](const std::vector<std::size_t>& rows) {
        if (std::fabs(std::stod(p[rows[0]].Longitude)) < 1.0) return false;
        for (std::size_t i : rows) {
          p[i].Longitude = FlippedSign(p[i].Longitude);
          p[i].Kind = kind;
          p[i].Gross = GrossSlip(p[i].SignSlip, p[i].Sigma);
        }
        return true;
      });
      break;
    case Mistake::DayOff:
      SpoilRows(p, share, random, [&](std::size_t i) {
        p[i].Instant += random.Below(2) == 0 ? SecondsPerDay : -SecondsPerDay;
        p[i].Kind = kind;
        p[i].Gross = true;
        return true;
      });
      break;
    case Mistake::BiasedSite: {
      // The first observer with enough places, a club, its camera turned.
      std::map<std::size_t, std::vector<std::size_t>> of;
      for (std::size_t i = 0; i < p.size(); ++i) of[p[i].Observer_].push_back(i);
      for (const auto& [o, rows] : of) {
        if (rows.size() < static_cast<std::size_t>(BiasedPlaces)) continue;
        const double turn = CameraTurnDegrees * std::numbers::pi / 180.0;
        for (int k = 0; k < BiasedPlaces; ++k) {
          Place& q = p[rows[static_cast<std::size_t>(k)]];
          const double x = q.X, y = q.Y;
          q.X = x * std::cos(turn) - y * std::sin(turn);
          q.Y = x * std::sin(turn) + y * std::cos(turn);
          q.Kind = kind;
        }
        break;
      }
      break;
    }
    case Mistake::Mixed:
      SpoilPlaces(p, observers, Mistake::LongitudeSign, share / 3.0, random);
      SpoilPlaces(p, observers, Mistake::DayOff, share / 3.0, random);
      break;
    default:
      break;
  }
}

// The campaign's places with noise and the mistakes of kind, as DrawTimings.
inline Drawn DrawPositions(const std::string& text, std::size_t index, Mistake kind,
                           bool uncertainty) {
  const Campaign& campaign = Campaigns[index];
  const Table table = ParseTable(text);
  Drawn drawn;
  drawn.Country = LargestCountry(table);
  long day0 = 0;
  ParseDays(campaign.Date, day0);
  std::vector<std::string> names;
  for (std::size_t r = 0; r < table.Records.size(); ++r) names.push_back(table.At(r, "observer"));
  std::size_t observers = 0;
  const std::vector<std::size_t> of = ObserverIndex(names, observers);
  SplitMix64 noise = NoiseGenerator(index, true);
  std::vector<double> sigma(observers);
  for (double& s : sigma)
    s = PlaceSigmaLeast + (PlaceSigmaMost - PlaceSigmaLeast) * noise.Uniform();
  std::vector<Place> p;
  for (std::size_t r = 0; r < table.Records.size(); ++r) {
    Place row;
    row.Observer = table.At(r, "observer");
    row.Country = table.At(r, "country");
    row.Latitude = table.At(r, "latitude");
    row.Longitude = table.At(r, "longitude");
    row.Height = table.At(r, "height");
    row.Observer_ = of[r];
    row.Sigma = sigma[of[r]];
    row.Uncertainty = Fixed(row.Sigma, 5);
    long day = day0;
    ParseDays(table.At(r, "date"), day);
    double clock = 0.0;
    ParseClock(table.At(r, "time"), clock);
    row.Instant = static_cast<double>(day - day0) * SecondsPerDay + clock;
    row.X = std::stod(table.At(r, "x")) + row.Sigma * noise.Normal(NoiseLimit);
    row.Y = std::stod(table.At(r, "y")) + row.Sigma * noise.Normal(NoiseLimit);
    row.SignSlip = std::stod(table.At(r, "sign_slip"));
    p.push_back(row);
  }
  SplitMix64 random = MistakeGenerator(index, kind, true);
  const double share = kind == Mistake::Mixed ? campaign.MixedShare : ShareOfRows;
  SpoilPlaces(p, observers, kind, share, random);
  std::vector<std::size_t> repeated;
  if (kind == Mistake::Repeated || kind == Mistake::Mixed) {
    repeated = RepeatedRows(p.size(), kind == Mistake::Mixed ? share / 3.0 : share, random);
  }
  drawn.Header = "observer,latitude,longitude,height,date,time,x,y";
  if (uncertainty) drawn.Header += ",uncertainty";
  std::size_t next = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const DateAndClock at = ClockOf(p[i].Instant, day0, 0);
    Row row;
    row.Fields = {p[i].Observer,
                  p[i].Latitude,
                  p[i].Longitude,
                  p[i].Height,
                  at.Date,
                  at.Clock,
                  Fixed(p[i].X, DiscDecimals),
                  Fixed(p[i].Y, DiscDecimals)};
    if (uncertainty) row.Fields.push_back(p[i].Uncertainty);
    row.Key = p[i].Observer + "|" + at.Date + "|" + at.Clock;
    row.Kind = p[i].Kind;
    row.Gross = p[i].Gross;
    row.Phrases = FilledPhrases(p[i].Kind, "", "");
    drawn.Rows.push_back(row);
    if (next < repeated.size() && repeated[next] == i) {
      ++next;
      if (row.Kind != Mistake::None) continue;
      row.Kind = Mistake::Repeated;
      row.Phrases = FilledPhrases(Mistake::Repeated, "", "");
      drawn.Rows.push_back(row);
    }
  }
  return drawn;
}

// ---------------------------------------------------------------------------
// What the program made of the rows.

struct Tally {
  int Injected = 0, RightName = 0, OtherName = 0, Missed = 0;  // gross rows
  int Clean = 0, FalselyRejected = 0;                          // rows without a mistake
};

inline bool HasAny(const std::string& text, const std::vector<std::string>& phrases) {
  for (const std::string& p : phrases) {
    if (text.find(p) != std::string::npos) return true;
  }
  return false;
}

// The statuses of the program's rows file, by key (several for a key that
// comes again, in the order of the file).
inline std::map<std::string, std::vector<std::string>> Statuses(
    const std::string& csv, const std::vector<std::string>& keyColumns) {
  const Table table = ParseTable(csv);
  std::map<std::string, std::vector<std::string>> status;
  if (!table.Has("status")) return status;
  for (std::size_t r = 0; r < table.Records.size(); ++r) {
    std::string key;
    for (const std::string& column : keyColumns) {
      if (!table.Has(column)) continue;
      key += (key.empty() ? "" : "|") + table.At(r, column);
    }
    status[key].push_back(table.At(r, "status"));
  }
  return status;
}

inline std::vector<std::string> KeyColumns(bool positions) {
  if (positions) return {"observer", "date", "time"};
  return {"observer", "contact", "date", "time"};
}

// One row's verdict: its status in the program's rows file, or for a
// repeated line whether standard error names the repetition.
struct Verdict {
  const Row* Of = nullptr;
  std::string Status;  // empty when the rows file has no such row
  bool Used = false, Named = false;
};

inline std::vector<Verdict> Verdicts(const Drawn& drawn, const std::string& csv,
                                     const std::string& err, bool positions) {
  auto status = Statuses(csv, KeyColumns(positions));
  // A line sent twice is used once, in either of its two rows.
  std::set<std::string> sentTwice;
  for (const Row& row : drawn.Rows) {
    if (row.Kind == Mistake::Repeated) sentTwice.insert(row.Key);
  }
  std::set<std::string> usedOnce;
  for (const auto& [key, statuses] : status) {
    if (std::find(statuses.begin(), statuses.end(), "used") != statuses.end()) usedOnce.insert(key);
  }
  std::vector<Verdict> verdicts;
  for (const Row& row : drawn.Rows) {
    std::vector<std::string>& left = status[row.Key];
    Verdict v;
    v.Of = &row;
    if (!left.empty()) {
      v.Status = left.front();
      left.erase(left.begin());
    }
    v.Used = v.Status == "used" || (sentTwice.count(row.Key) != 0 && usedOnce.count(row.Key) != 0);
    v.Named = HasAny(row.Kind == Mistake::Repeated ? err : v.Status, row.Phrases);
    verdicts.push_back(v);
  }
  return verdicts;
}

// The tally of each kind of row: gross ones caught by name or by another,
// or missed; a repeated line is caught when standard error names it.  The
// clean rows are counted under the campaign's kind.
inline std::map<Mistake, Tally> Count(const std::vector<Verdict>& verdicts, Mistake campaignKind) {
  std::map<Mistake, Tally> tally;
  for (const Verdict& v : verdicts) {
    const Row& row = *v.Of;
    if (row.Kind == Mistake::None) {
      Tally& t = tally[campaignKind];
      ++t.Clean;
      if (!v.Used) ++t.FalselyRejected;
      continue;
    }
    Tally& t = tally[row.Kind];
    if (row.Kind == Mistake::Repeated) {
      ++t.Injected;
      (v.Named ? t.RightName : t.Missed) += 1;
    } else if (row.Gross) {
      ++t.Injected;
      if (v.Used || v.Status.empty()) {
        ++t.Missed;
      } else {
        (v.Named ? t.RightName : t.OtherName) += 1;
      }
    }
  }
  return tally;
}

}  // namespace crowd_mistakes

#endif  // TESTS_CROWD_MISTAKES_H_
