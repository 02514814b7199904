// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/taskarea/VariantGrid.h"

#include "ui/richtext/RichTextArea.h"
#include "ui/taskarea/VariantList.h"
#include "ui/widgets/NamedColours.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QRadioButton>
#include <QScopedValueRollback>

#include <algorithm>

namespace tevrix {
namespace {

// Changes visibility only when the wanted state differs from the state relative to the parent.
// isVisibleTo ignores whether the grid itself is on screen, so a hidden grid still records each
// control's intended state. Repeated Realign calls send no redundant show or hide events.
void SetShown(QWidget* widget, bool shown) {
    if (widget->isVisibleTo(widget->parentWidget()) != shown)
        widget->setVisible(shown);
}

} // namespace

// Builds the ten slots' controls as direct children with no layout; Realign alone gives them
// geometry. Object names carry the slot index from 0, while the button captions count from 1, so
// slot 0 shows "1".
VariantGrid::VariantGrid(QWidget* parent) : QWidget(parent) {
    QFont markFont = font();
    markFont.setBold(true);
    QPalette markPalette = palette();
    markPalette.setColor(QPalette::WindowText, kMaroon);
    for (int i = 0; i < kRows; ++i) {
        Slot& slot = m_slots[static_cast<size_t>(i)];
        const QString number = QString::number(i);
        slot.Mark = new QLabel(this);
        slot.Mark->setObjectName("VariantLabel1_" + number);
        slot.Mark->setAlignment(Qt::AlignCenter);
        slot.Mark->setFont(markFont);
        slot.Mark->setPalette(markPalette);
        slot.Radio = new QRadioButton(QString::number(i + 1), this);
        slot.Radio->setObjectName("VariantRadioButton" + number);
        slot.Check = new QCheckBox(QString::number(i + 1), this);
        slot.Check->setObjectName("VariantCheckBox" + number);
        slot.List = new VariantList(this);
        slot.List->setObjectName("VariantComboBox" + number);
        // Its size hint is the width its longest entry needs (see Realign).
        slot.List->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // The grid watches each list's resizes so it can put the list back into its cell (see
        // eventFilter).
        slot.List->installEventFilter(this);
        slot.Text = new RichTextArea(this);
        slot.Text->setObjectName("VariantRE_1_" + number);
        slot.MatchNumber = new QLabel(this);
        slot.MatchNumber->setObjectName("VariantLabel2_" + number);
        slot.MatchNumber->setAlignment(Qt::AlignCenter);
        slot.Match = new RichTextArea(this);
        slot.Match->setObjectName("VariantRE_2_" + number);
    }
    // The Tab key follows the screen: row by row, left to right.
    QWidget* previous = nullptr;
    // Chains Radio, Check, List, Text and Match of each row, then the next row's, so slot 0's
    // Match precedes slot 1's Radio. The two label columns take no focus and are left out.
    for (const Slot& slot : m_slots) {
        for (QWidget* widget :
             {static_cast<QWidget*>(slot.Radio), static_cast<QWidget*>(slot.Check),
              static_cast<QWidget*>(slot.List), static_cast<QWidget*>(slot.Text),
              static_cast<QWidget*>(slot.Match)}) {
            if (previous)
                setTabOrder(previous, widget);
            previous = widget;
        }
    }
    // Every list starts allowed; whether it appears also depends on its row being in use and its
    // column having a width.
    m_listShown.fill(true);
}

void VariantGrid::SetColumnWidths(const std::array<int, kColumns>& widths) {
    m_widths = widths;
}

void VariantGrid::SetRowsInUse(int rows) {
    // Clamps the count, so 12 gives 10 and -1 gives 0. Realign gives rows from this count onwards
    // no height.
    m_rowsInUse = std::clamp(rows, 0, kRows);
}

void VariantGrid::SetListShown(int slot, bool shown) {
    // No range check: slot must be 0 to 9. The flag takes effect at the next Realign.
    m_listShown[static_cast<size_t>(slot)] = shown;
}

void VariantGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Realign();
}

bool VariantGrid::eventFilter(QObject* watched, QEvent* event) {
    // Realign's own setGeometry on a list raises a Resize that arrives here. m_placing stops that
    // from starting Realign again inside itself.
    if (event->type() == QEvent::Resize && !m_placing)
        for (const Slot& slot : m_slots)
            if (watched == slot.List) {
                Realign();
                break;
            }
    return QWidget::eventFilter(watched, event);
}

