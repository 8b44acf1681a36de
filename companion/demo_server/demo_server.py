#!/usr/bin/env python3
"""A tiny update server for the demo, on loopback only.

Serves the update description at /update.json and the files of a folder
under /files/. The description names this server's own download URL, so the
demo needs no configuration:

    demo_server.py --files DIR [--port 0] [--version 2.0.0] [--installer setup.exe]
                   [--seconds 600] [--port-file FILE]

With --port 0 the system picks a free port; --port-file receives it. The
server stops by itself after --seconds.
"""
import argparse
import functools
import http.server
import json
import os
import threading


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def __init__(self, *args, config, **kwargs):
        self.config = config
        super().__init__(*args, **kwargs)

    def log_message(self, fmt, *args):
        print("demo server: " + fmt % args, flush=True)

    def _send(self, status, body, content_type):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        if path == "/update.json":
            port = self.server.server_address[1]
            description = {
                "Version": self.config.version,
                "NeedUpdate": "0",
                "ForceUpdate": "0",
                "NewVersionDes": self.config.description,
                "DownloadURL": "http://127.0.0.1:%d/files/%s" % (port, self.config.installer),
                "Param": self.config.param,
            }
            body = json.dumps(description, ensure_ascii=False).encode("utf-8")
            self._send(200, body, "application/json; charset=utf-8")
            return
        if path.startswith("/files/"):
            name = os.path.basename(path[len("/files/"):])
            full = os.path.join(self.config.files, name)
            if name and os.path.isfile(full):
                with open(full, "rb") as f:
                    self._send(200, f.read(), "application/octet-stream")
                return
        self._send(404, b"not found", "text/plain")


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--files", required=True, help="folder whose files are served under /files/")
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--port-file")
    p.add_argument("--version", default="2.0.0")
    p.add_argument("--installer", default="setup.exe")
    p.add_argument("--param", default="/demo")
    p.add_argument("--description", default="Version 2.0.0 is here: faster start-up, a new look and many fixes.")
    p.add_argument("--seconds", type=float, default=600)
    config = p.parse_args()

    server = http.server.ThreadingHTTPServer(("127.0.0.1", config.port),
                                             functools.partial(Handler, config=config))
    port = server.server_address[1]
    if config.port_file:
        with open(config.port_file, "w") as f:
            f.write(str(port))
    print("demo server: http://127.0.0.1:%d/update.json" % port, flush=True)
    threading.Timer(config.seconds, server.shutdown).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
