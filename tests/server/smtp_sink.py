#!/usr/bin/python3
"""An SMTP relay for the mail tests, on 127.0.0.1 only.

    smtp_sink.py --folder DIR [--user NAME] [--tls-cert CERT --tls-key KEY]

Listens on a port the system chooses and prints "PORT n" once it listens. Each message it
takes becomes DIR/mail-NNNN.json (written under another name first, then renamed, so a reader
never sees half a file): the envelope sender and recipients, the login used, the header names
in order, the subject and body as a mail reader decodes them, and the raw data. With --user,
the relay wants a login (over the plain connection) with that name and the password read from
the first line of stdin. With --tls-cert and --tls-key, the relay offers STARTTLS with that
certificate and takes no mail before it.
"""

import argparse
import asyncio
import email
import email.policy
import json
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Sink:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        raw = envelope.original_content or envelope.content
        message = email.message_from_bytes(raw, policy=email.policy.default)
        record = {
            "from": envelope.mail_from,
            "to": list(envelope.rcpt_tos),
            "login": getattr(session, "zelto_login", None),
            "tls": getattr(session, "ssl", None) is not None,
            "headers": list(message.keys()),
            "subject": str(message["subject"]),
            "contentType": message.get_content_type(),
            "charset": message.get_content_charset(),
            "transferEncoding": str(message["content-transfer-encoding"]),
            "body": message.get_content(),
            "raw": raw.decode("utf-8", "replace"),
        }
        self.count += 1
        name = os.path.join(self.folder, "mail-%04d.json" % self.count)
        with open(name + ".part", "w", encoding="utf-8") as file:
            json.dump(record, file)
        os.rename(name + ".part", name)
        return "250 OK"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--folder", required=True)
    parser.add_argument("--user")
    parser.add_argument("--tls-cert")
    parser.add_argument("--tls-key")
    arguments = parser.parse_args()
    password = sys.stdin.readline().rstrip("\n") if arguments.user else None

    def authenticator(server, session, envelope, mechanism, auth_data):
        if (isinstance(auth_data, LoginPassword)
                and auth_data.login.decode() == arguments.user
                and auth_data.password.decode() == password):
            session.zelto_login = arguments.user
            return AuthResult(success=True)
        return AuthResult(success=False, handled=False)

    sink = Sink(arguments.folder)

    tls = {}
    if arguments.tls_cert:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(arguments.tls_cert, arguments.tls_key)
        tls = {"tls_context": context, "require_starttls": True}

    def make_protocol():
        if arguments.user:
            return SMTP(sink, auth_required=True, auth_require_tls=False,
                        authenticator=authenticator, **tls)
        return SMTP(sink, **tls)

    loop = asyncio.new_event_loop()
    server = loop.run_until_complete(loop.create_server(make_protocol, "127.0.0.1", 0))
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)
    try:
        loop.run_forever()
    finally:
        server.close()


if __name__ == "__main__":
    main()
