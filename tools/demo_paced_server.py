#!/usr/bin/env python3
"""Runs the demo update server with the files it serves paced out over a few
seconds, so that the demo can watch the update window's download view (on
loopback a whole installer would otherwise arrive in a blink).

    demo_paced_server.py [--pace-seconds N] DEMO_SERVER_OPTIONS...

The update description and every small reply go out as the server writes them.
"""
import os
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "companion", "demo_server"))
import demo_server  # noqa: E402

SLICES = 40


class PacedWriter:
    """Writes large pieces in slices spread over `seconds`."""

    def __init__(self, raw, seconds):
        self.raw = raw
        self.seconds = seconds

    def write(self, data):
        if len(data) < 64 * 1024:
            return self.raw.write(data)
        step = -(-len(data) // SLICES)
        for at in range(0, len(data), step):
            self.raw.write(data[at:at + step])
            self.raw.flush()
            time.sleep(self.seconds / SLICES)
        return len(data)

    def __getattr__(self, name):
        return getattr(self.raw, name)


def main():
    args = sys.argv[1:]
    pace = 4.0
    if "--pace-seconds" in args:
        i = args.index("--pace-seconds")
        pace = float(args[i + 1])
        del args[i:i + 2]

    original = demo_server.Handler.do_GET

    def paced_get(self):
        raw = self.wfile
        self.wfile = PacedWriter(raw, pace)
        try:
            original(self)
        finally:
            self.wfile = raw

    if pace > 0:
        demo_server.Handler.do_GET = paced_get
    sys.argv = [sys.argv[0]] + args
    demo_server.main()


if __name__ == "__main__":
    main()
