#!/usr/bin/python3
"""A loopback SMTP server for the mail tests (Debian's python3-aiosmtpd).

Prints the port it listens on (127.0.0.1, chosen by the system) as the first line of stdout,
then serves until stdin closes. Every accepted message is written to OUT/msg-N.eml with a
OUT/msg-N.json beside it (envelope sender, recipients, the login used).
"""
import argparse
import asyncio
import base64
import email
import email.policy
import json
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Saver:
    def __init__(self, out):
        self.out = out
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.out, "msg-%d" % self.count)
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content or envelope.content)
        login = None
        if isinstance(session.auth_data, LoginPassword):
            login = session.auth_data.login.decode()
        message = email.message_from_bytes(envelope.original_content or envelope.content,
                                           policy=email.policy.default)
        parts = []
        for part in message.walk():
            entry = {"type": part.get_content_type(), "filename": part.get_filename()}
            if not part.is_multipart():
                payload = part.get_payload(decode=True) or b""
                entry["data"] = base64.b64encode(payload).decode()
            parts.append(entry)
        with open(base + ".json", "w") as f:
            json.dump({"from": envelope.mail_from, "to": envelope.rcpt_tos, "login": login,
                       "tls": session.ssl is not None, "subject": str(message["subject"] or ""),
                       "parts": parts}, f)
        return "250 OK"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--out", required=True)
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--user", default="alerts@example.com")
    p.add_argument("--password", default="s3cret")
    p.add_argument("--exclude", default="", help="comma-separated AUTH mechanisms not offered")
    args = p.parse_args()

    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login.decode() == args.user
              and auth_data.password.decode() == args.password)
        return AuthResult(success=ok, handled=False, auth_data=auth_data)

    tls = None
    if args.cert:
        tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        tls.load_cert_chain(args.cert, args.key)
    excluded = [m for m in args.exclude.split(",") if m]
    handler = Saver(args.out)

    def factory():
        return SMTP(handler, hostname="nimbora-test", tls_context=tls, require_starttls=False,
                    authenticator=authenticate, auth_require_tls=False,
                    auth_exclude_mechanism=excluded)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    server = loop.run_until_complete(loop.create_server(factory, "127.0.0.1", 0))
    print(server.sockets[0].getsockname()[1], flush=True)
    # Ends when the test closes stdin (or dies).
    loop.add_reader(sys.stdin.fileno(), lambda: loop.stop() if not sys.stdin.buffer.read1(4096) else None)
    loop.run_forever()


if __name__ == "__main__":
    main()
