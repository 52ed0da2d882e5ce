#!/usr/bin/env python3
"""A small SMTP server on loopback for the mail transport tests.

It speaks STARTTLS (or TLS from the first byte with --implicit), offers AUTH PLAIN only once the
connection is encrypted, checks one account and keeps what it receives in --out:
  events.jsonl   one line per event (connection, tls, auth, message)
  message-N.json the N-th message, parsed: envelope, headers, body, attachments (base64)
"""
import argparse
import base64
import email
import email.policy
import json
import os
import socket
import ssl
import sys


def parse_args():
    p = argparse.ArgumentParser()
    p.add_argument("--cert", required=True)
    p.add_argument("--key", required=True)
    p.add_argument("--out", required=True)
    p.add_argument("--port-file", required=True)
    p.add_argument("--user", required=True)
    p.add_argument("--password", required=True)
    p.add_argument("--implicit", action="store_true")
    p.add_argument("--no-starttls", action="store_true")
    return p.parse_args()


class Session:
    def __init__(self, conn, args, ctx, counter, log):
        self.conn = conn
        self.args = args
        self.ctx = ctx
        self.counter = counter
        self.log = log
        self.tls = False
        self.user = None
        self.reader = None
        self.rebuild_reader()

    def rebuild_reader(self):
        self.reader = self.conn.makefile("rb")

    def send(self, line):
        self.conn.sendall((line + "\r\n").encode())

    def readline(self):
        line = self.reader.readline(1 << 20)
        if not line:
            raise EOFError
        return line.rstrip(b"\r\n").decode("utf-8", "replace")

    def start_tls(self):
        self.reader.close()
        self.conn = self.ctx.wrap_socket(self.conn, server_side=True)
        self.tls = True
        self.rebuild_reader()
        self.log({"event": "tls"})

    def ehlo(self):
        lines = ["localhost"]
        if self.tls:
            lines.append("AUTH PLAIN")
        elif not self.args.no_starttls:
            lines.append("STARTTLS")
        lines.append("8BITMIME")
        for i, l in enumerate(lines):
            self.send(("250 " if i == len(lines) - 1 else "250-") + l)

    def auth_plain(self, response):
        try:
            parts = base64.b64decode(response).split(b"\0")
            user, password = parts[1].decode(), parts[2].decode()
        except Exception:
            self.send("501 Syntax error")
            return
        ok = user == self.args.user and password == self.args.password
        self.log({"event": "auth", "user": user, "ok": ok, "tls": self.tls})
        if ok:
            self.user = user
            self.send("235 2.7.0 Authentication successful")
        else:
            self.send("535 5.7.8 Authentication credentials invalid")

    def data(self, mail_from, rcpt):
        self.send("354 End data with <CR><LF>.<CR><LF>")
        raw = bytearray()
        while True:
            line = self.reader.readline(1 << 20)
            if not line:
                raise EOFError
            if line in (b".\r\n", b".\n"):
                break
            if line.startswith(b".."):
                line = line[1:]
            raw += line
        self.counter[0] += 1
        n = self.counter[0]
        msg = email.message_from_bytes(bytes(raw), policy=email.policy.default)
        body = msg.get_body(preferencelist=("plain",))
        attachments = []
        for part in msg.iter_attachments():
            attachments.append({
                "filename": part.get_filename(),
                "content_type": part.get_content_type(),
                "data": base64.b64encode(part.get_payload(decode=True)).decode(),
            })
        summary = {
            "mail_from": mail_from,
            "rcpt": rcpt,
            "user": self.user,
            "tls": self.tls,
            "subject": str(msg["subject"]),
            "from": str(msg["from"]),
            "to": str(msg["to"]),
            "cc": str(msg["cc"]) if msg["cc"] else "",
            "body": body.get_content() if body is not None else "",
            "attachments": attachments,
        }
        with open(os.path.join(self.args.out, "message-%d.json" % n), "w") as f:
            json.dump(summary, f)
        self.log({"event": "message", "n": n})
        self.send("250 2.0.0 OK queued")

    def run(self):
        if self.args.implicit:
            self.start_tls()
        self.send("220 localhost ESMTP test")
        mail_from, rcpt = None, []
        while True:
            line = self.readline()
            verb = line.split(" ", 1)[0].upper()
            arg = line[len(verb):].strip()
            if verb in ("EHLO", "HELO"):
                self.ehlo()
            elif verb == "STARTTLS" and not self.tls and not self.args.no_starttls:
                self.send("220 2.0.0 Ready to start TLS")
                self.start_tls()
            elif verb == "AUTH" and self.tls:
                mech = arg.split(" ")
                if mech[0].upper() != "PLAIN":
                    self.send("504 Unrecognized authentication type")
                elif len(mech) > 1:
                    self.auth_plain(mech[1])
                else:
                    self.send("334 ")
                    self.auth_plain(self.readline())
            elif verb == "AUTH":
                self.log({"event": "auth-in-clear"})
                self.send("538 5.7.11 Encryption required")
            elif verb == "MAIL":
                if self.user is None:
                    self.send("530 5.7.0 Authentication required")
                    continue
                mail_from, rcpt = arg.split(":", 1)[1].strip(), []
                self.send("250 OK")
            elif verb == "RCPT":
                rcpt.append(arg.split(":", 1)[1].strip())
                self.send("250 OK")
            elif verb == "DATA":
                self.data(mail_from, rcpt)
            elif verb in ("RSET", "NOOP"):
                self.send("250 OK")
            elif verb == "QUIT":
                self.send("221 Bye")
                return
            else:
                self.send("502 Command not implemented")


def main():
    args = parse_args()
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(args.cert, args.key)
    events = open(os.path.join(args.out, "events.jsonl"), "a")

    def log(event):
        events.write(json.dumps(event) + "\n")
        events.flush()

    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(8)
    tmp = args.port_file + ".tmp"
    with open(tmp, "w") as f:
        f.write(str(server.getsockname()[1]))
    os.replace(tmp, args.port_file)
    counter = [0]
    while True:
        conn, _ = server.accept()
        conn.settimeout(30)
        log({"event": "connect"})
        try:
            Session(conn, args, ctx, counter, log).run()
        except (EOFError, ssl.SSLError, OSError, ValueError) as e:
            log({"event": "closed", "why": str(e)})
        finally:
            try:
                conn.close()
            except OSError:
                pass


if __name__ == "__main__":
    sys.exit(main())
