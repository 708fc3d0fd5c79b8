#!/usr/bin/env python3
"""A small loopback weather service for demonstrating Nimbora without the Internet.

Python standard library only. It answers what Nimbora asks of the outside services:

  GET  /MapClick.php?...&FcstType=dwml      a saved forecast document (DWML) of the weather
                                            service, its times moved to now (every time by the
                                            same offset, zones kept, day names following the
                                            dates); its hazard links are pointed at this server
  GET  /MapClick.php?...&FcstType=graphical the graphical forecast page (links the meteogram)
  GET  /meteograms/Plotter.php?...          the meteogram picture
  GET  /showsigwx.php?...                   the hazard text page of the document's hazard
  GET  /api/rstt/oneday?date=&coords=&tz=   the observatory's JSON day (sun times computed here)
  POST /cgi-bin/aa_pap.pl                   the sunrise/sunset form service
  GET  /                                    the forecast home page (with its search form)
  GET  .../*_loop.gif, satellite .gif loops an animated radar loop (the catalogue's loops)
  GET  any .gif/.png/.jpg or make_img.php   a generated picture (maps, radar, satellite)
                                            Every picture carries the name of its catalogue
                                            entry (--maps FILE, the installed maps.xml) or of
                                            its file, in colours of its own.
  GET  /autoupdator/nimbora_update.inf      the update information file (version from
                                            --update-version, default 0.2.0)

--check tests the time shift and the labelled pictures on the given document and exits.

It binds 127.0.0.1 only. With --port 0 the system picks a free port; --port-file receives the
port once the server listens. Every request is logged to stderr.
"""

import argparse
import datetime
import json
import math
import html
import os
import re
import struct
import sys
import threading
import xml.etree.ElementTree as ElementTree
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from demolabel import label_pixels  # noqa: E402
from gifwriter import gif, radar_frames, radar_palette  # noqa: E402

UPDATE_INFO = """[Update]\r
Version={version}\r
Date=2026-12-01\r
Url=https://nimbora.app/download\r
Note=Demo release: the update check of the demo service.\r
"""

HAZARD_PAGE = """<!DOCTYPE html>
<html><head><title>Hazardous Weather Outlook</title></head>
<body>
<h2>Hazardous Weather Outlook</h2>
<pre>...HAZARDOUS WEATHER OUTLOOK...

Hazardous Weather Outlook
National Weather Service Tulsa OK
355 PM CST Mon Nov 9 2020

OKZ054>076-ARZ001-002-010-011-019-029-101000-
Osage-Pawnee-Washington OK-Nowata-Craig-Tulsa-Rogers-Mayes-
355 PM CST Mon Nov 9 2020

This Hazardous Weather Outlook is for eastern Oklahoma and
northwest Arkansas.

.DAY ONE...This Afternoon and Tonight

Scattered thunderstorms are expected this evening along a cold
front. A few storms may produce hail up to the size of quarters
and wind gusts to 60 mph.

.DAYS TWO THROUGH SEVEN...Tuesday through Sunday

No hazardous weather is expected at this time.

.SPOTTER INFORMATION STATEMENT...

Spotter activation will not be needed.

$$

Demo
</pre>
</body></html>
"""

SUN_REPLY = """<html><body><pre>
             Sun and Moon Data for One Day

  Begin civil twilight      6:33 a.m.
  Sunrise                   6:59 a.m.
  Sun transit              12:10 p.m.
  Sunset                    5:21 p.m.
  End civil twilight        5:47 p.m.
</pre></body></html>
"""

