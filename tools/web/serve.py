"""Serves build/web over HTTP for the browser: loopback by default, with the
web types the page needs (.wasm as application/wasm) and no caching of the
service worker script, so a new build is seen on the next load."""
import argparse
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map)
    extensions_map.update({
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".webmanifest": "application/manifest+json",
        ".html": "text/html; charset=utf-8",
    })

    def send_head(self):
        # A file's gzip copy (made by tools/build-web.sh) is sent to browsers
        # that take it, as a static web host does.
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        accepts = "gzip" in self.headers.get("Accept-Encoding", "")
        if accepts and os.path.isfile(path + ".gz"):
            try:
                f = open(path + ".gz", "rb")
            except OSError:
                return super().send_head()
            size = os.fstat(f.fileno()).st_size
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(size))
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return f
        return super().send_head()

    def end_headers(self):
        if self.path.split("?")[0].endswith(("/sw.js", "/")):
            self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        if self.server.verbose:
            super().log_message(fmt, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("port", type=int, help="port (0: any free one)")
    parser.add_argument("--bind", default="127.0.0.1",
                        help="address to listen on (default 127.0.0.1; 0.0.0.0 for a phone on the same network)")
    parser.add_argument("--dir", default=None, help="folder to serve (default build/web)")
    parser.add_argument("--verbose", action="store_true", help="log each request")
    args = parser.parse_args()
    folder = args.dir or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "build", "web")
    if not os.path.isfile(os.path.join(folder, "index.html")):
        print(f"serve-web: {folder} has no index.html: run tools/build-web.sh first", file=sys.stderr)
        return 1
    server = http.server.ThreadingHTTPServer((args.bind, args.port),
                                             functools.partial(Handler, directory=folder))
    server.verbose = args.verbose
    server.daemon_threads = True
    print(f"serving on {server.server_address[1]}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
