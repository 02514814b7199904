// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/taskarea/WordPanel.h"

#include "rules/RandomSource.h"
#include "text/Format.h"
#include "text/Translate.h"
#include "ui/taskarea/WordPanelAccessible.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace tevrix {

// The accessibility factory is installed once per process, by the first panel created, through a
// function-local static. The placeholder word gives the panel cells to paint before a task sets
// its own.
TWordPanel::TWordPanel(QWidget* parent) : QWidget(parent) {
    static const bool installed = (QAccessible::installFactory(&CreateWordPanelAccessible), true);
    Q_UNUSED(installed);
    QFont font = this->font();
    font.setPointSize(30);
    setFont(font);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    SetWord(QStringLiteral("СЛОВО"));
}

// Setting a word clears the selection and puts the keyboard frame on the first letter.
// ObjectReorder tells screen readers that the letter children were replaced.
void TWordPanel::SetWord(const QString& word) {
    m_word = word;
    m_cells.resize(static_cast<size_t>(m_word.size()));
    LayoutCells();
    m_selected = -1;
    m_keyboardCell = 0;
    UpdateAccessibleText();
    if (QAccessible::isActive()) {
        QAccessibleEvent letters(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&letters);
    }
    update();
}

// Only a repaint is asked here; the cells take the new size at the next LayoutCells, from SetWord
// or a resize.
void TWordPanel::SetCellWidth(int width) {
    m_cellWidth = width;
    update();
}

void TWordPanel::SetCellHeight(int height) {
    m_cellHeight = height;
    update();
}

void TWordPanel::SetSpaceWidth(int width) {
    m_spaceWidth = width;
    update();
}

void TWordPanel::LayoutCells() {
    const int n = static_cast<int>(m_cells.size());
    if (n == 0)
        return;
    // n gaps are counted here, not n - 1: the row sits a little left of centre.
    int x0 = (width() - n * m_cellWidth - n * m_spaceWidth) / 2;
    int cellWidth = m_cellWidth;
    int cellHeight = m_cellHeight;
    // When the row does not fit, the cells share the width with n - 1 gaps and keep a height of
    // 7/6 of their width. Example: width 300, 6 cells and gaps of 10 give cells 41 wide and 47
    // high, starting at x 0.
    if (x0 < 0) {
        cellWidth = (width() - (n - 1) * m_spaceWidth) / n;
        cellHeight = 7 * cellWidth / 6;
        x0 = 0;
    }
    // Centred vertically; negative when the cells are taller than the panel.
    const int y0 = (height() - cellHeight) / 2;
    for (int i = 0; i < n; ++i) {
        CellRect& cell = m_cells[static_cast<size_t>(i)];
        cell.Left = x0 + i * (cellWidth + m_spaceWidth);
        cell.Top = y0;
        cell.Right = cell.Left + cellWidth;
        cell.Bottom = cell.Top + cellHeight;
    }
}

void TWordPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutCells();
}

// Starts from the font's point size, or 30 when it has none (a pixel-sized font reports -1). It
// steps down by one until "Щ" fits the first cell in both width and line height. If even 10 fails,
// the loop ends and 9 is returned. All cells share the first one's size, so one check serves them
// all.
int TWordPanel::FittedPointSize() const {
    QFont font = this->font();
    int size = font.pointSize() > 0 ? font.pointSize() : 30;
    if (m_cells.empty())
        return size;
    const CellRect& first = m_cells.front();
    while (size >= 10) {
        font.setPointSize(size);
        const QFontMetrics metrics(font);
        const QString letter = QStringLiteral("Щ");
        if (first.Right - first.Left >= metrics.horizontalAdvance(letter) &&
            first.Bottom - first.Top >= metrics.height())
            break;
        --size;
    }
    return size;
}

// For each cell: a fill (the selected cell in the active colour), the letter centred and clipped
// to the cell, and a black frame. While the panel has focus, the keyboard cell also gets a dashed
// highlight frame inset by 3 px.
void TWordPanel::paintEvent(QPaintEvent*) {
    if (m_word.isEmpty())
        return;
    QPainter painter(this);
    QFont font = this->font();
    font.setPointSize(FittedPointSize());
    painter.setFont(font);
    const QFontMetrics metrics(font);
    for (size_t i = 0; i < m_cells.size(); ++i) {
        const CellRect& cell = m_cells[i];
        const QRect area(cell.Left, cell.Top, cell.Right - cell.Left, cell.Bottom - cell.Top);
        painter.fillRect(area, int(i) == m_selected ? m_colorActiv : m_colorDef);
        const QString letter(m_word[qsizetype(i)]);
        const int x = cell.Left + (area.width() - metrics.horizontalAdvance(letter)) / 2;
        const int y = cell.Top + (area.height() - metrics.height()) / 2;
        painter.save();
        painter.setClipRect(area);
        painter.setPen(Qt::black);
        painter.drawText(x, y + metrics.ascent(), letter);
        painter.restore();
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(area); // the frame lies on Right and Bottom
        if (hasFocus() && int(i) == m_keyboardCell) {
            painter.setPen(QPen(palette().highlight().color(), 1, Qt::DashLine));
            painter.drawRect(area.adjusted(3, 3, -3, -3));
        }
    }
}

// Strict comparisons exclude the edges. A point on a frame line or between cells gives -1, which
// PressCell ignores.
int TWordPanel::CellAt(QPoint point) const {
    // The frame line itself does not belong to the cell.
    for (size_t i = 0; i < m_cells.size(); ++i) {
        const CellRect& cell = m_cells[i];
        if (cell.Left < point.x() && point.x() < cell.Right && cell.Top < point.y() &&
            point.y() < cell.Bottom)
            return static_cast<int>(i);
    }
    return -1;
}