HOME_PAGE = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>National Weather Service (demo)</title>
<style>body{font-family:sans-serif;margin:24px;color:#1f2a37}
.panel{background:#eef3fa;padding:12px 16px;border-radius:8px;max-width:520px}</style></head>
<body>
<h1>National Weather Service</h1>
<p>This is Nimbora's loopback demo service, not the real weather service.</p>
<div class="panel">
<form name="getForecast" id="getForecast" action="/MapClick.php" method="get">
<label for="inputstring">Local forecast by "City, St" or ZIP code</label><br>
<input type="text" id="inputstring" name="inputstring" value="Tulsa, OK">
<input type="submit" name="btnSearch" id="btnSearch" value="Go">
</form>
</div>
<ul>
<li><a href="/MapClick.php?lat=36.19&amp;lon=-95.94">Tulsa, OK forecast</a></li>
</ul>
</body></html>
"""

FORECAST_PAGE = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>7-Day Forecast 36.19N 95.94W</title></head>
<body>
<div id="seven-day-forecast"><div class="panel-heading">
<h2 class="panel-title">Tulsa International Airport (KTUL)</h2></div>
<p>3 Miles NNW Tulsa OK &mdash; demo forecast page.</p>
<form name="getForecast" action="/MapClick.php" method="get">
<input type="text" name="inputstring" value="{place}"><input type="submit" name="btnSearch" value="Go">
</form>
</div>
</body></html>
"""

GRAPHICAL_PAGE = """<!DOCTYPE html>
<html><head><title>Graphical forecast</title></head>
<body><img src="meteograms/Plotter.php?lat={lat}&amp;lon={lon}&amp;wfo=TSA&amp;zcode=OKZ060&amp;gset=18&amp;gdiff=3&amp;unit=0&amp;tinfo=CY6&amp;ahour=0&amp;pcmd=11011111111110000000000000000000000000000000000000000000000&amp;lg=en&amp;indu=1!1!1!&amp;dd=&amp;bw=&amp;hrspan=48&amp;pqpfhr=6&amp;psnwhr=6" alt="meteogram"></body></html>
"""


def sun_crossings(day, lat, lon, tz):
    """Sunrise and sunset as local "HH:MM" for a date, place and offset in hours (the solar
    calculator's formulas, zenith 90.833 degrees); None for a crossing that does not happen."""
    jd = day.toordinal() + 1721424.5 + 0.5 - lon / 360.0
    t = (jd - 2451545.0) / 36525.0
    mean_lon = (280.46646 + t * (36000.76983 + t * 0.0003032)) % 360
    anomaly = math.radians(357.52911 + t * (35999.05029 - 0.0001537 * t))
    centre = (math.sin(anomaly) * (1.914602 - t * (0.004817 + 0.000014 * t))
              + math.sin(2 * anomaly) * (0.019993 - 0.000101 * t) + math.sin(3 * anomaly) * 0.000289)
    omega = math.radians(125.04 - 1934.136 * t)
    apparent = math.radians(mean_lon + centre - 0.00569 - 0.00478 * math.sin(omega))
    obliquity = math.radians(23 + (26 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60) / 60
                             + 0.00256 * math.cos(omega))
    declination = math.asin(math.sin(obliquity) * math.sin(apparent))
    y = math.tan(obliquity / 2) ** 2
    e = 0.016708634 - t * (0.000042037 + 0.0000001267 * t)
    l0 = math.radians(mean_lon)
    equation = 4 * math.degrees(y * math.sin(2 * l0) - 2 * e * math.sin(anomaly)
                                + 4 * e * y * math.sin(anomaly) * math.cos(2 * l0)
                                - 0.5 * y * y * math.sin(4 * l0) - 1.25 * e * e * math.sin(2 * anomaly))
    phi = math.radians(lat)
    cos_h = (math.cos(math.radians(90.833)) / (math.cos(phi) * math.cos(declination))
             - math.tan(phi) * math.tan(declination))
    noon = 720 - 4 * lon - equation + tz * 60
    if cos_h < -1 or cos_h > 1:
        return None, None, cos_h < -1
    half = 4 * math.degrees(math.acos(cos_h))

    def clock(minutes):
        minutes = int(round(minutes)) % 1440
        return "%02d:%02d" % (minutes // 60, minutes % 60)
    return clock(noon - half), clock(noon + half), None


def sun_day(query):
    """The observatory's one-day reply for date=YYYY-MM-DD&coords=LAT,LON&tz=H, or None."""
    try:
        day = datetime.date.fromisoformat(query.get("date", ""))
        lat, lon = (float(v) for v in query.get("coords", "").split(","))
        tz = float(query.get("tz", "0"))
    except ValueError:
        return None
    rise, set_, always_up = sun_crossings(day, lat, lon, tz)
    if always_up is None:
        sundata = [{"phen": "Rise", "time": rise}, {"phen": "Set", "time": set_}]
    else:
        where = "above" if always_up else "below"
        sundata = [{"phen": "Object continuously %s the Horizon" % where, "time": None}]
    return json.dumps({"apiversion": "4.0.1",
                       "geometry": {"coordinates": [lon, lat], "type": "Point"},
                       "properties": {"data": {"day": day.day, "month": day.month, "year": day.year,
                                               "isdst": False, "sundata": sundata, "tz": tz}},
                       "type": "Feature"})


def png(width, height, pixel):
    """A PNG of the given size; pixel(x, y) gives (r, g, b)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 6))
            + chunk(b"IEND", b""))


# DWML times: "2020-11-09T15:55:31-06:00" (seconds optional), zone kept as written.
TIME = re.compile(rb"(<(creation-date|start-valid-time|end-valid-time)\b[^>]*>)\s*"
                  rb"(\d{4}-\d\d-\d\dT\d\d:\d\d(?::\d\d)?)([+-]\d\d:\d\d|Z)\s*(</\2>)")
PERIOD = re.compile(rb'period-name="([^"]*)"')
WEEKDAYS = ("Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday")
# Period names that say "now" rather than a day; they stay as the service wrote them.
RELATIVE_PERIODS = {"current", "today", "tonight", "this afternoon", "this morning", "overnight",
                    "late afternoon", "rest of today"}


def parse_time(stamp, zone):
    fmt = "%Y-%m-%dT%H:%M:%S" if stamp.count(b":") == 2 else "%Y-%m-%dT%H:%M"
    moment = datetime.datetime.strptime(stamp.decode(), fmt)
    if zone == b"Z":
        return moment.replace(tzinfo=datetime.timezone.utc)
    sign = -1 if zone.startswith(b"-") else 1
    hours, minutes = int(zone[1:3]), int(zone[4:6])
    return moment.replace(tzinfo=datetime.timezone(sign * datetime.timedelta(hours=hours, minutes=minutes)))


def shift_offset(document, now):
    """How far the document's times move: its observation (the "current" period) lands on now,
    to the minute; a document without one moves its creation time there."""
    anchor = None
    for m in TIME.finditer(document):
        if b'period-name="current"' in m.group(1):
            anchor = m
            break
        if anchor is None and m.group(2) == b"creation-date":
            anchor = m
    if anchor is None:
        return datetime.timedelta(0)
    offset = now - parse_time(anchor.group(3), anchor.group(4))
    return datetime.timedelta(minutes=offset // datetime.timedelta(minutes=1))


def period_name(name, moment):
    """A day's period name for its new date: weekday names (and holidays, which are days too)
    follow the date; "Tonight", "This Afternoon" and the like stay."""
    if name.lower() in RELATIVE_PERIODS:
        return name
    night = name.lower().endswith("night")
    return WEEKDAYS[moment.weekday()] + (" Night" if night else "")


def shift_times(document, now):
    """The document with every creation and valid time moved by the same offset, so that its
    observation is as old as now: each time keeps its zone, each day's name follows its date."""
    offset = shift_offset(document, now)

    def moved(m):
        moment = parse_time(m.group(3), m.group(4)) + offset
        stamp = moment.strftime("%Y-%m-%dT%H:%M:%S" if m.group(3).count(b":") == 2 else "%Y-%m-%dT%H:%M")
        opening = m.group(1)
        named = PERIOD.search(opening)
        if named:
            new_name = period_name(named.group(1).decode("latin-1"), moment).encode("latin-1")
            opening = opening[:named.start(1)] + new_name + opening[named.end(1):]
        return opening + stamp.encode() + m.group(4) + m.group(5)

    return TIME.sub(moved, document)


def colours_of(name):
    """Sea, land and storm colours of a picture, different for every name."""
    seed = zlib.crc32(name.encode("utf-8"))
    hue = (seed % 360) / 360.0

    def tone(shift, light):
        h = (hue + shift) % 1.0
        k = [(n + h * 6) % 6 for n in (5, 3, 1)]
        return tuple(int(255 * light * (1 - 0.55 * max(0, min(v, 4 - v, 1)))) for v in k)

    return tone(0.0, 0.75), tone(0.33, 0.85), tone(0.66, 1.0)


def map_picture(name="map"):
    """A map-like picture with the name on a dark band: sea, land with contour bands and a storm
    cell, in colours of the name's own and the storm at a place of its own."""
    w, h = 640, 400
    sea, land_colour, storm_colour = colours_of(name)
    seed = zlib.crc32(name.encode("utf-8"))
    sx, sy = 160 + seed % 320, 140 + (seed >> 8) % 160
    text, band = label_pixels(name, w)

    def pixel(x, y):
        if (x, y) in text:
            return (255, 255, 255)
        if y < band:
            return (20, 24, 32)
        land = (x - 320) ** 2 / 270.0 ** 2 + (y - 215) ** 2 / 150.0 ** 2 < 1.0
        storm = (x - sx) ** 2 + (y - sy) ** 2
        if storm < 900:
            return (220, 40, 40)
        if storm < 2500:
            return storm_colour
        if land:
            r, g, b = land_colour
            return (r, g, b) if (x + 2 * y) // 40 % 2 else (max(0, r - 12), max(0, g - 12), max(0, b - 12))
        return sea

    return png(w, h, pixel)


LOOP_SIZE = (500, 300, 12)
_loop_frames = []


def loop_picture(name):
    """The radar loop with the name on a dark band in every frame."""
    w, h, count = LOOP_SIZE
    if not _loop_frames:
        _loop_frames.extend(radar_frames(w, h, count))
    text, band = label_pixels(name, w)
    frames = []
    for frame in _loop_frames:
        pixels = bytearray(frame)
        pixels[:band * w] = bytes(band * w)  # palette 0: the dark ground
        for x, y in text:
            pixels[y * w + x] = 2  # palette 2: white
        frames.append(bytes(pixels))
    return gif(w, h, frames, radar_palette())


def catalogue_names(maps_file):
    """Picture path (lower case, without the service's host) -> "Region: Name" of maps.xml."""
    names = {}
    if not maps_file:
        return names
    try:
        root = ElementTree.parse(maps_file).getroot()
    except (OSError, ElementTree.ParseError) as error:
        sys.stderr.write("demo-service: %s unreadable (%s); pictures are named by file\n" % (maps_file, error))
        return names
    for region in root.iter("region"):
        for entry in region.iter("map"):
            url = (entry.findtext("url") or "").strip()
            path = urlsplit(re.sub(r"^\{\w+\}", "http://service", url)).path.lower()
            if path:
                names[path] = "%s: %s" % (region.get("name", ""), (entry.findtext("name") or "").strip())
    return names


def meteogram_picture():
    """A meteogram-like picture: white chart with a temperature curve and grid lines."""
    w, h = 600, 200
    curve = [int(100 + 60 * math.sin(x / 45.0)) for x in range(w)]

    def pixel(x, y):
        if abs(y - curve[x]) <= 1:
            return (200, 30, 30)
        if x % 50 == 0 or y % 40 == 0:
            return (210, 210, 210)
        return (255, 255, 255)

    return png(w, h, pixel)


class Handler(BaseHTTPRequestHandler):
    server_version = "NimboraDemoService/1.0"
    dwml = b""
    update_version = "0.2.0"
    names = {}
    pictures = {}

    lock = threading.Lock()

    @classmethod
    def picture(cls, kind, path=""):
        """A picture of a kind (loop, map, meteogram) for a path, named after its catalogue entry
        or its file. Drawn on first use (drawing in pure Python takes a moment), then kept."""
        name = cls.names.get(path.lower()) or os.path.basename(path) or kind
        with cls.lock:
            key = (kind, name)
            if key not in cls.pictures:
                if kind == "loop":
                    cls.pictures[key] = loop_picture(name)
                else:
                    cls.pictures[key] = map_picture(name) if kind == "map" else meteogram_picture()
            return cls.pictures[key]

    def log_message(self, fmt, *args):
        sys.stderr.write("demo-service: %s %s\n" % (self.address_string(), fmt % args))
        sys.stderr.flush()

    def reply(self, body, content_type="text/html; charset=utf-8", status=200):
        if isinstance(body, str):
            body = body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def do_HEAD(self):
        self.do_GET()

    def do_GET(self):
        url = urlsplit(self.path)
        query = {k.lower(): v[0] for k, v in parse_qs(url.query).items()}
        path = url.path.lower()
        if path in ("/", "/index.html", "/index.php"):
            return self.reply(HOME_PAGE)
        if path == "/mapclick.php":
            kind = query.get("fcsttype", "").lower()
            if kind == "dwml":
                now = datetime.datetime.now(datetime.timezone.utc)
                return self.reply(shift_times(self.dwml, now), "application/xml; charset=ISO-8859-1")
            if kind == "graphical":
                return self.reply(GRAPHICAL_PAGE.format(lat=html.escape(query.get("lat", "")),
                                                        lon=html.escape(query.get("lon", ""))))
            return self.reply(FORECAST_PAGE.format(place=html.escape(query.get("inputstring", "Tulsa, OK"))))
        if path == "/api/rstt/oneday":
            reply = sun_day(query)
            if reply is None:
                return self.reply(json.dumps({"error": "bad date, coords or tz"}), "application/json", 400)
            return self.reply(reply, "application/json")
        if path == "/showsigwx.php":
            return self.reply(HAZARD_PAGE)
        if path == "/autoupdator/nimbora_update.inf":
            return self.reply(UPDATE_INFO.format(version=self.update_version), "text/plain; charset=utf-8")
        if path.startswith("/meteograms/"):
            return self.reply(self.picture("meteogram"), "image/png")
        if path.endswith("_loop.gif") or re.search(r"/goes\d+-[^/]*\.gif$", path):
            return self.reply(self.picture("loop", path), "image/gif")
        if re.search(r"\.(gif|png|jpe?g)$", path) or path.endswith("make_img.php"):
            # Qt reads a picture by its content, so a PNG serves every still image address.
            return self.reply(self.picture("map", path), "image/png")
        return self.reply("<html><body><h1>404 Not Found</h1></body></html>", status=404)

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        self.rfile.read(length)
        if urlsplit(self.path).path == "/cgi-bin/aa_pap.pl":
            return self.reply(SUN_REPLY)
        return self.reply("<html><body><h1>404 Not Found</h1></body></html>", status=404)


def self_check(document, names):
    """What the demo promises, tried on a document and the catalogue: the problems found."""
    problems = []
    now = datetime.datetime(2026, 12, 13, 19, 47, 30, tzinfo=datetime.timezone.utc)
    shifted = shift_times(document, now)
    before, after = list(TIME.finditer(document)), list(TIME.finditer(shifted))
    if not before or len(before) != len(after):
        problems.append("%d times before the shift, %d after" % (len(before), len(after)))
    offsets = {parse_time(b.group(3), b.group(4)) - parse_time(a.group(3), a.group(4))
               for a, b in zip(before, after)}
    if len(offsets) > 1:
        problems.append("times moved by different offsets: %s" % sorted(offsets))
    if [a.group(4) for a in before] != [b.group(4) for b in after]:
        problems.append("zones changed")
    current = [parse_time(b.group(3), b.group(4)) for b in after if b'period-name="current"' in b.group(1)]
    if current and not now - datetime.timedelta(minutes=1) <= current[0] <= now:
        problems.append("the observation is at %s, not now (%s)" % (current[0], now))
    for b in after:
        named = PERIOD.search(b.group(1))
        moment = parse_time(b.group(3), b.group(4))
        day = named and named.group(1).decode("latin-1").split(" ")[0]
        if day in WEEKDAYS and WEEKDAYS[moment.weekday()] != day:
            problems.append("%s is named %s" % (moment.date(), named.group(1).decode("latin-1")))
    try:
        ElementTree.fromstring(shifted)
    except ElementTree.ParseError as error:
        problems.append("the shifted document is no XML: %s" % error)
    paths = sorted(names)[:2]
    if len(paths) == 2 and map_picture(names[paths[0]]) == map_picture(names[paths[1]]):
        problems.append("two catalogue entries got the same picture")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dwml", required=True, help="forecast document (DWML) to serve")
    parser.add_argument("--port", type=int, default=0, help="port on 127.0.0.1 (0: any free port)")
    parser.add_argument("--port-file", help="file that receives the port once the server listens")
    parser.add_argument("--update-version", default="0.2.0",
                        help="version the update information file names (major.minor.build)")
    parser.add_argument("--maps", help="the image catalogue (maps.xml) whose names the pictures show")
    parser.add_argument("--check", action="store_true",
                        help="test the time shift and the pictures on --dwml and --maps, then exit")
    args = parser.parse_args()
    Handler.update_version = args.update_version
    Handler.names = catalogue_names(args.maps)
    if args.check:
        with open(args.dwml, "rb") as f:
            problems = self_check(f.read(), Handler.names)
        for problem in problems:
            sys.stderr.write("demo-service: check failed: %s\n" % problem)
        return 1 if problems else 0

    server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    port = server.server_address[1]
    base = "http://127.0.0.1:%d" % port
    with open(args.dwml, "rb") as f:
        document = f.read()
    # The document names the public hazard page; the demo serves that page itself. Only the host
    # changes: the hazard link may be split over lines in a pretty-printed document, so only its
    # leading "scheme://host" is replaced.
    Handler.dwml = re.sub(rb"(<hazardTextURL>\s*)https?://[^/<\s]+", lambda m: m.group(1) + base.encode(),
                          document)

    # The radar loop's frames take a moment to draw: start now, before anyone asks.
    threading.Thread(target=Handler.picture, args=("loop", "loop"), daemon=True).start()
    if args.port_file:
        tmp = args.port_file + ".tmp"
        with open(tmp, "w") as f:
            f.write("%d\n" % port)
        os.replace(tmp, args.port_file)
    sys.stderr.write("demo-service: listening on %s, serving %s\n" % (base, args.dwml))
    sys.stderr.flush()
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
