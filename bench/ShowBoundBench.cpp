// SPDX-License-Identifier: GPL-3.0-or-later
// Showing the largest task the loader lets through: how far the memory of
// the station rises when such a question is loaded into a rich-text area and
// laid out 760 pixels wide.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_ShowBoundBench
//
// Each shape sits at the loader's limits for one task (tvf::kMaxShown...,
// the last one pictures that take just under tvf::kMaxShownPictureBytes),
// measured in a child process of its own that does nothing else. Together
// with the 64 MiB the test's records may hold, the goal is to stay under
// 256 MiB above the program. The shape of alternating runs takes about a
// minute to show on this machine: many runs are slow to show, apart from
// what they cost in memory.
#include "PeakMemory.h"
#include "model/TestFileFormat.h"
#include "richtext/RichTextCost.h"
#include "ui/richtext/RichTextArea.h"
#include "ui/richtext/RichTextRoutines.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTextDocument>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace tevrix;

namespace {

constexpr double kGoalMiB = 256 - 64;

std::string Repeat(const std::string& part, uint64_t times) {
    std::string all;
    all.reserve(part.size() * times);
    for (uint64_t i = 0; i < times; ++i)
        all += part;
    return all;
}

// Three photographs of 3700 × 3700 pixels (157 MiB decoded), each a few
// tens of kilobytes of PNG, as hexadecimal RTF pictures.
std::string Photographs() {
    QImage image(3700, 3700, QImage::Format_RGB32);
    image.fill(QColor(90, 140, 200));
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    const QByteArray hex = png.data().toHex();
    const std::string picture = "{\\pict\\pngblip " + hex.toStdString() + "}";
    return "{\\rtf1 " + Repeat(picture + "\\par ", 3) + "}";
}

struct Shape {
    const char* Title;
    RichText Text;
};

Shape MakeShape(int index) {
    switch (index) {
    case 0:
        return {"empty paragraphs", {"{\\rtf1 " + Repeat("\\par", tvf::kMaxShownBreaks - 1) + "}"}};
    case 1:
        return {"alternating bold runs",
                {"{\\rtf1 " + Repeat("\\b a\\b0 b", tvf::kMaxShownControls / 2 - 1) + "}"}};
    case 2:
        return {"plain text in lines of 80",
                {Repeat(std::string(78, 'x') + "\r\n", tvf::kMaxShownCharacters / 80)}};
    default: return {"pictures", {Photographs()}};
    }
}

// In the child: the peak above what it held before showing, in KiB.
long ShowOnly(int index) {
    const Shape shape = MakeShape(index);
    RichTextArea area;
    const long before = bench::RestartPeakKiB();
    LoadRichText(shape.Text, area);
    area.document()->setTextWidth(760);
    area.document()->documentLayout()->documentSize();
    return bench::StatusKiB("VmHWM: %ld kB") - before;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--show-only") {
        std::printf("%ld\n", ShowOnly(std::atoi(argv[2])));
        return 0;
    }
    bool met = true;
    for (int index = 0; index < 4; ++index) {
        const Shape shape = MakeShape(index);
        const RichTextCost cost = MeasureRichText(shape.Text);
        const std::string command = std::string(argv[0]) + " --show-only " + std::to_string(index);
        FILE* child = popen(command.c_str(), "r");
        long kib = -1;
        if (!child || std::fscanf(child, "%ld", &kib) != 1)
            kib = -1;
        if (child)
            pclose(child);
        const double mib = kib / 1024.0;
        met = met && kib >= 0 && mib < kGoalMiB;
        std::printf("%-26s %8zu bytes (%llu characters, %llu breaks, %llu control words, "
                    "%.0f MiB of pictures): %.1f MiB above the program (goal < %.0f)\n",
                    shape.Title, shape.Text.Bytes.size(),
                    static_cast<unsigned long long>(cost.Characters),
                    static_cast<unsigned long long>(cost.Breaks),
                    static_cast<unsigned long long>(cost.Controls),
                    MeasurePictures(shape.Text) / 1048576.0, mib, kGoalMiB);
    }
    std::printf("%s\n", met ? "goal met" : "goal missed");
    return met ? 0 : 1;
}