// Two presses swap: the first selects a cell, pressing it again deselects it, and pressing another
// swaps the two letters and clears the selection. Example: "СЛОВО" with presses on 0 then 2
// becomes "ОЛСВО".
void TWordPanel::PressCell(int cell) {
    if (m_word.isEmpty() || cell < 0 || cell >= m_word.size())
        return;
    // The earlier selection is kept so that screen readers are told about both cells whose letter
    // or selected state changed.
    const int before = m_selected;
    if (m_selected < 0) {
        m_selected = cell;
    } else if (m_selected == cell) {
        m_selected = -1;
    } else {
        std::swap(m_word[m_selected], m_word[cell]);
        m_selected = -1;
    }
    // A pointer press also moves the keyboard frame to the pressed cell.
    m_keyboardCell = cell;
    UpdateAccessibleText();
    NotifyLetters({before, cell});
    update();
}

// Like a key press on the cell: a press followed by Clicked. A cell out of range does nothing and
// emits nothing.
void TWordPanel::PressLetter(int cell) {
    if (m_word.isEmpty() || cell < 0 || cell >= m_word.size())
        return;
    PressCell(cell);
    emit Clicked();
}

void TWordPanel::mousePressEvent(QMouseEvent* event) {
    // Any button swaps; only the left one makes the click notification.
    PressCell(CellAt(event->position().toPoint()));
    QWidget::mousePressEvent(event);
}

void TWordPanel::mouseReleaseEvent(QMouseEvent* event) {
    // Clicked needs a left-button release inside the panel, even if the press hit no cell.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
    QWidget::mouseReleaseEvent(event);
}

void TWordPanel::keyPressEvent(QKeyEvent* event) {
    const int n = static_cast<int>(m_cells.size());
    // Left and Right wrap around. With 5 cells, Left from 0 gives (0 + 4) % 5 = 4 and Right from 4
    // gives 0. Space and Enter press the framed cell and emit Clicked; with no cells they do
    // nothing.
    switch (event->key()) {
    case Qt::Key_Left:
        if (n > 0)
            m_keyboardCell = (m_keyboardCell + n - 1) % n;
        UpdateAccessibleText();
        NotifyFramedLetter();
        update();
        return;
    case Qt::Key_Right:
        if (n > 0)
            m_keyboardCell = (m_keyboardCell + 1) % n;
        UpdateAccessibleText();
        NotifyFramedLetter();
        update();
        return;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (n > 0) {
            PressCell(m_keyboardCell);
            emit Clicked();
        }
        return;
    default: QWidget::keyPressEvent(event);
    }
}

void TWordPanel::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Gaining focus announces the letter under the frame.
    NotifyFramedLetter();
}

// For each changed cell, it announces a name change and then adds or removes selection, depending
// on whether the cell is now the selected one. Cells without an accessible child are skipped.
// Nothing is sent while no accessibility client is active.
void TWordPanel::NotifyLetters(std::initializer_list<int> cells) {
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(this);
    for (const int cell : cells) {
        QAccessibleInterface* letter = panel != nullptr ? panel->child(cell) : nullptr;
        if (letter == nullptr)
            continue;
        QAccessibleEvent named(letter, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&named);
        QAccessibleEvent selection(letter, cell == m_selected ? QAccessible::SelectionAdd
                                                              : QAccessible::SelectionRemove);
        QAccessible::updateAccessibility(&selection);
    }
    NotifyFramedLetter();
}

void TWordPanel::NotifyFramedLetter() {
    // The framed letter gets the Focus event only while the panel itself has the focus.
    if (!QAccessible::isActive() || !hasFocus())
        return;
    QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(this);
    if (QAccessibleInterface* letter = panel != nullptr ? panel->child(m_keyboardCell) : nullptr) {
        QAccessibleEvent focus(letter, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

void TWordPanel::UpdateAccessibleText() {
    // A screen reader gets the letters in order, the cell under the focus
    // frame and the selected cell.
    QStringList letters;
    for (const QChar letter : m_word)
        letters.append(letter);
    std::string description =
        Format(TranslateText("Буквы: %s. Рамка на букве %d."),
               {letters.join(' ').toStdString(), static_cast<long long>(m_keyboardCell + 1)});
    if (m_selected >= 0)
        description += " " + Format(TranslateText("Выбрана буква %d."),
                                    {static_cast<long long>(m_selected + 1)});
    setAccessibleDescription(QString::fromStdString(description));
}

// Makes 2n + 1 swaps of random positions; a swap may pick the same position twice. For a word of 4
// or more letters with at least two different letters, it repeats until the result differs from
// the word. Shorter words may come back unchanged: "ДА" can stay "ДА". "ОООО" is returned after
// one round.
QString TWordPanel::ShuffleWord(const QString& word, RandomSource& random) {
    const int n = static_cast<int>(word.size());
    QString copy = word;
    if (n == 0)
        return copy;
    // A word of one letter repeated has no other order: shuffling it until it
    // changes would never end.
    const bool canChange = std::any_of(word.begin(), word.end(),
                                       [&word](QChar letter) { return letter != word.front(); });
    do {
        for (int k = 0; k < 2 * n + 1; ++k) {
            const int a = random.Below(n);
            const int b = random.Below(n);
            std::swap(copy[a], copy[b]);
        }
    } while (n >= 4 && canChange && copy == word);
    return copy;
}

} // namespace tevrix
