"""Serves build/web over HTTP for the browser: loopback by default, with the
web types the page needs (.wasm as application/wasm) and no caching of the
service worker script, so a new build is seen on the next load.

For trying the cloud save in the browser it can also serve over TLS
(--tls-cert/--tls-key), hand the page a site settings file (--settings, as
/settings.json) and pass the cloud-save service's endpoints (/getData,
/saveData, /emailAPI/...) on to a cloud-save server (--cloud, e.g. the
loopback vandelorp-cloud-dev, verified with --cloud-ca): the page and its
cloud service then share one origin, and the browser needs no CORS."""
import argparse
import functools
import http.client
import http.server
import os
import ssl
import sys
import urllib.parse

CLOUD_PATHS = ("/getData", "/saveData", "/emailAPI/")
# Request headers the cloud service reads; the rest stay with the browser.
CLOUD_HEADERS = ("Authorization", "Authentication", "Content-Type")
MAX_CLOUD_BODY = 1 << 20


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map)
    extensions_map.update({
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".webmanifest": "application/manifest+json",
        ".html": "text/html; charset=utf-8",
    })

    def is_cloud_request(self):
        path = self.path.split("?")[0]
        return self.server.cloud is not None and any(
            path == p or (p.endswith("/") and path.startswith(p)) for p in CLOUD_PATHS)

    def forward_to_cloud(self):
        length = int(self.headers.get("Content-Length") or 0)
        if length < 0 or length > MAX_CLOUD_BODY:
            self.send_error(413)
            return
        body = self.rfile.read(length) if length else None
        cloud = self.server.cloud
        connection = http.client.HTTPSConnection(cloud.hostname, cloud.port or 443, timeout=30,
                                                 context=self.server.cloud_context)
        try:
            headers = {h: self.headers[h] for h in CLOUD_HEADERS if self.headers.get(h) is not None}
            connection.request(self.command, self.path, body=body, headers=headers)
            answer = connection.getresponse()
            data = answer.read()
        except (OSError, http.client.HTTPException) as error:
            self.send_error(502, f"the cloud service did not answer: {error}")
            return
        finally:
            connection.close()
        self.send_response(answer.status)
        self.send_header("Content-Type", answer.getheader("Content-Type") or "application/octet-stream")
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(data)

    def do_POST(self):
        if self.is_cloud_request():
            self.forward_to_cloud()
        else:
            self.send_error(405)

    def do_GET(self):
        if self.is_cloud_request():
            self.forward_to_cloud()
            return
        if self.path.split("?")[0] == "/settings.json" and self.server.settings is not None:
            data = self.server.settings
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(data)))
            self.send_header("Cache-Control", "no-store")
            self.end_headers()
            self.wfile.write(data)
            return
        super().do_GET()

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
        if self.server.isolated:
            # Cross-origin isolated: the page may share memory with its workers.
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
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
    parser.add_argument("--isolated", action="store_true",
                        help="send the cross-origin isolation headers (COOP/COEP) the threaded build needs")
    parser.add_argument("--tls-cert", help="serve https with this certificate (PEM)")
    parser.add_argument("--tls-key", help="the certificate's private key (PEM)")
    parser.add_argument("--settings", help="a settings file the page writes into the game's data folder at start")
    parser.add_argument("--cloud", help="pass the cloud-save endpoints on to this https://host:port")
    parser.add_argument("--cloud-ca", help="the certificate (PEM) the cloud-save server is verified with")
    args = parser.parse_args()
    if bool(args.tls_cert) != bool(args.tls_key):
        print("serve-web: --tls-cert and --tls-key go together", file=sys.stderr)
        return 2
    folder = args.dir or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "build", "web")
    if not os.path.isfile(os.path.join(folder, "index.html")):
        print(f"serve-web: {folder} has no index.html: run tools/build-web.sh first", file=sys.stderr)
        return 1
    server = http.server.ThreadingHTTPServer((args.bind, args.port),
                                             functools.partial(Handler, directory=folder))
    server.verbose = args.verbose
    server.isolated = args.isolated
    server.daemon_threads = True
    server.settings = None
    if args.settings:
        with open(args.settings, "rb") as f:
            server.settings = f.read()
    server.cloud = None
    if args.cloud:
        server.cloud = urllib.parse.urlsplit(args.cloud)
        if server.cloud.scheme != "https" or not server.cloud.hostname:
            print("serve-web: --cloud needs an https://host:port address", file=sys.stderr)
            return 2
        server.cloud_context = ssl.create_default_context(cafile=args.cloud_ca)
    if args.tls_cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.tls_cert, args.tls_key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(f"serving on {server.server_address[1]}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
