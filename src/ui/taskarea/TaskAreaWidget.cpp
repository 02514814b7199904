// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/taskarea/TaskAreaWidget.h"

#include "text/Format.h"
#include "text/Translate.h"
#include "ui/richtext/RichTextArea.h"
#include "ui/richtext/RichTextRoutines.h"
#include "ui/taskarea/NumberFieldFilter.h"
#include "ui/taskarea/PointPicture.h"
#include "ui/taskarea/ShowQuestionImageForm.h"
#include "ui/taskarea/VariantGrid.h"
#include "ui/taskarea/WordPanel.h"
#include "ui/widgets/NamedColours.h"
#include "ui/widgets/UpdatesSuspended.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTextDocument>
#include <QTextFrame>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tevrix {
namespace {

// The variant rows the area shows without a task.
constexpr int kIdleVariants = 5;

// Translates a fixed text for the widgets.
QString Tr(const char* text) {
    return QString::fromStdString(TranslateText(text));
}

QString TrFormat(const char* pattern, const std::vector<FormatArg>& args) {
    return QString::fromStdString(Format(TranslateText(pattern), args));
}

QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

// Settings hold colours as 0x00BBGGRR.
QColor ColorOf(ColorValue value) {
    // Red sits in the lowest byte and blue in the third. Example: 0x0000FF gives (255, 0, 0),
    // which is red, and 0xFF0000 gives blue.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// The line above the answer forms for a task of `kind` with `n` variants.
QString VariantLabelText(TaskKind kind, long long n) {
    // Only the five choice kinds use n; the input kinds have fixed texts, and any other kind
    // leaves the label empty.
    switch (kind) {
    case TaskKind::tkSingleChoice: return TrFormat("Выберите один из %d вариантов ответа:", {n});
    case TaskKind::tkMultipleChoice:
        return TrFormat("Выберите несколько из %d вариантов ответа:", {n});
    case TaskKind::tkOrdering:
        return TrFormat("Укажите порядок следования всех %d вариантов ответа:", {n});
    case TaskKind::tkMatching:
        return TrFormat("Укажите соответствие для всех %d вариантов ответа:", {n});
    case TaskKind::tkTrueFalse:
        return TrFormat("Укажите истинность или ложность для %d вариантов ответа:", {n});
    case TaskKind::tkNumberInput: return Tr("Введите число:");
    case TaskKind::tkTextInput: return Tr("Введите ответ:");
    case TaskKind::tkPointOnImage: return Tr("Укажите место на изображении:");
    case TaskKind::tkComposeWord: return Tr("Составьте слово:");
    default: return {};
    }
}

bool IsVariant(TaskKind kind) {
    // This is a range test on the enum's order: any kind declared from tkSingleChoice through
    // tkTrueFalse counts as a task answered in the grid.
    return kind >= TaskKind::tkSingleChoice && kind <= TaskKind::tkTrueFalse;
}

// Column widths of the variant grid by kind; the Text column takes the rest,
// the Match column's 200 is recomputed to half of what is left.
std::array<int, VariantGrid::kColumns> ColumnWidths(TaskKind kind) {
    // Each array gives one width for each of the grid's kColumns columns; tkMatching is the only
    // kind here with widths in the last two.
    switch (kind) {
    case TaskKind::tkMultipleChoice: return {20, 0, 40, 0, 0, 0, 0};
    case TaskKind::tkOrdering:
    case TaskKind::tkTrueFalse: return {20, 0, 0, 40, 0, 0, 0};
    case TaskKind::tkMatching: return {20, 0, 0, 40, 0, 20, 200};
    default: return {20, 40, 0, 0, 0, 0, 0};
    }
}

// The object name is the key by which WindowProperties::FindChild finds the panel among the
// window's widgets.
QWidget* FixedPanel(QWidget* parent, int height, const char* name) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    panel->setFixedHeight(height);
    return panel;
}

// Ten rows share the grid's height: a variant's text keeps only a thin margin
// above and below, so that two lines fit a row of a window of design size.
void FitMargins(RichTextArea& area) {
    // The margins are set on the root frame of the area's document, so they hold for the whole
    // text.
    QTextFrameFormat format = area.document()->rootFrame()->frameFormat();
    format.setTopMargin(1);
    format.setBottomMargin(1);
    format.setLeftMargin(3);
    format.setRightMargin(3);
    area.document()->rootFrame()->setFrameFormat(format);
}

QIcon TaskListIcon(TaskListImage image) {
    // The list icons are drawn at run time on 16 by 16 transparent pixmaps.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (image) {
    case TaskListImage::NotShown:
        painter.setPen(QPen(Qt::gray, 1.5));
        painter.drawEllipse(QRectF(3, 3, 10, 10));
        break;
    case TaskListImage::Shown:
        painter.setPen(QPen(QColor(0, 90, 200), 1));
        painter.setBrush(QColor(90, 160, 255));
        painter.drawEllipse(QRectF(3, 3, 10, 10));
        break;
    case TaskListImage::Checked:
        painter.setPen(QPen(QColor(0, 140, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(7, 12), QPointF(13, 4)}));
        break;
    }
    return QIcon(pixmap);
}

} // namespace

TaskAreaWidget::TaskAreaWidget(QWidget* parent) : QWidget(parent) {
    // The message box is modal and is passed to LoadQuestionPicture, which reports picture files
    // through it.
    m_showMessage = [this](const QString& text) {
        QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok,
                        this);
        box.exec();
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The order of the build steps matters. BuildQuestionArea copies the palette of the header's
    // label. BuildAnswerForms finds its column through m_variantLabel's parents. WatchControls
    // needs every rich area and panel to exist already.
    BuildHeader();
    BuildQuestionArea();
    BuildAnswerForms();
    BuildButtons();
    m_imageForm = new TShowQuestionImageForm(this);
    WatchControls();
    // An application-wide filter sees key presses in any widget; eventFilter keeps only those in
    // this window.
    qApp->installEventFilter(this);
    RetranslateUi();
    ResetTaskArea();
}

// Every fixed text is set here, so a change of language can call it again. The right-hand areas of
// the grid are numbered from 1.
void TaskAreaWidget::RetranslateUi() {
    m_brand->setText(Tr("Tevrix X Terminal"));
    m_questionText->setAccessibleName(Tr("Текст вопроса"));
    m_questionImage->setToolTip(Tr("Для увеличения изображения щелкните по нему..."));
    m_questionImage->setAccessibleName(Tr("Изображение к заданию"));
    m_questionImage->setAccessibleDescription(m_questionImage->toolTip());
    m_editInputText->setAccessibleName(Tr("Ответ"));
    m_wordPanel->setAccessibleName(Tr("Слово из букв"));
    m_image->setAccessibleName(Tr("Изображение для указания места"));
    m_shapePoint->setAccessibleName(Tr("Поставленная точка"));
    for (int i = 0; i < VariantGrid::kRows; ++i)
        m_grid->At(i).Match->setAccessibleName(TrFormat("Элемент справа %d", {(long long)(i + 1)}));
    m_skipButton->setText(Tr("Пропустить..."));
    m_checkButton->setText(Tr("Дальше (проверить)"));
    m_doNotKnowButton->setText(Tr("Я не знаю..."));
    m_progress->setAccessibleName(Tr("Пройдено заданий"));
    m_taskList->setAccessibleName(Tr("Список заданий"));
    // Without a task the area shows its idle texts; a task's own header and
    // prompt caption come with the next task.
    if (m_kind == TaskKind::None)
        ShowIdleTexts();
    else
        m_variantLabel->setText(VariantLabelText(m_kind, m_variantCount));
}