void VariantGrid::Realign() {
    // The rollback keeps m_placing true for the whole call and restores it on every return.
    const QScopedValueRollback placing(m_placing, true);
    const int width = this->width();
    const int height = this->height();
    std::array<int, kColumns> widths = m_widths;
    if (widths[List] > 0) {
        // The style's arrow takes much of a narrow list: the column widens
        // until the longest entry ("Нет", "10") can be read.
        for (const Slot& slot : m_slots)
            widths[List] = std::max(widths[List], slot.List->sizeHint().width() + 2);
    }
    // Worked example: width 600 and widths Mark 20, Radio 40, Check 0, List 50, MatchNumber 20
    // give Match (600 - 130 - 10) / 2 = 230. Text then gets 600 - 360 = 240, so the 10 held back
    // go to the variant text.
    if (widths[Match] > 0) {
        // Matching: the two texts share what the fixed columns leave.
        widths[Match] = std::max(0, (width - widths[Mark] - widths[Radio] - widths[Check] -
                                     widths[List] - widths[MatchNumber] - 10) /
                                        2);
    }
    // The Text entry passed to SetColumnWidths is ignored here. Text receives what all other
    // columns leave, never less than 0.
    int fixed = 0;
    for (int c = 0; c < kColumns; ++c)
        if (c != Text)
            fixed += widths[c];
    widths[Text] = std::max(0, width - fixed);
    m_laidOut = widths;

    // Prefix sums: left[c] is the x of column c, and left[kColumns] is the sum of all widths.
    std::array<int, kColumns + 1> left{};
    for (int c = 0; c < kColumns; ++c)
        left[c + 1] = left[c] + widths[c];

    // At least 1 keeps the divisions below from dividing by zero when no row is in use; every row
    // is then unused anyway.
    const int rows = std::max(1, m_rowsInUse);
    for (int i = 0; i < kRows; ++i) {
        const Slot& slot = m_slots[static_cast<size_t>(i)];
        const bool inUse = i < m_rowsInUse;
        // Proportional integer split: height 100 over 3 rows gives tops 0, 33, 66 and heights 33,
        // 33, 34, so the rows tile the height exactly. Unused rows sit at the bottom edge with
        // zero height.
        const int top = inUse ? i * height / rows : height;
        const int rowHeight = inUse ? (i + 1) * height / rows - top : 0;
        const auto cell = [&](int column) {
            return QRect(left[column], top, widths[column], rowHeight);
        };
        const auto shown = [&](int column) { return inUse && widths[column] > 0; };

        SetShown(slot.Mark, shown(Mark));
        slot.Mark->setGeometry(cell(Mark));
        SetShown(slot.MatchNumber, shown(MatchNumber));
        slot.MatchNumber->setGeometry(cell(MatchNumber));

        for (QWidget* button :
             {static_cast<QWidget*>(slot.Radio), static_cast<QWidget*>(slot.Check)}) {
            const int column = button == slot.Radio ? Radio : Check;
            SetShown(button, shown(column));
            const QRect area = cell(column);
            // Buttons keep their natural height, centred in the cell and indented 2 px from its
            // left.
            const int buttonHeight = std::min(area.height(), button->sizeHint().height());
            button->setGeometry(area.left() + 2, area.top() + (area.height() - buttonHeight) / 2,
                                std::max(0, area.width() - 2), buttonHeight);
        }

        SetShown(slot.List, shown(List) && m_listShown[static_cast<size_t>(i)]);
        const QRect listCell = cell(List);
        const int listHeight = std::min(listCell.height(), slot.List->sizeHint().height());
        // With margins on, the top is measured from the nominal row height height / rows, not this
        // row's own height, and lies a pixel higher. Example: height 100, 3 rows and a list 20
        // high give 16 - 10 - 1 = 5 in every row, while centring gives 6, or 7 in the 34-pixel
        // last row. A negative top is clamped to 0.
        const int listTop = m_listMargins ? (height / rows) / 2 - listHeight / 2 - 1
                                          : (listCell.height() - listHeight) / 2;
        slot.List->setGeometry(listCell.left() + 1, listCell.top() + std::max(0, listTop),
                               std::max(0, listCell.width() - 2), listHeight);

        SetShown(slot.Text, shown(Text));
        // Both text areas are inset by 1 px on each side of their cells.
        slot.Text->setGeometry(cell(Text).adjusted(1, 1, -1, -1));
        SetShown(slot.Match, shown(Match));
        slot.Match->setGeometry(cell(Match).adjusted(1, 1, -1, -1));
    }
}

} // namespace tevrix
