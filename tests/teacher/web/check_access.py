#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Only the teacher reaches the pages and their data.

    check_access.py TEVRIX_TEACHER

The teacher's server runs on an empty folder of tests. Without the password, on an address other than loopback (and on loopback
with --require-password), the page, the data, both exports and the live
channel answer 401; the wrong password is refused; the right one gives an
HttpOnly, SameSite=Strict cookie that opens them all; requests another
site's page makes are refused (403) even with the cookie; on loopback
without --require-password the teacher's own computer needs no password.
"""
import http.client
import os
import socket
import subprocess
import sys
import tempfile
import urllib.parse
from pathlib import Path

PASSWORD = "Учитель 7-Б"
UID = "5A0C7E21-3B4D-4F6A-9E8B-7C6D5E4F3A2B"
GUARDED = ["/", "/app.js", "/api/tests", f"/api/runs?test={UID}", f"/api/analysis?test={UID}",
           f"/export/{UID}.xlsx", f"/export/{UID}.csv", "/live"]
faults = []


def expect(what, got, wanted):
    if got != wanted:
        faults.append(f"{what}: got {got}, expected {wanted}")


def own_address():
    """An IPv4 address of this machine that is not loopback, or None."""
    probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    try:
        probe.connect(("192.0.2.1", 9))  # no packet is sent: this only picks a route
        address = probe.getsockname()[0]
        return None if address.startswith("127.") else address
    except OSError:
        return None
    finally:
        probe.close()


class Server:
    """tevrix-teacher serve with its data (database, password) in `folder`."""

    def __init__(self, binary, folder, *args):
        tests = Path(folder) / "tests"
        tests.mkdir(exist_ok=True)
        self.process = subprocess.Popen(
            [binary, "serve", "--tests", str(tests), "--port", "0", "--http-port", "0", "--quiet",
             "--database", f"sqlite://{folder}/teacher.sqlite", *args],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=environment(folder))
        self.process.stdout.readline()  # listening on ... port N (the stations)
        self.port = int(self.process.stdout.readline().split()[-1])  # pages on http port N

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)


def environment(folder):
    return dict(os.environ, XDG_DATA_HOME=str(folder))


def request(host, port, method, path, headers=None, body=None):
    connection = http.client.HTTPConnection(host, port, timeout=10)
    connection.request(method, path, body=body, headers=headers or {})
    response = connection.getresponse()
    # The live channel never ends: its status and headers are enough.
    content = b"" if path == "/live" and response.status == 200 else response.read()
    connection.close()
    return response, content


def sign_in(host, port, password, origin=None):
    headers = {"Content-Type": "application/x-www-form-urlencoded"}
    if origin:
        headers["Origin"] = origin
    body = urllib.parse.urlencode({"password": password})
    return request(host, port, "POST", "/login", headers, body)


def check_guarded(host, port, label):
    for path in GUARDED:
        response, _ = request(host, port, "GET", path)
        expect(f"{label} GET {path} without the password", response.status, 401)
    response, _ = sign_in(host, port, "не тот")
    expect(f"{label} wrong password", response.status, 401)
    response, _ = sign_in(host, port, PASSWORD, origin="http://evil.example")
    expect(f"{label} sign-in from another site", response.status, 403)
    response, _ = sign_in(host, port, PASSWORD)
    expect(f"{label} right password", response.status, 303)
    cookie = response.getheader("Set-Cookie") or ""
    for flag in ("HttpOnly", "SameSite=Strict", "Path=/"):
        if flag not in cookie:
            faults.append(f"{label}: the cookie lacks {flag}: {cookie}")
    token = cookie.split(";")[0]
    for path in GUARDED:
        response, _ = request(host, port, "GET", path, {"Cookie": token})
        expect(f"{label} GET {path} signed in", response.status, 200)
    response, _ = request(host, port, "GET", "/api/tests",
                          {"Cookie": token, "Origin": "http://evil.example"})
    expect(f"{label} data asked by another site's page", response.status, 403)
    response, _ = request(host, port, "GET", f"/export/{UID}.xlsx",
                          {"Cookie": token, "Sec-Fetch-Site": "cross-site"})
    expect(f"{label} export embedded in another site", response.status, 403)
    response, _ = request(host, port, "POST", "/logout", {"Cookie": token})
    expect(f"{label} sign-out", response.status, 303)
    response, _ = request(host, port, "GET", "/api/tests", {"Cookie": token})
    expect(f"{label} data after signing out", response.status, 401)


def main():
    binary = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        password_file = str(Path(folder) / "TevrixTeacher" / "web-password")
        made = subprocess.run([binary, "password"], input=PASSWORD + "\n", text=True,
                              capture_output=True, env=environment(folder))
        expect("setting the password", made.returncode, 0)
        stored = Path(password_file).read_text()
        if PASSWORD in stored or not stored.startswith("$y$"):
            faults.append(f"the password file holds no salted slow hash: {stored!r}")
        expect("the password file's mode", oct(Path(password_file).stat().st_mode & 0o777), "0o600")

        address = own_address()
        if address:
            server = Server(binary, folder, "--listen", "0.0.0.0")
            check_guarded(address, server.port, address)
            response, _ = request("127.0.0.1", server.port, "GET", "/api/tests")
            expect("loopback without --require-password", response.status, 200)
            response, _ = request("127.0.0.1", server.port, "GET", "/api/tests",
                                  {"Host": "evil.example"})
            expect("loopback asked for another host's name", response.status, 403)
            server.stop()
        else:
            print("no address but loopback here: checked on loopback with --require-password only")
        server = Server(binary, folder, "--listen", "127.0.0.1", "--require-password")
        check_guarded("127.0.0.1", server.port, "loopback --require-password")
        server.stop()
    print("\n".join(faults) if faults else "only the teacher reaches the pages")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