// These are the texts of an area without a task, with the variant line counting the kIdleVariants
// empty rows.
void TaskAreaWidget::ShowIdleTexts() {
    m_questionLabel->setText(Tr("Информация"));
    m_promptButton->setText(Tr("Показать подсказку"));
    m_variantLabel->setText(VariantLabelText(TaskKind::tkSingleChoice, kIdleVariants));
}

TaskAreaWidget::~TaskAreaWidget() = default;

// ---------------------------------------------------------------------------
// Building

void TaskAreaWidget::BuildHeader() {
    // A header 20 pixels high holds the grey task header, which stretches, and the green name at
    // the right.
    QWidget* header = FixedPanel(this, 20, "Panel2");
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(4, 0, 4, 0);
    m_questionLabel = new QLabel(header);
    m_questionLabel->setObjectName("QuestionLabel");
    QPalette grey = m_questionLabel->palette();
    grey.setColor(QPalette::WindowText, Qt::darkGray);
    m_questionLabel->setPalette(grey);
    m_brand = new QLabel(header);
    QPalette green = m_brand->palette();
    green.setColor(QPalette::WindowText, kGreen);
    m_brand->setPalette(green);
    row->addWidget(m_questionLabel, 1);
    row->addWidget(m_brand);
    layout()->addWidget(header);
}

void TaskAreaWidget::BuildQuestionArea() {
    // The splitter's panes are the question and the answer forms. WindowProperties stores a pane's
    // height through this splitter.
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName("Splitter2");
    m_splitter->setChildrenCollapsible(false);

    auto* question = new QWidget(m_splitter);
    question->setObjectName("PanelQuestion");
    // Together with setChildrenCollapsible(false), these minimums stop the question pane from
    // being dragged away.
    question->setMinimumSize(400, 160);
    auto* row = new QHBoxLayout(question);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    m_questionText = new RichTextArea(question);
    m_questionText->setObjectName("QuestionText");
    QFont times(QStringLiteral("Times New Roman"));
    times.setPixelSize(16);
    m_questionText->setFont(times);
    m_questionImage = new QuestionPicture(question);
    m_questionImage->setObjectName("QuestionImage");
    m_questionImage->setFixedWidth(160);
    m_questionImage->setCursor(Qt::PointingHandCursor);
    // Space or Enter on the picture opens it as a click does, for the keyboard.
    m_questionImage->setFocusPolicy(Qt::TabFocus);
    // The station's own picture shows until the first task brings its own.
    m_questionImage->SetPicture(StartPicture());
    connect(m_questionImage, &QuestionPicture::Clicked, this, &TaskAreaWidget::ShowQuestionImage);
    row->addWidget(m_questionText, 1);
    row->addWidget(m_questionImage);
    // m_richAreas gathers every rich text area for zoom, F10 and the link cut-off in
    // WatchControls.
    m_richAreas.push_back(m_questionText);

    auto* lower = new QWidget(m_splitter);
    lower->setObjectName("PanelAnswer");
    auto* column = new QVBoxLayout(lower);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Both panes are already children of the splitter; adding them fixes their order as question
    // above and answers below.
    m_splitter->addWidget(question);
    m_splitter->addWidget(lower);
    // Extra height goes to the answer pane; the question pane keeps what the splitter gives it.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({160, 400});
    // On a small screen (or a large scale) the question and the answer forms
    // scroll, while the buttons of a run and the task list stay in sight:
    // the window never has to be larger than the screen.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("TaskScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    // A resizable widget follows the scroll area's size until the panes' minimums are reached, and
    // only then do scroll bars appear.
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus); // the Tab key goes to the task's controls
    scroll->setWidget(m_splitter);
    layout()->addWidget(scroll);
    static_cast<QVBoxLayout*>(layout())->setStretchFactor(scroll, 1);

    // This fixed 27-pixel row holds the prompt button; ShowTask shows it only when the task has a
    // prompt caption.
    m_panelPrompt = FixedPanel(lower, 27, "PanelPromptTask");
    auto* promptRow = new QHBoxLayout(m_panelPrompt);
    promptRow->setContentsMargins(2, 1, 2, 1);
    m_promptButton = new QPushButton(m_panelPrompt);
    m_promptButton->setObjectName("BitBtn2");
    connect(m_promptButton, &QPushButton::clicked, this, &TaskAreaWidget::PromptRequested);
    promptRow->addWidget(m_promptButton);
    column->addWidget(m_panelPrompt);

    // The media row starts empty here; the media path itself goes out through TaskMediaChanged.
    m_panelMedia = FixedPanel(lower, 35, "PanelMedia");
    auto* mediaRow = new QHBoxLayout(m_panelMedia);
    mediaRow->setContentsMargins(2, 1, 2, 1);
    column->addWidget(m_panelMedia);

    QWidget* info = FixedPanel(lower, 20, "PanelVariantInfo");
    auto* infoRow = new QHBoxLayout(info);
    infoRow->setContentsMargins(4, 0, 4, 0);
    m_variantLabel = new QLabel(info);
    m_variantLabel->setObjectName("VariantLabel");
    m_variantLabel->setPalette(m_questionLabel->palette());
    infoRow->addWidget(m_variantLabel);
    column->addWidget(info);
}

