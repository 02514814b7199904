// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/TextViewForm.h"

#include "text/Format.h"
#include "ui/UiText.h"
#include "ui/dialogs/DocumentPrinting.h"
#include "ui/dialogs/MessageBoxes.h"
#include "ui/richtext/RichTextArea.h"
#include "ui/richtext/RichTextRoutines.h"
#include "ui/richtext/RichZoom.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace tevrix {

TTextViewForm::TTextViewForm(QWidget* parent, Commands commands)
    : QDialog(parent), m_viewer(new RichTextArea(this)), m_ok(new QPushButton("OK", this)) {
    // The object names are the lookup keys for the widgets; the accessible names give screen
    // readers a spoken label.
    setObjectName("TextViewForm");
    setWindowTitle(Tr("Просмотр"));
    // The viewer window stays above the main window while it is shown.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    m_viewer->setObjectName("Viewer");
    m_viewer->setAccessibleName(Tr("Просмотр"));
    m_viewer->setContextMenuPolicy(Qt::NoContextMenu);
    m_viewer->setFont(QFont(QStringLiteral("Times New Roman"), 12));
    // Both filters are needed: a scroll area gets key presses on the widget itself but mouse
    // presses and releases on its viewport, and eventFilter tells the two apart by `watched`.
    m_viewer->installEventFilter(this);
    m_viewer->viewport()->installEventFilter(this);
    m_ok->setObjectName("bbOK");
    m_ok->setAccessibleName(m_ok->text());
    m_ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    // Only `Commands::PrintAndOk` adds the print and PDF buttons, so a viewer built with the
    // default `OkOnly` offers no way to a printer or a file dialog.
    if (commands == Commands::PrintAndOk)
        AddPrintCommands(*buttons);
    // The stretch factor of 1 lets OK take all the width the print buttons leave, or the whole row
    // when it is alone.
    buttons->addWidget(m_ok, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_viewer, 1);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    setMinimumSize(300, 200);
    resize(611, 308);
}

void TTextViewForm::AddPrintCommands(QHBoxLayout& buttons) {
    auto* print = new QPushButton(Tr("Печать..."), this);
    print->setObjectName("bbPrint");
    print->setAccessibleName(Tr("Печать"));
    // Without autoDefault off, a focused Print or Save button would take Enter from OK, which
    // stays the default button.
    print->setAutoDefault(false);
    auto* savePdf = new QPushButton(Tr("Сохранить в PDF..."), this);
    savePdf->setObjectName("bbSavePdf");
    savePdf->setAccessibleName(Tr("Сохранить в PDF"));
    savePdf->setAutoDefault(false);
    buttons.addWidget(print);
    buttons.addWidget(savePdf);
    connect(print, &QPushButton::clicked, this, &TTextViewForm::Print);
    connect(savePdf, &QPushButton::clicked, this, &TTextViewForm::SaveAsPdf);
}

bool TTextViewForm::ShowTextViewer(QWidget* parent, const RichText& text, const QString& caption) {
    // Each call builds a form on the stack and runs it modally with `exec`, so the form is
    // destroyed when the call returns. Esc or the window's close button give `Rejected`, and the
    // result is then false.
    TTextViewForm form(parent);
    LoadRichText(text, *form.m_viewer);
    if (!caption.isEmpty())
        form.setWindowTitle(caption);
    return form.exec() == QDialog::Accepted;
}

bool TTextViewForm::ShowAreaInViewer(QWidget* parent, const RichTextArea& area,
                                     const QString& caption) {
    TTextViewForm form(parent);
    CopyRichText(area, *form.m_viewer);
    if (!caption.isEmpty())
        form.setWindowTitle(caption);
    return form.exec() == QDialog::Accepted;
}

bool TTextViewForm::ShowDocument(QWidget* parent, std::unique_ptr<QTextDocument> document,
                                 const QString& caption) {
    TTextViewForm form(parent, Commands::PrintAndOk);
    // The title is set before `SetDocument` because the moved-in pointer is released there. It is
    // set even when the caption is empty.
    document->setMetaInformation(QTextDocument::DocumentTitle, caption);
    form.SetDocument(std::move(document));
    if (!caption.isEmpty())
        form.setWindowTitle(caption);
    return form.exec() == QDialog::Accepted;
}

void TTextViewForm::SetDocument(std::unique_ptr<QTextDocument> document) {
    // The viewer owns the document from now on (and drops the one before).
    document->setParent(m_viewer);
    m_viewer->setDocument(document.release());
    m_viewer->ZoomFrom(100);
}

std::unique_ptr<QTextDocument> TTextViewForm::PrintableCopy() const {
    // The copy is a separate document: zooming it for print leaves the text on screen unchanged.
    std::unique_ptr<QTextDocument> copy(m_viewer->document()->clone());
    // Pictures made when drawn (a long report's) are made for the copy too.
    copy->setResourceProvider(m_viewer->document()->resourceProvider());
    RichZoom::Apply(*copy, m_viewer->Zoom(), 100);
    // The copy uses the viewer's font, not the document's own default font.
    copy->setDefaultFont(m_viewer->font());
    return copy;
}

void TTextViewForm::Print() {
    PrintDocument(this, *PrintableCopy());
}

void TTextViewForm::SaveAsPdf() {
    QString path = QFileDialog::getSaveFileName(this, Tr("Сохранить в PDF"), windowTitle() + ".pdf",
                                                Tr("Документы PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    // A missing extension is appended, so "report" becomes "report.pdf". A name ending in ".PDF"
    // is kept as it is, since the check ignores case.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    if (!SaveDocumentAsPdf(*PrintableCopy(), path))
        ShowPlainMessage(this, Format(TranslateText("Ошибка записи файла: %s"), {FromQt(path)}));
}

// True when the key was a zoom key and has been used, so the caller stops it there. With a zoom of
// 100, "+" asks for 105 and "-" for 95.
bool TTextViewForm::ZoomByKey(int key) {
    if (key == Qt::Key_Plus) {
        m_viewer->SetZoom(m_viewer->Zoom() + kZoomStep);
        return true;
    }
    if (key == Qt::Key_Minus) {
        m_viewer->SetZoom(m_viewer->Zoom() - kZoomStep);
        return true;
    }
    return false;
}

void TTextViewForm::keyPressEvent(QKeyEvent* event) {
    // Zoom keys that reach the dialog itself, for instance while OK has the focus, are handled
    // here. Every other key goes on to QDialog, so Esc and Enter still close the window.
    if (!ZoomByKey(event->key()))
        QDialog::keyPressEvent(event);
}

bool TTextViewForm::eventFilter(QObject* watched, QEvent* event) {
    // The viewer has the keys while it has the focus; the zoom keys are the
    // window's, and releasing the mouse over the text hands the focus to OK.
    if (event->type() == QEvent::KeyPress && watched == m_viewer &&
        ZoomByKey(static_cast<QKeyEvent*>(event)->key()))
        return true;
    // The event is not consumed, so the viewer still handles the release itself, for instance to
    // end a text selection.
    if (event->type() == QEvent::MouseButtonRelease && watched == m_viewer->viewport())
        m_ok->setFocus();
    return QDialog::eventFilter(watched, event);
}

} // namespace tevrix
