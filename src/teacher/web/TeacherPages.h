// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "teacher/store/ReportStore.h"
#include "teacher/web/TeacherWebServer.h"

#include <atomic>
#include <functional>
#include <string>

namespace tevrix {

struct PagesOptions {
    std::string Listen; // empty: every address
    int Port = 8005;    // 0: any free port
    WebSettings Web;
    std::string TestFolder;
    std::string Catalogues; // the interface catalogues' folder
};

// Runs the teacher's pages over `store` on this thread's Qt event loop until
// Stop() is called from any thread. `ready` gets the port listened on.
// Throws std::runtime_error when the port cannot be opened.
class TeacherPages {
public:
    void Run(teacher::ReportStore& store, const PagesOptions& options,
             const std::function<void(int port)>& ready);
    // Safe from any thread, also before Run has started its loop.
    void Stop();

private:
    std::atomic<bool> m_stopping{false};
};

// Where the hash of the teacher's password is kept:
// $XDG_DATA_HOME/TevrixTeacher/web-password (or ~/.local/share/...).
std::string DefaultPasswordFile();
// The pages' language until the teacher picks one: TEVRIX_LANGUAGE when it
// names one, else the language file TevrixTeacher/language.txt in the data
// folder, else Russian.
std::string TeacherLanguage();
// The interface catalogues: those of the installation's data folder, or of
// the build tree the program runs from.
std::string TeacherCatalogues();

} // namespace tevrix