void TaskAreaWidget::BuildNumberGrid() {
    // This step uses m_panelInputNum and m_numberFilter, so BuildAnswerForms must create both
    // before calling it.
    m_gridNum = new QWidget(m_panelInputNum);
    m_gridNum->setObjectName("GridPanelNum");
    auto* grid = new QGridLayout(m_gridNum);
    grid->setContentsMargins(4, 0, 4, 0);
    grid->setVerticalSpacing(0);
    // The label and mark columns each keep at least 150 pixels, and the edit between them takes
    // the rest.
    grid->setColumnMinimumWidth(0, 150);
    grid->setColumnMinimumWidth(2, 150);
    grid->setColumnStretch(1, 1);
    QFont markFont = font();
    markFont.setBold(true);
    QPalette maroon = palette();
    maroon.setColor(QPalette::WindowText, kMaroon);
    // Each number slot gets a label, an edit and a mark in one row. The label is the edit's buddy,
    // so its mnemonic focuses the edit.
    for (size_t i = 0; i < TTask::kNumberSlotCount; ++i) {
        const QString number = QString::number(i);
        m_labelNum[i] = new QLabel(m_gridNum);
        m_labelNum[i]->setObjectName("LabelNum" + number);
        m_labelNum[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_editNum[i] = new QLineEdit(m_gridNum);
        m_editNum[i]->setObjectName("EditNum" + number);
        m_labelNum[i]->setBuddy(m_editNum[i]);
        m_label2Num[i] = new QLabel(m_gridNum);
        m_label2Num[i]->setObjectName("Label2Num" + number);
        m_label2Num[i]->setFont(markFont);
        m_label2Num[i]->setPalette(maroon);
        m_label2Num[i]->setAlignment(Qt::AlignCenter);
        const int row = static_cast<int>(i);
        grid->addWidget(m_labelNum[i], row, 0);
        grid->addWidget(m_editNum[i], row, 1);
        grid->addWidget(m_label2Num[i], row, 2);
        // The filter judges every keystroke. textChanged runs VariantClick, so any change to a
        // number enables the check button.
        m_numberFilter->Watch(m_editNum[i]);
        connect(m_editNum[i], &QLineEdit::textChanged, this, &TaskAreaWidget::VariantClick);
    }
}

void TaskAreaWidget::BuildAnswerForms() {
    // The variant label sits in the info panel, whose parent is the lower pane built in
    // BuildQuestionArea.
    QWidget* lower = m_variantLabel->parentWidget()->parentWidget();
    auto* column = static_cast<QVBoxLayout*>(lower->layout());

    m_numberFilter = new NumberFieldFilter(this);
    m_panelInputNum = new QWidget(lower);
    m_panelInputNum->setObjectName("PanelInputNum");
    m_panelInputNum->setMinimumHeight(150);
    BuildNumberGrid();
    column->addWidget(m_panelInputNum);

    m_panelInputText = new QWidget(lower);
    m_panelInputText->setObjectName("PanelInputText");
    m_panelInputText->setMinimumHeight(32);
    m_editInputText = new QLineEdit(m_panelInputText);
    m_editInputText->setObjectName("EditInputText");
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(13);
    m_editInputText->setFont(tahoma);
    connect(m_editInputText, &QLineEdit::textChanged, this, &TaskAreaWidget::VariantClick);
    column->addWidget(m_panelInputText);

    m_wordPanel = new TWordPanel(lower);
    m_wordPanel->setObjectName("WordPanel");
    m_wordPanel->setMinimumHeight(35);
    QFont wordFont(QStringLiteral("Tahoma"));
    wordFont.setPointSize(30);
    m_wordPanel->setFont(wordFont);
    connect(m_wordPanel, &TWordPanel::Clicked, this, &TaskAreaWidget::VariantClick);
    column->addWidget(m_wordPanel);

    // The scroll area does not resize its widget, so the answer picture keeps its pixel size and
    // scrolls instead of stretching.
    m_panelImgRect = new QScrollArea(lower);
    m_panelImgRect->setObjectName("PanelImgRect");
    m_panelImgRect->setMinimumHeight(45);
    m_panelImgRect->setWidgetResizable(false);
    m_panelImgRect->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The picture is built without a parent; setWidget gives it to the scroll area.
    m_image = new PointPicture;
    m_image->setObjectName("Image");
    m_image->setCursor(Qt::CrossCursor);
    m_panelImgRect->setWidget(m_image);
    // The keyboard's and the screen reader's way: the point at the marker.
    connect(m_image, &PointPicture::PlaceRequested, this, [this](QPoint point) {
        // A request is ignored unless the task is a point task.
        if (m_kind == TaskKind::tkPointOnImage)
            PlacePoint(point);
    });
    // The placed point is a child of the picture, so it scrolls with it.
    m_shapePoint = new QLabel(m_image);
    m_shapePoint->setObjectName("ShapePoint");
    {
        QPixmap marker(11, 11);
        marker.fill(Qt::transparent);
        QPainter painter(&marker);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::gray, 1));
        painter.setBrush(kMaroon);
        painter.drawEllipse(QRectF(0.5, 0.5, 10, 10));
        static_cast<QLabel*>(m_shapePoint)->setPixmap(marker);
    }
    m_shapePoint->setGeometry(5, 5, 11, 11); // centre (10, 10) until the first point
    // Presses reach the picture through the placed point, so a click on the point places it again.
    m_shapePoint->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_shapePoint->hide();
    column->addWidget(m_panelImgRect);

    m_panelVariant = new QWidget(lower);
    m_panelVariant->setObjectName("PanelVariant");
    m_panelVariant->setMinimumSize(400, 150);
    auto* variantLayout = new QVBoxLayout(m_panelVariant);
    variantLayout->setContentsMargins(0, 0, 0, 0);
    m_grid = new VariantGrid(m_panelVariant);
    m_grid->setObjectName("GridPanel");
    variantLayout->addWidget(m_grid);
    column->addWidget(m_panelVariant);

    QFont times(QStringLiteral("Times New Roman"));
    times.setPixelSize(16);
    for (int i = 0; i < VariantGrid::kRows; ++i) {
        const VariantGrid::Slot& slot = m_grid->At(i);
        // Every right-hand area and text area gets the question's font and joins m_richAreas.
        for (RichTextArea* area : {slot.Text, slot.Match}) {
            area->setFont(times);
            m_richAreas.push_back(area);
        }
        SetVariantAccessibleTexts(i, {});
        // toggled fires on both the old button and the new one in a group, so only the one being
        // checked runs VariantClick.
        connect(slot.Radio, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                VariantClick();
        });
        connect(slot.Check, &QCheckBox::toggled, this, &TaskAreaWidget::VariantClick);
        // currentIndexChanged also fires when code sets the index; m_filling stops VariantClick
        // from acting on those changes while a task is being built.
        connect(slot.List, &QComboBox::currentIndexChanged, this, &TaskAreaWidget::VariantClick);
    }
}

void TaskAreaWidget::BuildButtons() {
    auto* panel = new QWidget(this);
    panel->setObjectName("Panel3");
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 2, 0, 0);
    column->setSpacing(2);
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    m_skipButton = new QPushButton(panel);
    m_skipButton->setObjectName("BitBtnSkipping");
    m_skipButton->setFixedWidth(120);
    m_checkButton = new QPushButton(panel);
    m_checkButton->setObjectName("BitBtnGoCheck");
    m_checkButton->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    // The right-to-left direction moves the icon to the right of the text.
    m_checkButton->setLayoutDirection(Qt::RightToLeft); // the glyph on the right
    m_doNotKnowButton = new QPushButton(panel);
    m_doNotKnowButton->setObjectName("BitBtnIDoNotKnow");
    m_doNotKnowButton->setFixedWidth(120);
    for (QPushButton* button : {m_skipButton, m_checkButton, m_doNotKnowButton})
        button->setMinimumHeight(36);
    row->addWidget(m_skipButton);
    row->addWidget(m_checkButton, 1);
    row->addWidget(m_doNotKnowButton);
    column->addLayout(row);
    m_progress = new QProgressBar(panel);
    m_progress->setObjectName("ProgressBarCountAskTask");
    m_progress->setFixedHeight(10);
    m_progress->setTextVisible(false);
    // A range of 0 to 1 with value 0 shows an empty bar until SetProgress sets the real range.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    column->addWidget(m_progress);
    layout()->addWidget(panel);
    connect(m_skipButton, &QPushButton::clicked, this, &TaskAreaWidget::SkipRequested);
    connect(m_checkButton, &QPushButton::clicked, this, &TaskAreaWidget::CheckRequested);
    connect(m_doNotKnowButton, &QPushButton::clicked, this, &TaskAreaWidget::DoNotKnowRequested);

    m_panelGoToTask = FixedPanel(this, 24, "PanelGoToTask");
    auto* listRow = new QHBoxLayout(m_panelGoToTask);
    listRow->setContentsMargins(0, 0, 0, 0);
    m_taskList = new QComboBox(m_panelGoToTask);
    m_taskList->setObjectName("ComboBoxEx1");
    m_taskList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    listRow->addWidget(m_taskList);
    layout()->addWidget(m_panelGoToTask);
    // activated fires only when the user chooses an item, so code that sets the index never sends
    // PositionChosen.
    connect(m_taskList, &QComboBox::activated, this, &TaskAreaWidget::PositionChosen);
}

