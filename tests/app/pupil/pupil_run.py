#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A pupil takes the whole demo test at the real station without a mouse:

  --by bus   through the accessibility bus alone, as a screen reader or a
             switch device drives it: names, roles, values, texts, actions,
             selections; no key and no click reaches the window;
  --by keys  from the keyboard alone (keys sent through the X server), the
             bus only read to know what is on screen.

Every one of the nine kinds is answered right; the status bar and the result
window are read back; the result log and the protected result file must then
be what `tvf simulate` writes for the same answers. Run inside
dbus-run-session (see CMakeLists.txt).
"""
import argparse
import difflib
import json
import os
import re
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from station_desktop import StationDesktop

TITLE = "demo.tvf - Tevrix Student"
CHECK = "Дальше (проверить)"
TASKS = 9
# The right answers in the notation of `tvf simulate` (the task's own order).
SIMULATED_STEPS = [
    {"action": "answer", "value": 2},
    {"action": "answer", "value": [1, 3, 5]},
    {"action": "answer", "value": [2, 1, 4, 3]},
    {"action": "answer", "value": [2, 3, 1]},
    {"action": "answer", "value": ["да", "нет", "да"]},
    {"action": "answer", "value": ["3.14", "3"]},
    {"action": "answer", "value": "звонок"},
    {"action": "answer", "value": {"x": 120, "y": 90}},
    {"action": "answer", "value": "ЗЕМЛЯ"},
]
# The same answers as the pupil finds them on screen: by the variant's text.
SINGLE = "Париж"
MULTIPLE = {"2", "8", "14"}
ORDERING = {"10": 2, "1": 1, "100": 4, "50": 3}
MATCHING = {"Италия": 2, "Испания": 3, "Германия": 1}
TRUE_FALSE = {"2 + 2 = 4": "Да", "5 больше 7": "Нет", "Квадрат числа 3 равен 9": "Да"}
NUMBERS = {"пи =": "3.14", "стороны:": "3"}
TEXT = "звонок"
POINT = (120, 90)
WORD = "ЗЕМЛЯ"


def variant_text(node_name: str) -> str:
    """"Вариант 2: Париж" -> "Париж"."""
    match = re.fullmatch(r"Вариант \d+: (.*)", node_name, re.S)
    if not match:
        raise AssertionError(f"a variant named without its text: {node_name!r}")
    return match.group(1)


class Pupil:
    def __init__(self, desk, by: str, tree_out):
        import accessible_tree as bus
        self.bus = bus
        self.desk = desk
        self.by = by
        self.tree_out = tree_out
        self.station = bus.Station(desk.station.pid)
        self.main = None

    # -- reading -----------------------------------------------------------
    def panel(self, name: str) -> str:
        return self.bus.text_of(self.bus.find(self.main, "label", name))

    def task_area_nodes(self):
        return self.bus.walk(self.main)

    def dump_tree(self, heading: str):
        """What a screen reader gets on this task: the answer's part of the
        tree, one node a line (role, name, value or text, actions)."""
        if self.tree_out is None:
            return
        lines = [f"## {heading}"]
        for node in self.bus.walk(self.main):
            role = self.bus.role_name(node)
            if role in ("scroll bar", "filler", "menu bar", "menu item", "menu", "separator",
                        "panel") and not node.name:
                continue
            if role in ("menu bar", "menu item", "menu"):
                continue
            line = f"{role}: {node.name!r}"
            interfaces = node.get_interfaces()
            if "Text" in interfaces and role not in ("text",):
                text = self.bus.text_of(node)
                if text and text != node.name:
                    line += f" text={text!r}"
            if "Value" in interfaces:
                line += f" value={node.queryValue().currentValue:g}"
            if node.description:
                line += f" description={node.description!r}"
            if "Action" in interfaces:
                names = self.bus.action_names(node)
                if names:
                    line += f" actions={names}"
            flags = [s for s, f in (("selected", self.bus.pyatspi.STATE_SELECTED),
                                    ("checked", self.bus.pyatspi.STATE_CHECKED),
                                    ("focused", self.bus.pyatspi.STATE_FOCUSED))
                     if f in self.bus.states(node)]
            if flags:
                line += " [" + ", ".join(flags) + "]"
            lines.append("  " + line)
        self.tree_out.write("\n".join(lines) + "\n\n")

    # -- acting: the bus or the keys ---------------------------------------
    def press(self, node, window=None):
        if self.by == "bus":
            self.bus.do_action(node)
        else:
            self.focus(node, window or self.main)
            self.desk.keys("space")

    def focus(self, node, window):
        """Tab until `node` has the keyboard focus (keys only)."""
        bus = self.bus
        for _ in range(60):
            if bus.pyatspi.STATE_FOCUSED in bus.states(node):
                return
            self.desk.keys("Tab")
            time.sleep(0.05)
        raise bus.Failure(f"Tab never reached {node.name!r}")

    def menu_command(self, name: str, key: str):
        if self.by == "bus":
            self.bus.do_action(self.bus.find(self.main, "menu item", name, hidden=True))
        else:
            self.desk.keys(key)

    def set_text(self, field, text: str):
        if self.by == "bus":
            field.queryEditableText().setTextContents(text)
        else:
            self.focus(field, self.main)
            self.desk.keys("ctrl+a", "BackSpace")
            self.type_checked(field, text)
        try:
            self.bus.wait_for(f"{text!r} in {field.name!r}",
                              lambda: self.bus.text_of(field) == text, 5)
        except self.bus.Failure:
            raise self.bus.Failure(f"{field.name!r} holds {self.bus.text_of(field)!r}, "
                                   f"not {text!r}") from None

    def type_checked(self, field, text: str):
        """Types `text` a character at a time. xdotool types a letter that
        the keyboard map lacks (Cyrillic on a Latin map) by remapping a key
        for it, and under load a letter can come out wrong or not at all: each
        is checked, taken back and typed again."""
        bus = self.bus
        for ch in text:
            before = bus.text_of(field)
            for _ in range(5):
                self.desk.type(ch)
                try:
                    bus.wait_for(f"{ch!r} typed", lambda: bus.text_of(field) == before + ch, 2)
                    break
                except bus.Failure:
                    now = bus.text_of(field)
                    if not now.startswith(before):
                        raise
                    self.desk.keys(*["BackSpace"] * (len(now) - len(before)))
                    bus.wait_for("the slip taken back", lambda: bus.text_of(field) == before)
            else:
                raise bus.Failure(f"{ch!r} could not be typed")

    # -- the run -----------------------------------------------------------
    def start(self):
        bus = self.bus
        self.main = self.station.main_window()
        bus.wait_for("the test's file name in the window's name",
                     lambda: self.station.main_window().name == TITLE)
        self.main = self.station.main_window()
        assert self.panel("Состояние программы") == "Тест выбран"
        # The status bar's notification, which appears when a limit turns red,
        # is one to a screen reader.
        bar = bus.find(self.main, "status bar", "Строка состояния")
        assert bus.find_all(bar, "notification", hidden=True), "no notification in the status bar"
        if self.by == "keys":
            # The keys go to the window that has the focus: the station's.
            active = lambda: bus.pyatspi.STATE_ACTIVE in bus.states(self.main)  # noqa: E731
            try:
                bus.wait_for("the window active", active, 5)
            except bus.Failure:
                self.desk.activate(TITLE)
                bus.wait_for("the window active", active)
        self.menu_command("Начать тест", "F5")
        dialog = self.station.dialog("Начнем тест?!")
        fields = bus.find_all(dialog, "text")
        assert len(fields) == 2, [f.name for f in fields]
        self.set_text(fields[0], "Иванов Иван")
        self.set_text(fields[1], "10 А")
        self.press(bus.find(dialog, "push button", "OK"), dialog)
        bus.wait_for("the name taken", lambda: not bus.showing(dialog))
        # The instruction comes in a viewer.
        self.close_windows(lambda: self.header() == f"Вопрос # 1 из {TASKS}:")
        assert self.panel("Состояние программы") == "Тест идет"
        assert self.panel("Учащийся") == "Иванов Иван 10 А"

    def header(self):
        labels = self.bus.find_all(self.main, "label",
                                   lambda n: n.startswith("Вопрос # "))
        return labels[0].name if labels else None

    def close_windows(self, until, result=None):
        """Answers the windows that come up as `tvf simulate` does (a
        question No, a notice or a viewer OK, the result window read and
        closed) until `until()` holds with no window in front, also a moment
        later (the next window of a series may be on its way)."""
        bus = self.bus
        deadline = time.monotonic() + 60
        settled_since = None
        while time.monotonic() < deadline:
            windows = [w for w in self.station.windows() if not w.name.endswith("Tevrix Student")]
            if not windows:
                if not until():
                    settled_since = None
                elif settled_since is None:
                    settled_since = time.monotonic()
                elif time.monotonic() - settled_since > 0.8:
                    return
                time.sleep(0.05)
                continue
            settled_since = None
            window = windows[-1]
            if window.name.startswith("Результаты тестирования") and result is not None:
                result.update(self.read_result_window(window))
            buttons = {b.name: b for b in bus.find_all(window, "push button")}
            button = buttons.get("Нет") or buttons.get("OK")
            if button is None:
                raise bus.Failure(f"window {window.name!r} with buttons {list(buttons)}")
            self.press(button, window)

            def gone():
                try:
                    return not bus.showing(window)
                except Exception:  # the window's object is no more
                    return True
            bus.wait_for(f"{window.name!r} closed", gone, 10)
        raise bus.Failure("the windows did not settle")

    def read_result_window(self, window):
        names = [n.name for n in self.bus.find_all(window, "label")]
        figures = {}
        for caption in ("Всего заданий в тесте:", "Всего заданий задано:", "Из них правильно:",
                        "Результативность:"):
            figures[caption] = names[names.index(caption) + 1]
        figures["score"] = next(n for n in names if n.startswith("Набрано баллов"))
        figures["mark"] = next(n for n in names if n.startswith("Ваша оценка"))
        return figures

    def check(self, number: int):
        bus = self.bus
        button = bus.find(self.main, "push button", CHECK)
        bus.wait_for("the check button enabled", lambda: bus.enabled(button))
        self.press(button)

    # -- the nine kinds ----------------------------------------------------
    def rows(self, role: str):
        return [n for n in self.bus.find_all(self.main, role)
                if n.name.startswith("Вариант ") and self.bus.enabled(n)]

    def digit(self, node):
        return str(int(re.match(r"Вариант (\d+)", node.name).group(1)) % 10)

    def single_choice(self):
        row = next(r for r in self.rows("radio button") if variant_text(r.name) == SINGLE)
        if self.by == "bus":
            self.bus.do_action(row)
        else:
            self.desk.keys(self.digit(row))
        self.bus.wait_for("the variant chosen",
                          lambda: self.bus.pyatspi.STATE_CHECKED in self.bus.states(row))

    def multiple_choice(self):
        for row in self.rows("check box"):
            if variant_text(row.name) in MULTIPLE:
                if self.by == "bus":
                    self.bus.do_action(row)
                else:
                    self.desk.keys(self.digit(row))
                self.bus.wait_for("the box ticked",
                                  lambda: self.bus.pyatspi.STATE_CHECKED in self.bus.states(row))

    def choose_in_lists(self, wanted, way):
        """`wanted`: the entry (its text) per variant text."""
        bus = self.bus
        for row in self.rows("combo box"):
            entry = str(wanted[variant_text(row.name)])
            if self.by == "keys":
                entries = [c.name for c in bus.children(row.getChildAtIndex(0))]
                # The row's digit steps through the entries, from none.
                for _ in range(entries.index(entry) + 1):
                    self.desk.keys(self.digit(row))
            else:
                way(row, entry)
            bus.wait_for(f"{entry!r} chosen in {row.name!r}", lambda: bus.text_of(row) == entry)
            # The row keeps its name whatever is chosen.
            assert row.name.startswith("Вариант "), row.name

    def by_value(self, row, entry):
        popup = row.getChildAtIndex(0)
        entries = [c.name for c in self.bus.children(popup)]
        row.queryValue().currentValue = entries.index(entry) + 1

    def by_entry_action(self, row, entry):
        popup = row.getChildAtIndex(0)
        item = next(c for c in self.bus.children(popup) if c.name == entry)
        item.queryAction().doAction(self.bus.action_names(item).index("Toggle"))

    def by_row_selection(self, row, entry):
        popup = row.getChildAtIndex(0)
        entries = [c.name for c in self.bus.children(popup)]
        popup.queryTable().addRowSelection(entries.index(entry))

    def numbers(self):
        for name, value in NUMBERS.items():
            self.set_text(self.bus.find(self.main, "text", name), value)

    def text(self):
        media = self.bus.find(self.main, "label", "Время воспроизведения")
        shown = self.bus.text_of(media)
        assert re.fullmatch(r"\d\d:\d\d \(\d\d:\d\d\)", shown), shown
        self.set_text(self.bus.find(self.main, "text", "Ответ"), TEXT)

    def point(self):
        bus = self.bus
        picture = bus.find(self.main, "image", "Изображение для указания места")
        position = lambda: tuple(int(v) for v in re.match(r"\D*(\d+), (\d+)",  # noqa: E731
                                                          picture.description).groups())
        if self.by == "keys":
            self.focus(picture, self.main)
        x, y = position()
        while (x, y) != POINT:
            dx, dy = POINT[0] - x, POINT[1] - y
            if self.by == "bus":
                move = ("move-right" if dx > 0 else "move-left") if dx else \
                       ("move-down" if dy > 0 else "move-up")
                bus.do_action(picture, move)
            else:
                key = ("Right" if dx > 0 else "Left") if dx else ("Down" if dy > 0 else "Up")
                step = abs(dx or dy)
                self.desk.keys(("shift+" + key) if step % 10 else key)
            previous = (x, y)
            bus.wait_for("the marker moved", lambda: position() != previous)
            x, y = position()
        if self.by == "bus":
            bus.do_action(picture, "Press")
        else:
            self.desk.keys("Return")
        bus.wait_for("the point placed", lambda: f"Точка поставлена: {POINT[0]}, {POINT[1]}."
                     in picture.description)

    def word(self):
        bus = self.bus
        panel = bus.find(self.main, "list", "Слово из букв")
        letters = lambda: [c.name for c in bus.children(panel)]  # noqa: E731
        if self.by == "keys":
            self.focus(panel, self.main)
        for i, wanted in enumerate(WORD):
            now = letters()
            if now[i] == wanted:
                continue
            j = next(k for k in range(i + 1, len(now)) if now[k] == wanted)
            for cell in (i, j):
                letter = panel.getChildAtIndex(cell)
                if self.by == "bus":
                    bus.do_action(letter)
                else:
                    self.move_frame(panel, cell)
                    self.desk.keys("space")
                if cell == i:
                    bus.wait_for("the letter selected",
                                 lambda: bus.pyatspi.STATE_SELECTED in bus.states(letter))
            bus.wait_for("the letters exchanged", lambda: letters()[i] == wanted)
        assert "".join(letters()) == WORD

    def move_frame(self, panel, cell):
        bus = self.bus
        for _ in range(20):
            focused = [i for i, c in enumerate(bus.children(panel))
                       if bus.pyatspi.STATE_FOCUSED in bus.states(c)]
            if focused == [cell]:
                return
            self.desk.keys("Right")
            time.sleep(0.05)
        raise bus.Failure("the focus frame did not reach the letter")

    def take_test(self, result):
        for number in range(1, TASKS + 1):
            heading = f"Вопрос # {number} из {TASKS}:"
            self.bus.wait_for(heading, lambda: self.header() == heading)
            assert self.panel("Номер задания") == f"{number}/{TASKS}"
            if number == 1:
                self.single_choice()
            elif number == 2:
                self.multiple_choice()
            elif number == 3:
                self.choose_in_lists(ORDERING, self.by_value)
            elif number == 4:
                self.choose_in_lists(MATCHING, self.by_entry_action)
            elif number == 5:
                self.choose_in_lists(TRUE_FALSE, self.by_row_selection)
            elif number == 6:
                self.numbers()
            elif number == 7:
                self.text()
            elif number == 8:
                self.point()
            else:
                self.word()
            self.dump_tree(f"{heading} answered ({self.by})")
            self.check(number)
            following = f"Вопрос # {number + 1} из {TASKS}:"
            self.close_windows(
                (lambda: self.header() == following) if number < TASKS
                else (lambda: self.panel("Состояние программы") == "Тест выбран"), result)

    def exit(self):
        self.menu_command("Выход", "alt+F4")


def simulate(tvf: str, test: str, folder: Path) -> Path:
    station = folder / "simulated"
    station.mkdir()
    (station / "TevrixStudent_Config.txt").write_bytes(
        "[Save]\r\nIsSaveResult=1\r\nIsSaveProtectionResult=1\r\n".encode("cp1251"))
    script = folder / "run.json"
    script.write_text(json.dumps({"seed": 1, "name": "Иванов Иван", "group": "10 А",
                                  "steps": SIMULATED_STEPS}, ensure_ascii=False))
    subprocess.run([tvf, "simulate", test, "--script", str(script), "--station", str(station)],
                   check=True, capture_output=True, timeout=60,
                   env={**os.environ, "LC_ALL": "C.UTF-8"})
    return station


# The tasks whose answer lists its parts in the order the run showed them,
# which is random: several choices ("3;1;5;") and numbers ("стороны: 3;пи =
# 3.14;"). Their parts are compared as sets.
SHOWN_ORDER_TASKS = (2, 6)


def parts_as_set(answer: str) -> str:
    return "".join(f"{part};" for part in sorted(answer.rstrip(";").split(";")))


def log_without_clock(folder: Path) -> list:
    """The result log with the clock blanked: dates, times of day, durations
    and the seconds spent on each task (a person takes longer than a
    simulation); the parts of answers in shown order read as sets."""
    log = (folder / "TevrixStudent_Result.txt").read_bytes().decode("cp1251")
    log = re.sub(r"\d\d\.\d\d\.\d{4}", "<date>", log)
    log = re.sub(r"\d\d:\d\d:\d\d", "<time>", log)
    log = re.sub(r"(?m)^(Маска времени обдумывания[^\"]*\")[^\"]*", r"\1<seconds>", log)
    for task in SHOWN_ORDER_TASKS:
        log = re.sub(rf" {task}\) (.+?;) {task + 1}\) ",
                     lambda m: f" {task}) {parts_as_set(m.group(1))} {task + 1}) ", log)
    return log.split("\r\n")


def protected_run(tvf: str, folder: Path) -> dict:
    files = list(folder.glob("*.tvpr"))
    assert len(files) == 1, files
    out = subprocess.run([tvf, "results", str(files[0]), "--json"], check=True,
                         capture_output=True, timeout=60).stdout
    runs = json.loads(out)["Runs"]
    assert len(runs) == 1, runs
    clock = {"TimeBegin", "TimeEnd", "ResultDate", "Duration", "TimeMask"}
    run = {k: v for k, v in runs[0].items() if k not in clock}
    for task in SHOWN_ORDER_TASKS:
        run["AnswerMask"][task - 1] = parts_as_set(run["AnswerMask"][task - 1])
    return run


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--by", choices=("bus", "keys"), required=True)
    parser.add_argument("--station", required=True)
    parser.add_argument("--tvf", required=True)
    parser.add_argument("--test", required=True)
    parser.add_argument("--tree", help="write what a screen reader gets on each task here")
    args = parser.parse_args()
    tree_out = open(args.tree, "w") if args.tree else None
    with StationDesktop(args.station, args.test) as desk, \
            tempfile.TemporaryDirectory() as scratch:
        try:
            pupil = Pupil(desk, args.by, tree_out)
            pupil.start()
            result = {}
            pupil.take_test(result)
            assert result == {
                "Всего заданий в тесте:": "9", "Всего заданий задано:": "9",
                "Из них правильно:": "9", "Результативность:": "100.0%.",
                "score": "Набрано баллов: 15.0 из 15 возможных.\nВаш результат: 100.0%.",
                "mark": "Ваша оценка: отлично"}, result
            # The same test file: its path is part of the protected result.
            simulated = simulate(args.tvf, str(desk.test_file), Path(scratch))
            station_log = log_without_clock(desk.station_dir)
            simulated_log = log_without_clock(simulated)
            assert station_log == simulated_log, "\n".join(
                difflib.unified_diff(simulated_log, station_log, "simulated", "station",
                                     lineterm=""))
            assert protected_run(args.tvf, desk.station_dir) == protected_run(args.tvf, simulated)
            pupil.exit()
            desk.station.wait(timeout=20)
        except BaseException:
            print(desk.station_output(), file=sys.stderr)
            raise
    print(f"a pupil took the whole demo test by {args.by}: every kind right, results as simulated")
    return 0


if __name__ == "__main__":
    sys.exit(main())
