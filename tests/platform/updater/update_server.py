#!/usr/bin/env python3
"""An update server for the updater's tests: serves a folder over https on 127.0.0.1 with the
certificate given; /redirect/<path> answers 302 to http://127.0.0.1:<port>/<path>.
Prints "PORT <n>" once it listens."""
import functools
import http.server
import ssl
import sys

cert, key, folder = sys.argv[1:4]


class Handler(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        if self.path.startswith("/redirect/"):
            self.send_response(302)
            port = self.server.server_address[1]
            self.send_header("Location", "http://127.0.0.1:%d/%s" % (port, self.path[10:]))
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        super().do_GET()

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(
    ("127.0.0.1", 0), functools.partial(Handler, directory=folder))
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print("PORT %d" % server.server_address[1], flush=True)
server.serve_forever()