void TaskAreaWidget::WatchControls() {
    for (RichTextArea* area : m_richAreas) {
        // Task texts never open links: the area's own link handler is cut off
        // and links cannot be activated by mouse or keyboard.
        disconnect(area, &QTextBrowser::anchorClicked, nullptr, nullptr);
        // With only the selection flags, no link can be focused or opened.
        area->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // Tab moves to the next control instead of going into the text.
        area->setTabChangesFocus(true);
        // Mouse events arrive at the viewport, not the area, so double clicks are watched there.
        area->viewport()->installEventFilter(this);
    }
    // The picture is watched for presses that place the point; the two input panels are watched
    // for resizes that place their contents by hand.
    m_image->installEventFilter(this);
    m_panelInputNum->installEventFilter(this);
    m_panelInputText->installEventFilter(this);
}

QImage TaskAreaWidget::StartPicture() const {
    // The picture of an area that has shown no task yet.
    QImage picture(160, 160, QImage::Format_ARGB32_Premultiplied);
    // The start picture is white, with a green rounded frame and a large bold T drawn over its
    // whole square.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kGreen, 6));
    painter.drawRoundedRect(QRectF(8, 8, 144, 144), 18, 18);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(96);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(0, 0, 160, 160), Qt::AlignCenter, QStringLiteral("T"));
    return picture;
}

// ---------------------------------------------------------------------------
// Idle, layout and filling

void TaskAreaWidget::HideAnswerForms() {
    for (QWidget* form :
         {static_cast<QWidget*>(m_panelVariant), m_panelInputNum, m_panelInputText,
          static_cast<QWidget*>(m_panelImgRect), static_cast<QWidget*>(m_wordPanel)}) {
        // Each form is disabled as well as hidden, so its controls take neither focus nor keys.
        form->setEnabled(false);
        form->hide();
    }
}

void TaskAreaWidget::SetFilling(QWidget* form) {
    // The form a task uses takes the remaining height; the others keep
    // their design height (and are hidden anyway).
    auto* column = static_cast<QVBoxLayout*>(form->parentWidget()->layout());
    // Only the form in use stretches; all five are listed, so the one before loses its stretch.
    for (QWidget* other :
         {static_cast<QWidget*>(m_panelVariant), m_panelInputNum, m_panelInputText,
          static_cast<QWidget*>(m_panelImgRect), static_cast<QWidget*>(m_wordPanel)})
        column->setStretchFactor(other, other == form ? 1 : 0);
    form->setEnabled(true);
    form->show();
}

void TaskAreaWidget::ResetTaskArea() {
    UpdatesSuspended suspended(this);
    // m_filling stays set while the controls are reset, so their signals do not run VariantClick.
    // std::exchange keeps the value from before the call, which lets ShowTask nest LayoutTaskArea
    // and FillTaskArea inside its own filling and still end with the right value.
    const bool wasFilling = std::exchange(m_filling, true);
    HideAnswerForms();
    // The variant panel is laid out and then disabled, so the idle area shows kIdleVariants empty
    // rows that cannot be used.
    SetFilling(m_panelVariant);
    m_panelVariant->setEnabled(false);
    m_promptButton->setEnabled(false);
    m_panelPrompt->hide();
    m_panelGoToTask->hide();
    m_panelGoToTask->setEnabled(false);
    m_panelMedia->hide();
    emit TaskMediaChanged(QString());

    m_grid->SetColumnWidths(ColumnWidths(TaskKind::tkSingleChoice));
    m_grid->SetRowsInUse(kIdleVariants);
    for (int i = 0; i < VariantGrid::kRows; ++i) {
        const VariantGrid::Slot& slot = m_grid->At(i);
        slot.Text->clear();
        slot.Radio->setEnabled(false);
        // An auto-exclusive radio that is checked cannot be unchecked by setChecked(false), so
        // exclusivity is turned off around that call.
        slot.Radio->setAutoExclusive(false);
        slot.Radio->setChecked(false);
        slot.Radio->setAutoExclusive(true);
        slot.Mark->clear();
        SetVariantAccessibleTexts(i, {});
    }
    m_grid->Realign();

    ShowIdleTexts();
    m_questionText->clear();
    SetRunActions(false, false);
    m_kind = TaskKind::None;
    m_variantCount = 0;
    m_numberCount = 0;
    m_pointPlaced = false;
    m_filling = wasFilling;
    // This runs after m_filling is restored. It emits CheckEnabledChanged only if the button was
    // enabled.
    SetCheckEnabled(false);
}

void TaskAreaWidget::ShowNoTestText() {
    UpdatesSuspended suspended(this);
    m_questionText->clear();
    m_questionText->setPlainText(Tr("Для начала работы выберите тест!..."));
    m_questionText->ZoomFrom(100);
}

