#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every text the teacher's page shows reaches the catalogues.

The page's script and markup write their texts in Russian (t("..."),
format("..."), data-t="...", data-t-label="...", the state words); each must
be one of the texts the server translates for the page
(src/teacher/web/PageTexts.cpp), or it would stay Russian in every language.
"""
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
PAGE = ROOT / "src/teacher/web/page"


def main() -> int:
    known = set(re.findall(r'N_\("([^"]*)"\)', (ROOT / "src/teacher/web/PageTexts.cpp").read_text()))
    script = (PAGE / "app.js").read_text()
    markup = (PAGE / "index.html").read_text()
    used = set(re.findall(r'\b(?:t|format)\("([^"]*)"', script))
    states = re.search(r"const stateTexts = \{(.*?)\};", script, re.S).group(1)
    used |= set(re.findall(r':\s*"([^"]*)"', states))
    used |= set(re.findall(r'data-t(?:-label)?="([^"]*)"', markup))
    missing = sorted(used - known)
    for text in missing:
        print(f"the page shows \"{text}\", which PageTexts.cpp does not list")
    if not missing:
        print(f"all {len(used)} texts of the page are translated")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
