// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as the HTML of a bank's question (with one embedded picture),
// turned into the station's rich text: the result reads back through the
// station's RTF reader, and its text grows no faster than the input.
#include "FuzzSupport.h"
#include "bank/BankRichText.h"
#include "richtext/RichToPlain.h"

using namespace tevrix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BankRichText rich;
    const std::vector<BankFile> files = {{"p.png", std::string("\x89PNG\r\n\x1A\n", 8), false},
                                         {"g.gif", "GIF89a", false}};
    const RichText text =
        rich.Convert(BankText{std::string(fuzz::AsText(data, size)), true, files});
    const std::string plain = RichToPlain(text);
    // Each input byte is at most one character of three bytes; list markers
    // add a few bytes per element.
    fuzz::Check(plain.size() <= 8 * size + 16, "text grows with the input");
    fuzz::Check(rich.OtherPictures.size() <= size, "pictures come from the input");
    return 0;
}
