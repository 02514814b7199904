# SPDX-License-Identifier: GPL-3.0-or-later
"""The station as a screen reader reaches it: its accessible tree on the
accessibility bus, read and operated with pyatspi. Every wait has a time
limit; nothing here touches the mouse or the keyboard.
"""
import time

import gi

gi.require_version("Atspi", "2.0")
import pyatspi  # noqa: E402
from gi.repository import Atspi  # noqa: E402

TIMEOUT = 20.0


class Failure(AssertionError):
    pass


def wait_for(what: str, probe, timeout: float = TIMEOUT):
    """Polls `probe` until it returns something true; returns that."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            found = probe()
        except Exception:  # an object that went away while it was read
            found = None
        if found:
            return found
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(0.05)


def role_name(node) -> str:
    return node.getRoleName()


def states(node) -> set:
    return set(node.getState().getStates())


def showing(node) -> bool:
    return pyatspi.STATE_SHOWING in states(node)


def enabled(node) -> bool:
    return pyatspi.STATE_SENSITIVE in states(node)


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def walk(node, depth: int = 40, hidden: bool = False):
    """The showing nodes below `node` (with `hidden`, all of them, such as
    the items of a closed menu), depth first, in the tree's order."""
    if depth == 0:
        return
    for child in children(node):
        if child is None or not (hidden or showing(child)):
            continue
        yield child
        yield from walk(child, depth - 1, hidden)


def find_all(root, role: str = None, name=None, hidden: bool = False):
    def matches(node):
        if role is not None and role_name(node) != role:
            return False
        if name is None:
            return True
        return name(node.name) if callable(name) else node.name == name
    return [node for node in walk(root, hidden=hidden) if matches(node)]


def find(root, role: str = None, name=None, timeout: float = TIMEOUT, hidden: bool = False):
    return wait_for(f"{role} {name!r}",
                    lambda: (find_all(root, role, name, hidden) or [None])[0], timeout)


def action_names(node) -> list:
    action = node.queryAction()
    return [action.getName(i) for i in range(action.nActions)]


def do_action(node, name: str = None, limit: float = 5.0):
    """Invokes an action (the first one by default) and checks that the call
    returns at once, as a screen reader needs it to."""
    names = action_names(node)
    index = 0 if name is None else names.index(name)
    started = time.monotonic()
    node.queryAction().doAction(index)
    took = time.monotonic() - started
    if took > limit:
        raise Failure(f"action {names[index]} of {node.name!r} took {took:.1f} s to return")


def text_of(node) -> str:
    return node.queryText().getText(0, -1)


class Station:
    """The station's application on the bus, found by its process."""

    def __init__(self, pid: int):
        desktop = pyatspi.Registry.getDesktop(0)

        def application():
            for app in children(desktop):
                if app is not None and app.get_process_id() == pid:
                    return app
            return None
        self.app = wait_for("the station on the accessibility bus", application, 60)
        # Read afresh every time: no main loop runs here to keep a cache true.
        self.app.set_cache_mask(Atspi.Cache.NONE)

    def windows(self):
        return [w for w in children(self.app) if w is not None and showing(w)]

    def main_window(self):
        return wait_for("the main window", lambda: next(
            (w for w in self.windows() if w.name.endswith("Tevrix Student")), None))

    def dialog(self, name=None, timeout: float = TIMEOUT):
        """The window in front of the main window (a modal one)."""
        def front():
            others = [w for w in self.windows() if not w.name.endswith("Tevrix Student")]
            if name is not None:
                others = [w for w in others if w.name == name]
            return others[-1] if others else None
        return wait_for(f"window {name!r}", front, timeout)

    def no_dialog(self):
        return not [w for w in self.windows() if not w.name.endswith("Tevrix Student")]
