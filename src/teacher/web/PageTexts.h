// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>

#include <string>
#include <vector>

namespace tevrix {

// Every text the teacher's pages show, in Russian as the page's script
// writes it; the script looks its texts up by these.
const std::vector<const char*>& PageTextSources();

// The page's texts in `language` ("ru", "uk" or "be"): an object from each
// Russian text to its translation from the project's catalogues. The
// language current before the call is current again after it.
QJsonObject PageTexts(const std::string& language);

} // namespace tevrix
