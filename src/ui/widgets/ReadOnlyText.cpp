// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/ReadOnlyText.h"

#include <algorithm>

namespace tevrix {

// There is never a selection, so both offsets are 0.
void ReadOnlyText::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
}

QString ReadOnlyText::text(int startOffset, int endOffset) const {
    const QString whole = WholeText();
    const int size = int(whole.size());
    // The bus asks for "to the end" with -1.
    const int end = endOffset < 0 ? size : std::min(endOffset, size);
    // With "hello", offsets 1 and -1 give "ello"; offsets 7 and 9 clamp to 5 and give an empty
    // string.
    const int start = std::clamp(startOffset, 0, end);
    return whole.mid(start, end - start);
}

// There are no attributes, so the range is empty at the offset.
QString ReadOnlyText::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = offset;
    *endOffset = offset;
    return {};
}

} // namespace tevrix
