#include "almanac/disc_picture.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "almanac/calendar.h"
#include "almanac/ephemeris.h"
#include "almanac/local_time.h"
#include "almanac/planet.h"
#include "almanac/site_contacts_report.h"

namespace almanac {

namespace {

// SVG user units: the disc spans y 80 to 580, the table starts at 640 and the last note line sits
// at 834, within the height of 860.
constexpr double Width = 640.0, Height = 860.0;
// One solar radius is 250 units, so a planet at Right = 1, Up = 0 lands at x = 570, y = 330.
constexpr double CentreX = 320.0, CentreY = 330.0, DiscRadius = 250.0;
constexpr double LabelGap = 22.0;
constexpr double TableTop = 640.0, RowHeight = 20.0;
constexpr std::array<const char*, SiteEventCount> Marks = {"I", "II", "G", "III", "IV"};
constexpr std::array<const char*, SiteEventCount> Names = {"exterior ingress", "interior ingress",
                                                           "greatest transit", "interior egress",
                                                           "exterior egress"};

// Text as XML character data: the ephemeris's name holds a file's path.
std::string XmlText(const std::string& text) {
  // Every byte below 0x20, tab and newline included, becomes '?'; bytes from 0x80 up pass
  // unchanged, so UTF-8 text survives. Quotes are not escaped, so the result suits element text
  // only.
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    }
  }
  return out;
}

std::string Number(double value, bool& finite) {
  // A non-finite value clears finite and writes "0", so the document stays well formed; the format
  // always has one decimal, so 569.96 gives "570.0".
  if (!std::isfinite(value)) {
    finite = false;
    return "0";
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

double PictureX(double right) { return CentreX + DiscRadius * right; }
// SVG's y grows downwards, hence the minus: Up = 1 is the disc's top at y = 80.
double PictureY(double up) { return CentreY - DiscRadius * up; }

// hh:mm:ss.s of an instant, UT or local with the zone's abbreviation, as
// the table of contacts writes it.
std::string ClockText(double mjd, const std::string& zone, bool& finite) {
  if (!std::isfinite(mjd)) {
    finite = false;
    return "";
  }
  // An empty zone means UT: the instant is read in UTC and no abbreviation follows. Tenths counts
  // tenths of a second into the day, so 456789 is 45678 s and prints as 12:41:18.9.
  const LocalTime local = LocalTimeOf(zone.empty() ? "UTC" : zone, mjd);
  const int seconds = local.Tenths / 10;
  char text[64];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%d%s%s", seconds / 3600, seconds / 60 % 60,
                seconds % 60, local.Tenths % 10, zone.empty() ? "" : " ",
                zone.empty() ? "" : local.Abbreviation.c_str());
  return text;
}

// style must begin with a space, as every caller's does; text is not escaped here.
std::string Text(double x, double y, const std::string& text, const char* anchor, const char* style,
                 bool& finite) {
  return "<text x=\"" + Number(x, finite) + "\" y=\"" + Number(y, finite) + "\" text-anchor=\"" +
         anchor + "\"" + style + ">" + text + "</text>\n";
}

// The path as polylines, one for each run of samples with the Sun on one
// side of the horizon: solid above it, dashed below.
std::string PathLines(const std::vector<DiscPoint>& points, bool& finite) {
  // A run ends on the first sample across the horizon, with zero altitude counting as below, and
  // the next run starts on that same sample, so adjacent lines share a point. Altitudes +, +, -, -
  // give samples 0 to 2 solid, then 2 to 3 dashed.
  std::string svg;
  std::size_t start = 0;
  while (start + 1 < points.size()) {
    const bool up = points[start].SunAltitudeDeg > 0.0;
    std::size_t end = start + 1;
    while (end + 1 < points.size() && (points[end].SunAltitudeDeg > 0.0) == up) ++end;
    svg += std::string("<polyline class=\"") + (up ? "path" : "below") + "\" points=\"";
    for (std::size_t i = start; i <= end; ++i) {
      svg += Number(PictureX(points[i].Right), finite) + "," +
             Number(PictureY(points[i].Up), finite) + " ";
    }
    svg.pop_back();
    svg += "\"/>\n";
    start = end;
  }
  return svg;
}

std::string PlanetMark(const DiscPoint& p, int kind, bool& finite) {
  // Labels lie on the line from the disc's centre through the planet; within 0.05 solar radii of
  // the centre that line is ill defined, and straight down is taken instead.
  const double length = std::hypot(p.Right, p.Up);
  const double outRight = length > 0.05 ? p.Right / length : 0.0;
  const double outUp = length > 0.05 ? p.Up / length : -1.0;
  // I and IV are named outside the limb, II and III (just inside them) and
  // the greatest transit inside it.
  const bool outside = kind == 0 || kind == 4;
  const double reach = DiscRadius * length + (outside ? LabelGap : -LabelGap);
  const double x = CentreX + reach * outRight, y = CentreY - reach * outUp + 5.0;
  std::string svg = "<circle id=\"contact-" + std::string(Marks[kind]) + "\" class=\"" +
                    (p.SunAltitudeDeg > 0.0 ? "planet" : "planet-below") + "\" cx=\"" +
                    Number(PictureX(p.Right), finite) + "\" cy=\"" +
                    Number(PictureY(p.Up), finite) + "\" r=\"" +
                    Number(DiscRadius * p.PlanetRadius, finite) + "\"/>\n";
  return svg + Text(x, y, Marks[kind], "middle", " class=\"mark\"", finite);
}

std::string TableRows(const SiteContacts& contacts, const std::vector<DiscPoint>& marks,
                      const std::string& zone, bool& finite) {
  const std::string zoneHead = zone.empty() ? "" : "local time";
  std::string svg = Text(40.0, TableTop, "event", "start", " class=\"head\"", finite) +
                    Text(250.0, TableTop, zoneHead, "start", " class=\"head\"", finite) +
                    Text(400.0, TableTop, "UT", "start", " class=\"head\"", finite) +
                    Text(600.0, TableTop, "Sun's altitude", "end", " class=\"head\"", finite);
  double y = TableTop;
  for (int kind = 0; kind < SiteEventCount; ++kind) {
    const SiteEvent& e = contacts.Events[kind];
    // Missing events leave no gap: the next existing event takes the next row.
    if (!e.Exists) continue;
    y += RowHeight;
    // The degrees come from the contacts and "(down)" from marks, so marks must hold one point for
    // each entry of contacts.Events, in the same order.
    const std::string altitude = Number(e.SunAltitudeDeg, finite) + "\u00b0" +
                                 (marks[kind].SunAltitudeDeg > 0.0 ? "" : " (down)");
    svg += Text(40.0, y, std::string(Marks[kind]) + "  " + Names[kind], "start", "", finite);
    if (!zone.empty()) svg += Text(250.0, y, ClockText(e.UtMjd, zone, finite), "start", "", finite);
    svg += Text(400.0, y, ClockText(e.UtMjd, "", finite), "start", "", finite);
    svg += Text(600.0, y, altitude, "end", "", finite);
  }
  return svg;
}

}  // namespace

