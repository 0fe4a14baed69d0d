#!/usr/bin/env python3
"""The browser test of the web build: serves build-web/site on 127.0.0.1, loads it in headless
Chromium (a fresh profile), waits for the home, opens room 1 and pictures it, plays it to its ending
through the page-side test hook (Module.thPlayRoom: the autoplayer's touches reach the game as DOM
touch events on the canvas), reloads the page and checks that the progress came back from IndexedDB.

usage: web_test.py --site DIR --out DIR [--chromium PATH]
Writes home.png, room1.png and home_after_reload.png into --out, and prints the time to the first
interactive frame and the download size."""

import argparse
import functools
import gzip
import http.server
import json
import os
import struct
import sys
import threading
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser  # noqa: E402

WIDTH, HEIGHT, SCALE = 540, 960, 1.0


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def log_message(self, *args):
        pass


def png_pixels(path):
    """Width, height and rows of RGB(A) bytes of an 8-bit PNG (what Chromium's screenshots are)."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    at, idat, width, height, channels = 8, b"", 0, 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), (depth, colour)
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = previous[x]
            c = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


def picture_shows_a_scene(path):
    """True when the picture is no flat clear colour: many colours, and no one colour over 60 %."""
    width, height, channels, rows = png_pixels(path)
    counts = {}
    for y in range(0, height, 4):
        row = rows[y]
        for x in range(0, width, 4):
            key = row[x * channels:x * channels + 3]
            counts[key] = counts.get(key, 0) + 1
    total = sum(counts.values())
    return len(counts) > 200 and max(counts.values()) < 0.6 * total, len(counts), max(counts.values()) / total


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--chromium", default="chromium")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(QuietHandler, directory=args.site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    page = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    browser = Browser(args.chromium, WIDTH, HEIGHT, SCALE)
    failures, passes = [], []

    def check(ok, what):
        print(("ok   " if ok else "FAIL ") + what)
        (passes if ok else failures).append(what)

    def state():
        return browser.evaluate("Module.thState()")

    try:
        browser.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT, deviceScaleFactor=SCALE,
                     mobile=True)
        browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

        # A first visit: the home of a new player.
        browser.navigate(page)
        ready_ms = browser.wait_for("typeof Module !== 'undefined' && Module.thReadyAt", 180, "the home showing")
        first = state()
        check(first["home"] and first["interactive"] and first["finished"] == [],
              f"first visit opens the home of a new player ({first['scene']}, screen {first['screen']})")
        print(f"time to the first interactive frame: {ready_ms / 1000:.2f} s")
        time.sleep(1.0)
        browser.screenshot(os.path.join(args.out, "home.png"))

        # Room 1, pictured once it has settled.
        browser.navigate(page + "?level=1")
        browser.wait_for("typeof Module !== 'undefined' && Module.thReadyAt && Module.thState().room === 'Level1'",
                         180, "room 1 opening")
        time.sleep(2.0)
        room_picture = os.path.join(args.out, "room1.png")
        browser.screenshot(room_picture)
        shows, colours, largest = picture_shows_a_scene(room_picture)
        check(shows, f"the room's picture shows the room ({colours} colours, largest share {largest:.0%})")

        # Played to its ending by touches through the page.
        report = browser.evaluate("Module.thPlayRoom()", timeout=600)
        check(report["finished"] and report["stars"] >= 1,
              f"room 1 played to its ending: {report['summary']} {report['failure']}".rstrip())
        played = browser.wait_for(
            "(() => { const s = Module.thState(); return s.interactive && !s.room && s.finished.includes(1) && s; })()",
            120, "the home after the ending")
        # Every save reached IndexedDB: wait until no more flushes happen.
        flushes, settled = played["flushes"], time.time()
        while time.time() - settled < 1.5:
            time.sleep(0.25)
            now = state()["flushes"]
            if now != flushes:
                flushes, settled = now, time.time()
        # What the player has once the ending's stars and coins have flown in and been saved.
        played = state()

        # A reload reads the progress back from IndexedDB.
        browser.navigate(page)
        browser.wait_for("typeof Module !== 'undefined' && Module.thReadyAt", 180, "the home after a reload")
        after = state()
        check(1 in after["finished"] and after["levelStars"] == played["levelStars"] and after["stars"] == played["stars"]
              and after["jem"] == played["jem"],
              f"progress survived the reload (finished {after['finished']}, room 1 stars {after['levelStars']}, "
              f"stars {after['stars']}, diamonds {after['jem']}; before the reload: finished {played['finished']}, "
              f"room 1 stars {played['levelStars']}, stars {played['stars']}, diamonds {played['jem']})")
        time.sleep(1.0)
        browser.screenshot(os.path.join(args.out, "home_after_reload.png"))

        # The game's HTTP client over the browser's fetch, against this test's loopback server.
        size = os.path.getsize(os.path.join(args.site, "index.html"))
        whole = browser.evaluate(f"Module.thFetch('{page}', 0)")
        # The rest after 100 bytes: the browser answers the range (206) from its cache, or the server,
        # which knows no ranges, the whole body (200).
        again = browser.evaluate(f"Module.thFetch('{page}', 100)")
        resumed_right = (again["status"] == 206 and again["resumed"] and again["bytes"] == size - 100) or (
            again["status"] == 200 and not again["resumed"] and again["bytes"] == size)
        missing = browser.evaluate(f"Module.thFetch('{page[:-len('index.html')]}missing.json', 0)")
        refused = browser.evaluate("Module.thFetch('ftp://127.0.0.1/x', 0)")
        check(whole["ok"] and whole["bytes"] == size and resumed_right and missing["status"] == 404 and not missing["ok"] and not missing["error"]
              and refused["error"].startswith("refused URL"),
              f"HTTP through fetch: {whole['status']} {whole['bytes']} bytes, from byte 100 {again['status']} "
              f"{again['bytes']} bytes, "
              f"missing {missing['status']}, refused '{refused['error'][:30]}'")

        # Two real touches through the browser's input pipeline pinch the home's camera in and out.
        def pinch(spread_from, spread_to):
            cx, cy, steps = WIDTH / 2, HEIGHT * 0.45, 10
            def points(spread):
                return [{"x": cx - spread, "y": cy, "id": 1}, {"x": cx + spread, "y": cy, "id": 2}]
            browser.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=points(spread_from))
            time.sleep(0.1)
            for i in range(1, steps + 1):
                spread = spread_from + (spread_to - spread_from) * i / steps
                browser.call("Input.dispatchTouchEvent", type="touchMove", touchPoints=points(spread))
                time.sleep(0.05)
            browser.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
            time.sleep(0.3)
            return state()["cameraSize"]
        start = state()["cameraSize"]
        zoomed_in = pinch(40, 160)
        zoomed_out = pinch(160, 40)
        check(zoomed_in < start and zoomed_out > zoomed_in,
              f"two touches pinch the camera (size {start:.2f}, spread {zoomed_in:.2f}, closed {zoomed_out:.2f})")

        # A mouse click through the browser on the home's Play button opens the next room.
        browser.call("Emulation.setTouchEmulationEnabled", enabled=False)
        play = browser.evaluate("Module.thLocate('PlayBtn')")
        if play:
            for kind in ("mousePressed", "mouseReleased"):
                browser.call("Input.dispatchMouseEvent", type=kind, x=play["x"], y=play["y"], button="left",
                             clickCount=1)
                time.sleep(0.1)
        opened = play and browser.wait_for("Module.thState().room", 60, "a room after the Play click")
        check(bool(opened), f"a mouse click on Play opens the next room ({opened})")
    except Exception as error:  # a page that hangs or throws fails the test with its last console lines
        failures.append(str(error))
        print("FAIL", error)
        print("\n".join(browser.console[-30:]))
    finally:
        print(f"Chromium used {browser.processor_seconds():.0f} s of processor time")
        browser.close()
        server.shutdown()

    sizes = {}
    for name in ("tidyhaven.wasm", "tidyhaven.data", "tidyhaven.js"):
        raw = open(os.path.join(args.site, name), "rb").read()
        sizes[name] = (len(raw), len(gzip.compress(raw, 9)))
    download = sizes["tidyhaven.wasm"][1] + sizes["tidyhaven.data"][1]
    print("download (gzip -9): " + ", ".join(f"{n} {c / 1e6:.2f} MB ({r / 1e6:.2f} raw)" for n, (r, c) in sizes.items())
          + f"; wasm + data {download / 1e6:.2f} MB")
    print(f"web: {len(passes)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
