# SPDX-License-Identifier: GPL-3.0-or-later
"""A desktop of its own for the station: an X server (Xvfb), the session's
accessibility bus and the station itself, started in a station folder of
their own and all stopped again, whatever happens in between.

Run inside `dbus-run-session` so that the session bus (and with it the
accessibility bus) belongs to this test alone.
"""
import os
import shutil
import signal
import subprocess
import tempfile
import time
from pathlib import Path

AT_SPI_BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
STATION_CONFIG = "[Save]\r\nIsSaveResult=1\r\nIsSaveProtectionResult=1\r\n"


class StationDesktop:
    def __init__(self, station_program: str, test_file: str, screen: str = "1024x768x24"):
        self.screen = screen
        self.folder = Path(tempfile.mkdtemp(prefix="tevrix-pupil-"))
        self.station_dir = self.folder / "station"
        self.station_dir.mkdir()
        # A copy of the program: its folder is the station folder, where the
        # configuration is read and the results are written.
        self.program = self.station_dir / "tevrix-student"
        shutil.copy2(station_program, self.program)
        (self.station_dir / "TevrixStudent_Config.txt").write_bytes(STATION_CONFIG.encode("cp1251"))
        self.test_file = self.station_dir / Path(test_file).name
        shutil.copy2(test_file, self.test_file)
        self.processes = []
        self.display = None
        self.station = None

    def __enter__(self):
        try:
            self._start_x()
            # A window manager gives the keyboard focus to the window that
            # comes up, as on a pupil's desktop.
            self._start(["openbox", "--sm-disable"])
            self._start_accessibility_bus()
            self._start_station()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait(timeout=5)
        self.processes.clear()
        shutil.rmtree(self.folder, ignore_errors=True)
        return False

    def environment(self) -> dict:
        env = dict(os.environ)
        env.update({
            "DISPLAY": self.display,
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "XDG_CONFIG_HOME": str(self.folder / "config"),
            "XDG_DATA_HOME": str(self.folder / "data"),
            "XDG_RUNTIME_DIR": str(self.folder / "runtime"),
            # Numbers are typed with the decimal point of this locale, at the
            # station and in the simulation alike.
            "LC_ALL": "C.UTF-8",
        })
        (self.folder / "runtime").mkdir(mode=0o700, exist_ok=True)
        env.pop("WAYLAND_DISPLAY", None)
        return env

    def _start_x(self):
        # Xvfb picks a free display itself and writes its number to the pipe.
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                 self.screen, "-nolisten", "tcp"],
                                pass_fds=(write_end,), stderr=subprocess.DEVNULL)
        self.processes.append(xvfb)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        if not number.strip():
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number.decode().strip()

    def _start(self, command):
        process = subprocess.Popen(command, env=self.environment(), stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        self.processes.append(process)
        return process

    def _start_accessibility_bus(self):
        self._start([AT_SPI_BUS_LAUNCHER, "--launch-immediately"])
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            reply = subprocess.run(["dbus-send", "--session", "--print-reply",
                                    "--dest=org.a11y.Bus", "/org/a11y/bus",
                                    "org.a11y.Bus.GetAddress"],
                                   capture_output=True, text=True)
            if reply.returncode == 0 and "unix:" in reply.stdout:
                return
            time.sleep(0.1)
        raise RuntimeError("the accessibility bus did not start")

    def _start_station(self):
        self.log = open(self.folder / "station.log", "w")
        self.station = subprocess.Popen([str(self.program), str(self.test_file)],
                                        cwd=self.station_dir, env=self.environment(),
                                        stdout=self.log, stderr=subprocess.STDOUT)
        self.processes.append(self.station)

    def station_output(self) -> str:
        self.log.flush()
        return (self.folder / "station.log").read_text(errors="replace")

    def keys(self, *keys: str):
        """Presses keys as a person would, through the X server."""
        if keys:
            subprocess.run(["xdotool", "key", "--delay", "40", *keys], env=self.environment(),
                           check=True)

    def activate(self, title: str):
        """Gives the window of that title the keyboard focus, as a click on
        it would (for a window that came up before the window manager)."""
        subprocess.run(["xdotool", "search", "--name", title, "windowactivate", "--sync"],
                       env=self.environment(), timeout=10, capture_output=True)

    def type(self, text: str):
        subprocess.run(["xdotool", "type", "--delay", "40", text], env=self.environment(),
                       check=True)