DiscPoint DiscPointAt(Planet planet, const Site& site, double utMjd) {
  const SiteView view = ComputeSiteViewAt(planet, utMjd, site, 1.0);
  const Vector3 s = view.Sun;
  // The zenith's part across the line of sight to the Sun, made unit, is the picture's up; this
  // projection takes s to be a unit direction. North is found the same way from the frame's z
  // axis.
  const Vector3 up = Unit(Subtract(view.Up, Scale(s, Dot(view.Up, s))));
  const Vector3 right = Cross(s, up);
  const Vector3 pole = {0.0, 0.0, 1.0};
  const Vector3 north = Unit(Subtract(pole, Scale(s, Dot(pole, s))));
  // Angular radii in radians, as small angles: each size divided by its distance.
  const double sunRadius = SunRadiusAt1AuArcsec / view.SunDistanceAu / ArcsecondsPerRadian;
  const double planetRadius = PlanetRadiusKm[planet == Planet::Mercury ? 0 : 1] * 1000.0 /
                              (view.BodyDistanceAu * MetresPerAu);
  // For small separations, the difference of the two directions is the planet's offset in radians;
  // its parts along right and up, divided by the Sun's radius, are in solar radii.
  const Vector3 d = Subtract(view.Body, s);
  DiscPoint p;
  p.UtMjd = utMjd;
  p.Right = Dot(d, right) / sunRadius;
  p.Up = Dot(d, up) / sunRadius;
  p.PlanetRadius = planetRadius / sunRadius;
  p.NorthRight = Dot(north, right);
  p.NorthUp = Dot(north, up);
  p.SunAltitudeDeg = SunAltitudeDeg(view);
  return p;
}