// The form is chosen and emptied by kind. ShowTask calls this before FillTaskArea, which only puts
// content into the form set up here.
void TaskAreaWidget::LayoutTaskArea(const TTask& task) {
    UpdatesSuspended suspended(this);
    const bool wasFilling = std::exchange(m_filling, true);
    HideAnswerForms();
    m_panelMedia->setVisible(!task.MediaFile.empty());
    m_panelMedia->setEnabled(!task.MediaFile.empty());
    m_panelPrompt->setVisible(!task.Prompt.Empty());
    m_promptButton->setEnabled(!task.Prompt.Empty());
    m_questionText->clear();
    m_kind = task.Kind;
    // The task's areas are kept for ShowRightAnswer to draw on the answer picture.
    m_areas = task.Areas;
    m_pointPlaced = false;

    if (IsVariant(task.Kind)) {
        SetFilling(m_panelVariant);
        m_grid->SetColumnWidths(ColumnWidths(task.Kind));
        for (int i = 0; i < VariantGrid::kRows; ++i) {
            const VariantGrid::Slot& slot = m_grid->At(i);
            slot.Mark->clear();
            slot.MatchNumber->clear();
            slot.Text->clear();
            slot.Match->clear();
            slot.Text->setEnabled(false);
            slot.Match->setEnabled(false);
            slot.Radio->setEnabled(false);
            slot.Radio->setAutoExclusive(false);
            slot.Radio->setChecked(false);
            slot.Radio->setAutoExclusive(true);
            slot.Check->setEnabled(false);
            slot.Check->setChecked(false);
            // A list the task leaves unused holds nothing of the task before.
            slot.List->clear();
            slot.List->setEnabled(false);
            // Only the first five rows show their lists until FillTaskArea shows them for the
            // slots it uses.
            m_grid->SetListShown(i, i < 5);
            SetVariantAccessibleTexts(i, {});
        }
        ClearSlotColors();
        // At least four rows are in use. Example: 3 variants and 6 matches gives 6; 2 variants and
        // no matches gives 4.
        m_grid->SetRowsInUse(std::max({task.VariantCount(), task.MatchCount(), 4}));
        m_grid->Realign();
    } else if (task.Kind == TaskKind::tkNumberInput) {
        // A NumberCount of 0 counts as one field, and more than kNumberSlotCount is cut down to
        // it. FillTaskArea and ReadAnswer use the same rule, so all three agree on the number of
        // fields.
        const int count = std::clamp<int>(task.NumberCount == 0 ? 1 : task.NumberCount, 1,
                                          TTask::kNumberSlotCount);
        // Each used field row is 30 pixels high.
        m_gridNum->setFixedHeight(30 * count);
        for (int i = 0; i < int(TTask::kNumberSlotCount); ++i) {
            const bool used = i < count;
            for (QWidget* widget : {static_cast<QWidget*>(m_labelNum[size_t(i)]),
                                    static_cast<QWidget*>(m_editNum[size_t(i)]),
                                    static_cast<QWidget*>(m_label2Num[size_t(i)])}) {
                widget->setEnabled(used);
                widget->setVisible(used);
            }
            m_labelNum[size_t(i)]->clear();
            m_editNum[size_t(i)]->clear();
            m_label2Num[size_t(i)]->clear();
            // Fill and colour are reset, which undoes what ShowRightAnswer painted on the marks.
            m_label2Num[size_t(i)]->setAutoFillBackground(false);
            m_label2Num[size_t(i)]->setBackgroundRole(QPalette::Window);
            QPalette maroon = m_label2Num[size_t(i)]->palette();
            maroon.setColor(QPalette::Window, palette().color(QPalette::Window));
            m_label2Num[size_t(i)]->setPalette(maroon);
        }
        SetFilling(m_panelInputNum);
        CenterInParent(m_gridNum); // the first field takes the focus when filled
    } else if (task.Kind == TaskKind::tkTextInput) {
        SetFilling(m_panelInputText);
    } else if (task.Kind == TaskKind::tkPointOnImage) {
        SetFilling(m_panelImgRect);
        // A new picture starts scrolled to its top-left corner.
        m_panelImgRect->horizontalScrollBar()->setValue(0);
        m_panelImgRect->verticalScrollBar()->setValue(0);
    } else if (task.Kind == TaskKind::tkComposeWord) {
        SetFilling(m_wordPanel);
    }
    m_filling = wasFilling;
}

void TaskAreaWidget::FillTaskArea(const TTask& task, const std::vector<int32_t>& variantOrder) {
    UpdatesSuspended suspended(this);
    const bool wasFilling = std::exchange(m_filling, true);
    // Maps a shown slot to the task's variant. Missing entries keep the slot's own number, and
    // values are clamped to the task's slots. Example: with the order {2, 0, 1}, slot 0 shows
    // variant 2 and slot 3 shows variant 3.
    const auto variantOf = [&variantOrder](int slot) {
        const int v = slot < int(variantOrder.size()) ? variantOrder[size_t(slot)] : slot;
        return std::clamp(v, 0, int(TTask::kSlotCount) - 1);
    };
    // At most one row per grid row is filled, however many variants the task has.
    m_variantCount = std::clamp(task.VariantCount(), 0, VariantGrid::kRows);
    const int count = m_variantCount;
    switch (task.Kind) {
    case TaskKind::tkSingleChoice:
    case TaskKind::tkMultipleChoice:
    case TaskKind::tkOrdering:
    case TaskKind::tkMatching:
    case TaskKind::tkTrueFalse:
        for (int s = 0; s < count; ++s) {
            const VariantGrid::Slot& slot = m_grid->At(s);
            LoadRichText(task.VariantText(variantOf(s)), *slot.Text);
            FitMargins(*slot.Text);
            slot.Text->setEnabled(true);
            // The accessible texts take the plain text of the rich text just loaded.
            SetVariantAccessibleTexts(s, slot.Text->toPlainText().trimmed());
            if (task.Kind == TaskKind::tkSingleChoice) {
                slot.Radio->setEnabled(true);
            } else if (task.Kind == TaskKind::tkMultipleChoice) {
                slot.Check->setEnabled(true);
            } else {
                // True/false lists offer a blank item, then yes and no. Ordering lists offer 1 up
                // to the variant count, and matching lists offer 1 up to the match count. An index
                // of -1 means nothing is chosen, which ReadAnswer reports as kNoEntry. The blank
                // item at 0 is a separate choice.
                slot.List->clear();
                if (task.Kind == TaskKind::tkTrueFalse) {
                    slot.List->addItems({QString(), Tr("Да"), Tr("Нет")});
                } else {
                    const int entries = task.Kind == TaskKind::tkOrdering
                                            ? count
                                            : std::clamp(task.MatchCount(), 0, VariantGrid::kRows);
                    for (int e = 1; e <= entries; ++e)
                        slot.List->addItem(QString::number(e));
                }
                slot.List->setCurrentIndex(-1);
                m_grid->SetListShown(s, true);
                slot.List->setEnabled(true);
            }
        }
        // Right-hand texts keep the task's order, not variantOrder, and are numbered from 1.
        if (task.Kind == TaskKind::tkMatching) {
            const int matches = std::clamp(task.MatchCount(), 0, VariantGrid::kRows);
            for (int r = 0; r < matches; ++r) {
                const VariantGrid::Slot& row = m_grid->At(r);
                LoadRichText(task.MatchText(r), *row.Match);
                FitMargins(*row.Match);
                row.Match->setEnabled(true);
                row.MatchNumber->setText(QString::number(r + 1));
                row.Match->setAccessibleDescription(row.Match->toPlainText().trimmed());
            }
        }
        m_grid->Realign();
        break;
    case TaskKind::tkNumberInput: {
        m_numberCount = std::clamp<int>(task.NumberCount == 0 ? 1 : task.NumberCount, 1,
                                        TTask::kNumberSlotCount);
        for (int i = 0; i < m_numberCount; ++i) {
            // Field labels follow variantOrder too, clamped to the number slots, so fields can
            // appear in a shuffled order.
            const int number =
                std::clamp(i < int(variantOrder.size()) ? variantOrder[size_t(i)] : i, 0,
                           int(TTask::kNumberSlotCount) - 1);
            const QString label = FromUtf8(task.NumberLabel(number));
            m_labelNum[size_t(i)]->setText(label);
            m_editNum[size_t(i)]->setAccessibleName(
                label.isEmpty() ? TrFormat("Число %d", {(long long)(i + 1)}) : label);
        }
        m_editNum[0]->setFocus();
        break;
    }
    case TaskKind::tkTextInput:
        m_editInputText->clear();
        m_editInputText->setFocus();
        break;
    case TaskKind::tkPointOnImage:
        // The answer picture is copied from the question picture, so LoadPicture must run first,
        // as ShowTask does.
        PrepareAnswerPicture();
        m_shapePoint->hide();
        break;
    case TaskKind::tkComposeWord:
        // The letters are shuffled with Random(), which is either the source set from outside or
        // the area's own.
        m_wordPanel->SetWord(TWordPanel::ShuffleWord(FromUtf8(task.Word), Random()));
        break;
    default: break;
    }

    // A point task hides the small question picture, because its answer form shows the same
    // picture.
    const bool showPicture = task.Kind != TaskKind::tkPointOnImage && m_questionImage->HasPicture();
    m_questionImage->setEnabled(showPicture);
    m_questionImage->setVisible(showPicture);

    m_variantLabel->setText(VariantLabelText(task.Kind, task.VariantCount()));
    m_filling = wasFilling;
}

