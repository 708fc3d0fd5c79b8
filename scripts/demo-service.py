#!/usr/bin/env python3
"""A small loopback weather service for demonstrating Nimbora without the Internet.

Python standard library only. It answers what Nimbora asks of the outside services:

  GET  /MapClick.php?...&FcstType=dwml      a saved forecast document (DWML) of the weather
                                            service; its hazard links are pointed at this server
  GET  /MapClick.php?...&FcstType=graphical the graphical forecast page (links the meteogram)
  GET  /meteograms/Plotter.php?...          the meteogram picture
  GET  /showsigwx.php?...                   the hazard text page of the document's hazard
  GET  /api/rstt/oneday?date=&coords=&tz=   the observatory's JSON day (sun times computed here)
  POST /cgi-bin/aa_pap.pl                   the sunrise/sunset form service
  GET  /                                    the forecast home page (with its search form)
  GET  .../*_loop.gif, satellite .gif loops an animated radar loop (the catalogue's loops)
  GET  any .gif/.png/.jpg or make_img.php   a generated picture (maps, radar, satellite)
  GET  /autoupdator/nimbora_update.inf      the update information file (version from
                                            --update-version, default 0.2.0)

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
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gifwriter import radar_loop  # noqa: E402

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


def map_picture():
    """A map-like picture: sea, land with contour bands and a storm cell."""
    w, h = 480, 300

    def pixel(x, y):
        land = (x - 240) ** 2 / 200.0 ** 2 + (y - 150) ** 2 / 120.0 ** 2 < 1.0
        storm = (x - 300) ** 2 + (y - 120) ** 2
        if storm < 900:
            return (220, 40, 40)
        if storm < 2500:
            return (240, 200, 40)
        if storm < 4900:
            return (60, 170, 60)
        if land:
            band = (x + 2 * y) // 40 % 2
            return (196, 180, 140) if band else (186, 170, 130)
        return (70, 110, 170)

    return png(w, h, pixel)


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
    pictures = {}

    lock = threading.Lock()

    @classmethod
    def picture(cls, name):
        # Drawn on first use: drawing in pure Python takes a moment.
        with cls.lock:
            if name not in cls.pictures:
                if name == "loop":
                    cls.pictures[name] = radar_loop(360, 240, 20)
                else:
                    cls.pictures[name] = map_picture() if name == "map" else meteogram_picture()
            return cls.pictures[name]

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
                return self.reply(self.dwml, "application/xml; charset=ISO-8859-1")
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
            return self.reply(self.picture("loop"), "image/gif")
        if re.search(r"\.(gif|png|jpe?g)$", path) or path.endswith("make_img.php"):
            # Qt reads a picture by its content, so one PNG serves every image address.
            return self.reply(self.picture("map"), "image/png")
        return self.reply("<html><body><h1>404 Not Found</h1></body></html>", status=404)

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        self.rfile.read(length)
        if urlsplit(self.path).path == "/cgi-bin/aa_pap.pl":
            return self.reply(SUN_REPLY)
        return self.reply("<html><body><h1>404 Not Found</h1></body></html>", status=404)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dwml", required=True, help="forecast document (DWML) to serve")
    parser.add_argument("--port", type=int, default=0, help="port on 127.0.0.1 (0: any free port)")
    parser.add_argument("--port-file", help="file that receives the port once the server listens")
    parser.add_argument("--update-version", default="0.2.0",
                        help="version the update information file names (major.minor.build)")
    args = parser.parse_args()
    Handler.update_version = args.update_version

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

    # The radar loop takes a few seconds to draw: start it now, before anyone asks.
    threading.Thread(target=Handler.picture, args=("loop",), daemon=True).start()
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
    main()
