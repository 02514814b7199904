// SPDX-License-Identifier: GPL-3.0-or-later
// Importing a large question bank: reading, mapping every question to its
// task (HTML to rich text included) and writing the test file.
//
//   build/bench/bench_BankImportBench [QUESTIONS]     (default 10000)
//
// Builds a GIFT bank and a Moodle XML bank of QUESTIONS questions each, a mix
// of every kind the import maps (choices with formatted HTML, true/false,
// matching, ordering, short answers, numbers, descriptions; the XML one with
// an embedded picture in every tenth question), then measures, best of three
// runs, the whole import of each: ReadBank, ImportQuestions and the test
// file's bytes. It prints the time per question for QUESTIONS and for a
// quarter of them: the two stay close when the import stays linear. Times
// are the process's CPU time (what the import costs, whatever else the
// machine is doing); the wall-clock time of the same runs follows.
//
// Baseline (this machine, 2 cores shared with other builds, RelWithDebInfo):
//   gift        10000 questions  0.09 s CPU  (9 us each; 2500: 7 us each)
//   moodle-xml  10000 questions  0.26 s CPU  (26 us each; 2500: 24 us each)
//   40000 questions: 9 and 26 us each, the same as 10000
// and `tvf import` of such banks from the command line: 0.09 s and 0.26 s
// of CPU (wall-clock 0.2 s and 1.2 s when the machine was quieter). The
// goal is under 2 s for 10000 questions.
#include "bank/BankFormat.h"
#include "bank/BankImport.h"
#include "model/Test.h"
#include "model/TestFileWriter.h"
#include "text/Base64.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

using namespace tevrix;

namespace {

constexpr int kRounds = 3;

std::string GiftBank(int count) {
    std::string bank;
    for (int i = 0; i < count; ++i) {
        if (i % 500 == 0)
            bank += "$CATEGORY: $course$/top/Тема " + std::to_string(i / 500) + "\n\n";
        const std::string n = std::to_string(i);
        switch (i % 7) {
        case 0:
            bank += "::В" + n + "::[html]Вопрос <b>номер</b> " + n +
                    "<br>Выберите <i>один</i>: {=верно ~неверно ~%50%почти#рядом ~нет}\n\n";
            break;
        case 1: bank += "Утверждение " + n + " верно.{T}\n\n"; break;
        case 2: bank += "Сопоставьте " + n + " {=а -> 1 =б -> 2 =в -> 3}\n\n"; break;
        case 3: bank += "Столица " + n + "? {=Москва =Моск*}\n\n"; break;
        case 4: bank += "Число " + n + "? {#" + n + ":0.5}\n\n"; break;
        case 5: bank += "Два плюс {=два ~три} будет четыре (" + n + ").\n\n"; break;
        default: bank += "Прочтите текст " + n + ".\n\n"; break;
        }
    }
    return bank;
}

std::string XmlBank(int count) {
    const std::string picture =
        Base64Encode(std::string("\x89PNG\r\n\x1A\n", 8) + std::string(600, 'p'));
    std::string bank = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n";
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        if (i % 500 == 0)
            bank += "<question type=\"category\"><category><text>$course$/top/Тема " +
                    std::to_string(i / 500) + "</text></category></question>\n";
        std::string text = "<![CDATA[<p>Вопрос <b>" + n + "</b> &laquo;с&raquo; <sup>2</sup></p>";
        std::string files;
        if (i % 10 == 0) {
            text += "<p><img src=\"@@PLUGINFILE@@/p" + n + ".png\" width=\"40\" height=\"30\"></p>";
            files = "<file name=\"p" + n + ".png\" path=\"/\" encoding=\"base64\">" + picture +
                    "</file>";
        }
        text += "]]>";
        const std::string head = "<name><text>В" + n +
                                 "</text></name><questiontext format=\"html\"><text>" + text +
                                 "</text>" + files + "</questiontext>";
        switch (i % 5) {
        case 0:
            bank += "<question type=\"multichoice\">" + head +
                    "<single>true</single><answer fraction=\"100\"><text>да</text></answer>"
                    "<answer fraction=\"0\"><text>нет</text></answer></question>\n";
            break;
        case 1:
            bank += "<question type=\"multichoice\">" + head +
                    "<single>false</single><answer fraction=\"50\"><text>a</text></answer>"
                    "<answer fraction=\"50\"><text>b</text></answer>"
                    "<answer fraction=\"-100\"><text>c</text></answer></question>\n";
            break;
        case 2:
            bank += "<question type=\"shortanswer\">" + head +
                    "<usecase>0</usecase><answer fraction=\"100\"><text>ответ*</text></answer>"
                    "</question>\n";
            break;
        case 3:
            bank += "<question type=\"ordering\">" + head +
                    "<answer fraction=\"1\"><text>1</text></answer><answer fraction=\"2\"><text>2"
                    "</text></answer><answer fraction=\"3\"><text>3</text></answer></question>\n";
            break;
        default:
            bank += "<question type=\"numerical\">" + head + "<answer fraction=\"100\"><text>" + n +
                    "</text><tolerance>1</tolerance></answer></question>\n";
            break;
        }
    }
    return bank + "</quiz>\n";
}

struct Took {
    double Cpu = 1e9;  // seconds of the process's CPU time
    double Wall = 1e9; // seconds on the clock
};

// The best of kRounds whole imports; `tasks` gets the task count.
Took Import(const std::string& bank, BankFormat format, size_t& tasks) {
    Took best;
    for (int round = 0; round < kRounds; ++round) {
        const std::clock_t cpuStart = std::clock();
        const auto start = std::chrono::steady_clock::now();
        const BankImport imported = ImportQuestions(ReadBank(bank, format));
        TTest test;
        for (const ImportedTheme& theme : imported.Themes)
            test.SetTheme(theme.Key, theme.Name, "", 0, false);
        const size_t bytes = WriteTestFileBytes(test, imported.Tasks, imported.Files).size();
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
        best.Cpu = std::min(best.Cpu, double(std::clock() - cpuStart) / CLOCKS_PER_SEC);
        best.Wall = std::min(best.Wall, wall.count());
        tasks = bytes > 0 ? imported.Tasks.size() : 0;
    }
    return best;
}

void Measure(BankFormat format, int count) {
    const auto bankOf = [&](int n) {
        return format == BankFormat::Gift ? GiftBank(n) : XmlBank(n);
    };
    size_t tasks = 0;
    const Took whole = Import(bankOf(count), format, tasks);
    size_t quarterTasks = 0;
    const Took quarter = Import(bankOf(count / 4), format, quarterTasks);
    std::printf("%-11s %6d questions  %5.2f s CPU  (%3.0f us each; %d: %3.0f us each)  "
                "%5.2f s wall  %zu tasks\n",
                BankFormatName(format), count, whole.Cpu, whole.Cpu / count * 1e6, count / 4,
                quarter.Cpu / (count / 4) * 1e6, whole.Wall, tasks);
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::max(4, std::atoi(argv[1])) : 10'000;
    Measure(BankFormat::Gift, count);
    Measure(BankFormat::MoodleXml, count);
    return 0;
}