void TaskAreaWidget::ShowTask(const TaskPresentation& presentation) {
    const TTask& task = presentation.Task;
    m_taskShown = true;
    // The enlarged picture of the task before is hidden before anything else changes.
    m_imageForm->hide();
    UpdatesSuspended suspended(this);
    const bool wasFilling = std::exchange(m_filling, true);
    LayoutTaskArea(task);
    m_panelGoToTask->setVisible(presentation.ShowTaskList);
    m_panelGoToTask->setEnabled(presentation.ShowTaskList);
    m_questionLabel->setText(FromUtf8(presentation.Header));
    LoadRichText(task.Question, *m_questionText);
    // The media row follows the presentation's path, overriding what LayoutTaskArea set from the
    // task's own MediaFile.
    m_panelMedia->setVisible(!presentation.MediaPath.empty());
    m_panelMedia->setEnabled(!presentation.MediaPath.empty());
    emit TaskMediaChanged(FromUtf8(presentation.MediaPath));
    LoadPicture(presentation.PicturePath);
    m_panelPrompt->setVisible(presentation.PromptCaption.has_value());
    m_promptButton->setEnabled(presentation.PromptCaption.has_value());
    m_promptButton->setText(presentation.PromptCaption ? FromUtf8(*presentation.PromptCaption)
                                                       : Tr("Показать подсказку"));
    FillTaskArea(task, presentation.VariantOrder);
    m_filling = wasFilling;
    // The check button stays off until the pupil changes an answer and VariantClick enables it.
    SetCheckEnabled(false);
}

void TaskAreaWidget::LoadPicture(const std::string& path) {
    // A picture file that is missing leaves no picture rather than the
    // previous task's: a pupil must never answer a question about the wrong
    // picture. The message about the missing file is still shown. Every copy
    // of the previous picture goes before the next is decoded, so that two
    // tasks' pictures are never held at once.
    m_questionImage->Clear();
    m_imageForm->ClearPicture();
    m_answerImage = QImage();
    m_image->clear();
    // The path is split at the last '/'. Example: "img/a/p.png" gives folder "img/a/" and name
    // "p.png"; with no '/', the folder is empty.
    const size_t slash = path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    LoadQuestionPicture(name, folder, *m_questionImage, m_showMessage);
}

void TaskAreaWidget::PrepareAnswerPicture() {
    if (m_questionImage->HasPicture()) {
        const QImage& picture = m_questionImage->Picture();
        // The copy is drawn over white in a new image of the same size, so transparent parts show
        // as white. ShowRightAnswer later draws on this copy, never on the question picture.
        m_answerImage = QImage(picture.size(), QImage::Format_ARGB32_Premultiplied);
        m_answerImage.fill(Qt::white);
        QPainter painter(&m_answerImage);
        painter.drawImage(QPoint(0, 0), picture); // in its own size, not stretched
        painter.end();
        m_image->setPixmap(QPixmap::fromImage(m_answerImage));
        m_image->resize(m_answerImage.size());
        m_image->setEnabled(true);
        m_image->show();
    } else {
        m_answerImage = QImage();
        m_image->clear();
        // Without a picture, the answer picture shrinks to nothing and is disabled, so clicks
        // place no point.
        m_image->resize(0, 0);
        m_image->setEnabled(false);
        m_image->hide();
    }
    m_image->Restart();
}

void TaskAreaWidget::CenterInParent(QWidget* child) {
    const QWidget* area = child->parentWidget();
    // The child is centred vertically and spans the full width. A child taller than its parent
    // gets a negative top, which is split evenly above and below.
    child->setGeometry(0, (area->height() - child->height()) / 2, area->width(), child->height());
}

// ---------------------------------------------------------------------------
// The pupil's input

bool TaskAreaWidget::CheckEnabled() const {
    return m_checkButton->isEnabled();
}

// The signal fires only on a real change.
void TaskAreaWidget::SetCheckEnabled(bool enabled) {
    if (m_checkButton->isEnabled() == enabled)
        return;
    m_checkButton->setEnabled(enabled);
    emit CheckEnabledChanged(enabled);
}

void TaskAreaWidget::VariantClick() {
    // Changes made while the area is being filled, or with no task, are ignored.
    if (m_filling || m_kind == TaskKind::None)
        return;
    bool enabled = true;
    if (m_kind == TaskKind::tkOrdering) {
        // Each pair of rows with the same chosen number is marked "?" on both rows, and the check
        // stays off. Rows with nothing chosen never clash. Example: choices 1, 2, 1 mark rows 0
        // and 2.
        std::array<bool, VariantGrid::kRows> conflict{};
        for (int i = 0; i < m_variantCount; ++i)
            for (int j = i + 1; j < m_variantCount; ++j) {
                const int entry = m_grid->At(i).List->currentIndex();
                if (entry >= 0 && entry == m_grid->At(j).List->currentIndex())
                    conflict[size_t(i)] = conflict[size_t(j)] = true;
            }
        for (int i = 0; i < m_variantCount; ++i) {
            m_grid->At(i).Mark->setText(conflict[size_t(i)] ? QStringLiteral("?") : QString());
            if (conflict[size_t(i)])
                enabled = false;
        }
    }
    // For every other kind, any change enables the check, even one that leaves no answer.
    SetCheckEnabled(enabled);
}

bool TaskAreaWidget::HandleDigitKey(QChar key) {
    // isDigit also accepts digits of other scripts, whose codes lie above '9'; those are refused.
    if (!m_running || !IsVariant(m_kind) || !key.isDigit() || key.unicode() > '9')
        return false;
    // Keys '1' to '9' pick slots 0 to 8, and '0' picks slot 9.
    const int slot = key == QLatin1Char('0') ? 9 : key.unicode() - '1';
    const VariantGrid::Slot& controls = m_grid->At(slot);
    switch (m_kind) {
    case TaskKind::tkSingleChoice:
        // A slot the task leaves unused is disabled, so its key is not handled and goes on to the
        // widget.
        if (!controls.Radio->isEnabled())
            return false;
        controls.Radio->setChecked(true);
        break;
    case TaskKind::tkMultipleChoice:
        if (!controls.Check->isEnabled())
            return false;
        controls.Check->toggle();
        break;
    default: {
        QComboBox* list = controls.List;
        if (!list->isEnabled() || list->count() == 0)
            return false;
        const int current = list->currentIndex();
        // The choice moves to the next entry and wraps back to the first. Example with 3 entries:
        // none gives 0, 0 gives 1, and 2 gives 0.
        list->setCurrentIndex(current < 0 || current + 1 >= list->count() ? 0 : current + 1);
        VariantClick();
        break;
    }
    }
    // Focus moves to the check button, so Enter then submits.
    if (m_checkButton->isEnabled())
        m_checkButton->setFocus();
    return true;
}

