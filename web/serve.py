#!/usr/bin/env python3
"""Serves the built web version: python3 web/serve.py SITE_DIR [--host ADDR] [--port N]
Sends the brotli or gzip copies build.sh made to browsers that take them, and never caches."""
import argparse, functools, http.server, os, socket

class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"}

    def send_head(self):
        path = self.translate_path(self.path)
        accepted = [e.split(";")[0].strip() for e in self.headers.get("Accept-Encoding", "").split(",")]
        # Brotli where the browser takes it (Chromium does on 127.0.0.1 and over https), else gzip.
        for encoding, suffix in (("br", ".br"), ("gzip", ".gz")):
            packed = path + suffix
            if encoding in accepted and os.path.isfile(packed) and os.path.isfile(path):
                with open(packed, "rb") as f:
                    body = f.read()
                self.send_response(200)
                self.send_header("Content-Type", self.guess_type(path))
                self.send_header("Content-Encoding", encoding)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                return _Bytes(body)
        return super().send_head()

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, *args):
        pass

class _Bytes:
    def __init__(self, b): self.b = b
    def read(self, *a): b, self.b = self.b, b""; return b
    def close(self): pass

def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("site")
    ap.add_argument("--host", default="127.0.0.1", help="0.0.0.0 to let a phone on the same network in")
    ap.add_argument("--port", type=int, default=8080)
    a = ap.parse_args()
    server = http.server.ThreadingHTTPServer((a.host, a.port), functools.partial(Handler, directory=a.site))
    print(f"Class Act is served at http://{a.host if a.host != '0.0.0.0' else '127.0.0.1'}:{server.server_port}/", flush=True)
    if a.host == "0.0.0.0":
        try:
            s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.connect(("10.255.255.255", 1)); ip = s.getsockname()[0]
            print(f"From a phone on the same network: http://{ip}:{server.server_port}/", flush=True)
        except OSError:
            pass
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass

if __name__ == "__main__":
    main()