std::string DiscPictureSvg(const TransitEvent& event, const Site& site,
                           const SiteContacts& contacts, const std::string& siteText,
                           const std::string& zone, bool& finite) {
  const double first = contacts.Events[static_cast<int>(SiteEventKind::ContactI)].UtMjd;
  const double last = contacts.Events[static_cast<int>(SiteEventKind::ContactIV)].UtMjd;
  std::vector<DiscPoint> path;
  for (int i = 0; i <= PathSamples; ++i) {
    path.push_back(DiscPointAt(event.Body, site, first + (last - first) * i / PathSamples));
  }
  std::vector<DiscPoint> marks;
  for (const SiteEvent& e : contacts.Events) {
    marks.push_back(DiscPointAt(event.Body, site, e.Exists ? e.UtMjd : first));
  }
  const DiscPoint& greatest = marks[static_cast<int>(SiteEventKind::Greatest)];
  CivilDate day;
  int seconds = 0;
  UtDateAndSeconds(greatest.UtMjd, day, seconds);
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      Number(Width, finite) + "\" height=\"" + Number(Height, finite) + "\" viewBox=\"0 0 " +
      Number(Width, finite) + " " + Number(Height, finite) +
      "\" font-family=\"sans-serif\" font-size=\"14\">\n"
      "<title>The transit of " +
      std::string(PlanetName(event.Body)) + " of " + DateText(day) + " seen from " + siteText +
      "</title>\n"
      "<style>.disc{fill:#ffd75e;stroke:#c08000;stroke-width:2}"
      ".path{fill:none;stroke:#202020;stroke-width:1.5}"
      ".below{fill:none;stroke:#808080;stroke-width:1.5;stroke-dasharray:6 5}"
      ".planet{fill:#101010}.planet-below{fill:#909090}"
      ".mark{font-weight:bold}.head{font-weight:bold}"
      ".axis{stroke:#1040c0;stroke-width:1.5}.note{font-size:12px}</style>\n"
      "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg += Text(CentreX, 28.0,
              "Transit of " + std::string(PlanetName(event.Body)) + ", " + DateText(day) +
                  ", seen from " + siteText + (zone.empty() ? "" : " (" + zone + ")"),
              "middle", " class=\"head\"", finite);
  svg += "<circle class=\"disc\" cx=\"" + Number(CentreX, finite) + "\" cy=\"" +
         Number(CentreY, finite) + "\" r=\"" + Number(DiscRadius, finite) + "\"/>\n";
  // The zenith, straight up, and north as at the greatest transit.
  svg += "<line class=\"axis\" x1=\"" + Number(CentreX, finite) + "\" y1=\"" +
         Number(CentreY - DiscRadius - 4.0, finite) + "\" x2=\"" + Number(CentreX, finite) +
         "\" y2=\"" + Number(CentreY - DiscRadius - 26.0, finite) + "\"/>\n";
  svg +=
      Text(CentreX, CentreY - DiscRadius - 30.0, "zenith", "middle", " fill=\"#1040c0\"", finite);
  // North is a unit direction on the picture, so the arrow's length does not depend on its angle.
  const double nx = greatest.NorthRight, ny = greatest.NorthUp;
  svg += "<line id=\"north\" class=\"axis\" x1=\"" +
         Number(CentreX + (DiscRadius + 4.0) * nx, finite) + "\" y1=\"" +
         Number(CentreY - (DiscRadius + 4.0) * ny, finite) + "\" x2=\"" +
         Number(CentreX + (DiscRadius + 26.0) * nx, finite) + "\" y2=\"" +
         Number(CentreY - (DiscRadius + 26.0) * ny, finite) + "\"/>\n";
  svg += Text(CentreX + (DiscRadius + 38.0) * nx, CentreY - (DiscRadius + 38.0) * ny + 5.0, "N",
              "middle", " fill=\"#1040c0\" font-weight=\"bold\"", finite);
  svg += PathLines(path, finite);
  for (int kind = 0; kind < SiteEventCount; ++kind) {
    if (contacts.Events[kind].Exists) svg += PlanetMark(marks[kind], kind, finite);
  }
  svg += TableRows(contacts, marks, zone, finite);
  // This puts the notes at 770, clear of a full table's last row at 740.
  const double notes = TableTop + RowHeight * 6.5;
  svg += Text(40.0, notes,
              "Zenith up at each instant, as the sky shows it: by eye through a filter, in "
              "binoculars,",
              "start", " class=\"note\"", finite);
  svg += Text(40.0, notes + 16.0,
              "an alt-azimuth mount, a projection screen seen from behind. An astronomical "
              "telescope",
              "start", " class=\"note\"", finite);
  svg += Text(40.0, notes + 32.0,
              "turns it upside down; a star diagonal, or a screen seen from the telescope's "
              "side, mirrors it.",
              "start", " class=\"note\"", finite);
  svg += Text(40.0, notes + 48.0,
              "N: north on the disc at the greatest transit. Dashed and grey: the Sun below the "
              "horizon.",
              "start", " class=\"note\"", finite);
  // The ephemeris is named for TT at the greatest transit, which is the MJD that InstantOfUtMjd
  // puts in TtB.
  svg += Text(40.0, notes + 64.0,
              XmlText("Ephemeris: " + EphemerisName(InstantOfUtMjd(greatest.UtMjd).TtB)), "start",
              " class=\"note\"", finite);
  return svg + "</svg>\n";
}

}  // namespace almanac