void TaskAreaWidget::PlacePoint(QPoint picturePoint) {
    const int width = m_shapePoint->width();
    const int height = m_shapePoint->height();
    // The marker is a child of the picture, so its place is in picture
    // pixels whatever the scrolling.
    m_shapePoint->move(picturePoint.x() - width / 2, picturePoint.y() - height / 2);
    m_shapePoint->show();
    m_pointPlaced = true;
    m_image->ShowPlaced(picturePoint);
    VariantClick();
}

bool TaskAreaWidget::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* widget = qobject_cast<QWidget*>(watched);
        // The application-wide filter also sees other windows, such as dialogs; only widgets of
        // this window are handled.
        if (!widget || widget->window() != window())
            break;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (widget == m_questionImage &&
            (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return ||
             key->key() == Qt::Key_Enter)) {
            ShowQuestionImage();
            return true;
        }
        // F10 acts only on a rich text area during a run. Anywhere else it goes on unhandled, and
        // it is not taken as a digit.
        if (key->key() == Qt::Key_F10 && m_running) {
            if (std::find(m_richAreas.begin(), m_richAreas.end(), widget) != m_richAreas.end()) {
                emit AreaOfFocusRequested();
                return true;
            }
            break;
        }
        // Digits count only in grid tasks (see HandleDigitKey), so typing into number and text
        // fields is unaffected.
        if (key->text().size() == 1 &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
            HandleDigitKey(key->text().front()))
            return true;
        break;
    }
    case QEvent::MouseButtonDblClick:
        // During a run, a double click on a rich area's viewport focuses that area and asks for it
        // to be shown.
        if (m_running) {
            for (RichTextArea* area : m_richAreas)
                if (watched == area->viewport()) {
                    area->setFocus(Qt::MouseFocusReason);
                    emit AreaOfFocusRequested();
                    return true;
                }
        }
        break;
    case QEvent::MouseButtonPress:
        // Every press on the answer picture is eaten, but only a left click on an enabled picture
        // in a point task places the point.
        if (watched == m_image) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && m_image->isEnabled() &&
                m_kind == TaskKind::tkPointOnImage)
                PlacePoint(mouse->position().toPoint());
            return true;
        }
        break;
    case QEvent::Resize:
        // These panels have no layout, so their contents are placed again on every resize.
        if (watched == m_panelInputNum) {
            CenterInParent(m_gridNum);
        } else if (watched == m_panelInputText) {
            const int height = m_editInputText->sizeHint().height();
            m_editInputText->setGeometry(4, (m_panelInputText->height() - height) / 2,
                                         m_panelInputText->width() - 8, height);
        }
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

// Only the area itself counts as focused, not its viewport.
RichTextArea* TaskAreaWidget::AreaOfFocus() const {
    QWidget* focused = QApplication::focusWidget();
    for (RichTextArea* area : m_richAreas)
        if (area == focused)
            return area;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Reading the answer

EnteredAnswer TaskAreaWidget::ReadAnswer(const TTask& task) {
    // Rows are read only up to the variant count clamped to the grid. For a single choice, the
    // last checked row wins; with none checked, SelectedSlot keeps the default of
    // SingleChoiceAnswer.
    const int count = std::clamp(task.VariantCount(), 0, VariantGrid::kRows);
    switch (task.Kind) {
    case TaskKind::tkSingleChoice: {
        SingleChoiceAnswer answer;
        for (int s = 0; s < count; ++s)
            if (m_grid->At(s).Radio->isChecked())
                answer.SelectedSlot = s;
        return answer;
    }
    case TaskKind::tkMultipleChoice: {
        MultipleChoiceAnswer answer;
        for (int s = 0; s < count; ++s)
            answer.Ticked.push_back(m_grid->At(s).Check->isChecked());
        return answer;
    }
    case TaskKind::tkOrdering:
    case TaskKind::tkMatching:
    case TaskKind::tkTrueFalse: {
        ChosenEntriesAnswer answer;
        for (int s = 0; s < count; ++s) {
            const int entry = m_grid->At(s).List->currentIndex();
            // The index is 0-based. For true/false, 0 is the blank item, 1 is yes and 2 is no.
            answer.Chosen.push_back(entry < 0 ? ChosenEntriesAnswer::kNoEntry : entry);
        }
        return answer;
    }
    case TaskKind::tkNumberInput: {
        NumberFieldsAnswer answer;
        const int fields = std::clamp<int>(task.NumberCount == 0 ? 1 : task.NumberCount, 1,
                                           TTask::kNumberSlotCount);
        for (int i = 0; i < fields; ++i)
            answer.Fields.push_back(m_editNum[size_t(i)]->text().toStdString());
        return answer;
    }
    case TaskKind::tkTextInput: return TypedTextAnswer{m_editInputText->text().toStdString()};
    case TaskKind::tkPointOnImage: {
        PointAnswer answer;
        // The point is read back as the centre of the placed point, which PlacePoint set; with no
        // point placed, Placed stays empty.
        if (m_pointPlaced)
            answer.Placed = PointAnswer::Point{m_shapePoint->x() + m_shapePoint->width() / 2,
                                               m_shapePoint->y() + m_shapePoint->height() / 2};
        return answer;
    }
    case TaskKind::tkComposeWord: return ComposedWordAnswer{m_wordPanel->Word().toStdString()};
    // A task of no known kind gives an empty answer.
    default: return std::monostate{};
    }
}

// ---------------------------------------------------------------------------
// The right answer

void TaskAreaWidget::ShowRightAnswer(const RightAnswerView& view) {
    const auto paint = [](QWidget* widget, QPalette::ColorRole role, ColorValue color) {
        QPalette palette = widget->palette();
        palette.setColor(role, ColorOf(color));
        widget->setPalette(palette);
    };
    for (size_t s = 0; s < view.Slots.size(); ++s) {
        const SlotHighlight& highlight = view.Slots[s];
        // In number tasks, highlights go to the mark labels by index, and any beyond the fields
        // are dropped. A mark paints its Window colour only with auto-fill turned on.
        if (m_kind == TaskKind::tkNumberInput) {
            if (s >= TTask::kNumberSlotCount)
                break;
            QLabel* mark = m_label2Num[s];
            mark->setText(FromUtf8(highlight.Mark));
            if (highlight.MarkColor) {
                mark->setAutoFillBackground(true);
                paint(mark, QPalette::Window, *highlight.MarkColor);
            }
            continue;
        }
        // Highlights beyond the grid's rows are dropped.
        if (s >= size_t(VariantGrid::kRows))
            break;
        const VariantGrid::Slot& slot = m_grid->At(int(s));
        slot.Mark->setText(FromUtf8(highlight.Mark));
        if (highlight.VariantColor)
            paint(slot.Text, QPalette::Base, *highlight.VariantColor);
        if (highlight.ListColor) {
            // The styles paint a list's face with gradients of their own that
            // hide a palette colour; a style sheet colours it for certain.
            slot.List->setStyleSheet(QStringLiteral("QComboBox { background-color: %1; }")
                                         .arg(ColorOf(*highlight.ListColor).name()));
        }
        if (highlight.MatchColor)
            paint(slot.Match, QPalette::Base, *highlight.MatchColor);
    }
    // The areas are drawn into the answer picture itself, so they stay until PrepareAnswerPicture
    // copies a fresh one. QRect from two points includes both corners, so Right and Bottom are
    // inclusive.
    if (view.DrawAreas && m_kind == TaskKind::tkPointOnImage && !m_answerImage.isNull()) {
        QPainter painter(&m_answerImage);
        painter.setPen(QPen(Qt::red, 1, Qt::DotLine));
        painter.setBrush(QBrush(Qt::green, Qt::DiagCrossPattern));
        for (const TArea& area : m_areas)
            painter.drawRect(QRect(QPoint(area.Left, area.Top), QPoint(area.Right, area.Bottom)));
        painter.end();
        m_image->setPixmap(QPixmap::fromImage(m_answerImage));
    }
}

// Default palettes replace the colours of the right answer, and a list's style sheet is removed
// only when one was set.
void TaskAreaWidget::ClearSlotColors() {
    for (int i = 0; i < VariantGrid::kRows; ++i) {
        const VariantGrid::Slot& slot = m_grid->At(i);
        slot.Text->setPalette(QPalette());
        slot.Match->setPalette(QPalette());
        if (!slot.List->styleSheet().isEmpty())
            slot.List->setStyleSheet(QString());
    }
}

void TaskAreaWidget::ClearRightAnswer() {
    ClearSlotColors();
    // The question picture is dropped, disabled and hidden, and the placed point is hidden.
    m_questionImage->Clear();
    m_questionImage->setEnabled(false);
    m_questionImage->hide();
    m_shapePoint->hide();
}

// ---------------------------------------------------------------------------
// Pictures and media

void TaskAreaWidget::ShowQuestionImage() {
    // With no picture, a click or key does nothing.
    if (!m_questionImage->HasPicture())
        return;
    m_imageForm->ShowPicture(m_questionImage->Picture(), window());
}

void TaskAreaWidget::CloseTaskFiles() {
    m_imageForm->hide();
    emit TaskMediaChanged(QString());
    // The station's own picture stays until the first task takes its place.
    if (!m_taskShown)
        return;
    m_questionImage->Clear();
    m_questionImage->setEnabled(false);
    m_questionImage->hide();
}

// ---------------------------------------------------------------------------
// Buttons, progress and the task list

void TaskAreaWidget::SetRunActions(bool iDoNotKnow, bool skipping) {
    // An action that is not allowed is hidden as well as disabled.
    m_doNotKnowButton->setEnabled(iDoNotKnow);
    m_doNotKnowButton->setVisible(iDoNotKnow);
    m_skipButton->setEnabled(skipping);
    m_skipButton->setVisible(skipping);
}

void TaskAreaWidget::SetProgress(int maximum, int position) {
    // The maximum is at least 1, so the bar never has an empty range, and the position is clamped
    // into it. Example: (0, 0) gives 0 of 1; (10, 12) gives 10 of 10.
    m_progress->setRange(0, std::max(maximum, 1));
    m_progress->setValue(std::clamp(position, 0, std::max(maximum, 1)));
}

void TaskAreaWidget::SetTaskList(const std::vector<std::string>& items) {
    // The blocker stops clearing and filling from sending currentIndexChanged.
    const QSignalBlocker blocker(m_taskList);
    m_taskList->clear();
    const QIcon icon = TaskListIcon(TaskListImage::NotShown);
    for (const std::string& item : items)
        m_taskList->addItem(icon, FromUtf8(item));
    // With no item chosen, the list shows nothing until the pupil picks a task.
    m_taskList->setCurrentIndex(-1);
}

void TaskAreaWidget::SetTaskListImage(int position, TaskListImage image) {
    // A position outside the list is ignored.
    if (position >= 0 && position < m_taskList->count())
        m_taskList->setItemIcon(position, TaskListIcon(image));
}

void TaskAreaWidget::ClearTaskListSelection() {
    const QSignalBlocker blocker(m_taskList);
    m_taskList->setCurrentIndex(-1);
}

// ---------------------------------------------------------------------------
// Settings of the area

void TaskAreaWidget::SetDecimalSeparator(QChar separator) {
    // Both settings are forwarded to the number filter, which uses them for every number field.
    m_numberFilter->SetDecimalSeparator(separator);
}

void TaskAreaWidget::SetBeep(std::function<void()> beep) {
    m_numberFilter->SetBeep(std::move(beep));
}

void TaskAreaWidget::SetUseWindowSettings(bool on) {
    // The grid is realigned at once after its list margins change.
    m_grid->SetListMargins(on);
    m_grid->Realign();
}

void TaskAreaWidget::SetZoom(int percent) {
    // Every rich area shares one zoom, so the question area's zoom stands for all of them.
    if (percent == m_questionText->Zoom())
        return;
    UpdatesSuspended suspended(this);
    for (RichTextArea* area : m_richAreas)
        area->SetZoom(percent);
}

int TaskAreaWidget::Zoom() const {
    return m_questionText->Zoom();
}

RandomSource& TaskAreaWidget::Random() {
    // A source set from outside wins. Otherwise the area's own clock source is built and reseeded
    // once, on first use.
    if (m_random)
        return *m_random;
    if (!m_ownRandom) {
        m_ownRandom = std::make_unique<ClockRandomSource>();
        m_ownRandom->Reseed();
    }
    return *m_ownRandom;
}

void TaskAreaWidget::SetVariantAccessibleTexts(int slot, const QString& plain) {
    // Named by the slot, as the pupil sees its number, and the variant's
    // text: a screen reader says the row whatever the control holds.
    const VariantGrid::Slot& controls = m_grid->At(slot);
    const long long number = slot + 1;
    // Example: slot 2 with text "Paris" gives "Вариант 3: Paris" after translation; with no text,
    // it gives just "Вариант 3".
    const QString name = plain.isEmpty()
                             ? TrFormat("Вариант %d", {number})
                             : TrFormat("Вариант %d: %s", {number, plain.toStdString()});
    for (QWidget* widget :
         {static_cast<QWidget*>(controls.Radio), static_cast<QWidget*>(controls.Check),
          static_cast<QWidget*>(controls.List)})
        widget->setAccessibleName(name);
    // The text area gets its own name by number, and its description holds the variant's plain
    // text.
    controls.Text->setAccessibleName(TrFormat("Текст варианта %d", {(long long)(slot + 1)}));
    controls.Text->setAccessibleDescription(plain);
}

} // namespace tevrix
