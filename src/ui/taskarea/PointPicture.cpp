// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/taskarea/PointPicture.h"

#include "text/Format.h"
#include "text/Translate.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>

#include <algorithm>
#include <utility>

namespace tevrix {
namespace {

constexpr int kMarkerSize = 15;

// Translates the pattern, then fills it through Format.
QString TrFormat(const char* pattern, const std::vector<FormatArg>& args) {
    return QString::fromStdString(Format(TranslateText(pattern), args));
}

// The marker's moves as actions of the bus, with the step of a key press.
struct MarkerMove {
    // Name is the action's identifier on the bus; Caption is the text passed to TranslateText for
    // its spoken name.
    const char* Name;
    const char* Caption;
    int Dx;
    int Dy;
};
// Each move uses kStep, the same step as an arrow key pressed without Shift.
constexpr MarkerMove kMoves[] = {
    {"move-left", N_("Метку влево"), -PointPicture::kStep, 0},
    {"move-right", N_("Метку вправо"), PointPicture::kStep, 0},
    {"move-up", N_("Метку вверх"), 0, -PointPicture::kStep},
    {"move-down", N_("Метку вниз"), 0, PointPicture::kStep},
};

class PointPictureAccessible : public QAccessibleWidget {
public:
    explicit PointPictureAccessible(PointPicture* picture)
        : QAccessibleWidget(picture, QAccessible::Graphic) {}

    // A disabled picture lists no actions. The press action comes first and places the point; the
    // four moves follow, then the widget's own actions.
    QStringList actionNames() const override {
        if (!widget()->isEnabled())
            return {};
        QStringList names{pressAction()};
        for (const MarkerMove& move : kMoves)
            names << QString::fromLatin1(move.Name);
        return names << QAccessibleWidget::actionNames();
    }
    QString localizedActionName(const QString& name) const override {
        if (name == pressAction())
            return QString::fromStdString(TranslateText("Поставить точку у метки"));
        for (const MarkerMove& move : kMoves)
            if (name == QLatin1String(move.Name))
                return QString::fromStdString(TranslateText(move.Caption));
        return QAccessibleWidget::localizedActionName(name);
    }
    // The description repeats the spoken name.
    QString localizedActionDescription(const QString& name) const override {
        return localizedActionName(name);
    }
    // Enabled is checked again, because a client may call an action it listed before the picture
    // was disabled.
    void doAction(const QString& name) override {
        if (!widget()->isEnabled())
            return;
        if (name == pressAction())
            return Picture()->PlaceAtMarker();
        for (const MarkerMove& move : kMoves)
            if (name == QLatin1String(move.Name))
                return Picture()->MoveMarker(move.Dx, move.Dy);
        QAccessibleWidget::doAction(name);
    }

private:
    PointPicture* Picture() const { return static_cast<PointPicture*>(widget()); }
};

// Qt asks the factory about every object; returning null for anything but a PointPicture leaves
// all other widgets to Qt's own interfaces.
QAccessibleInterface* CreateAccessible(const QString&, QObject* object) {
    if (auto* picture = qobject_cast<PointPicture*>(object))
        return new PointPictureAccessible(picture);
    return nullptr;
}

// Each line is drawn twice: 3 pixels wide in white, then 1 pixel wide in dark blue over it, so a
// light edge surrounds the dark line.
QPixmap MarkerPixmap() {
    // A cross of two lines, dark on a light outline, seen on any picture.
    QPixmap marker(kMarkerSize, kMarkerSize);
    marker.fill(Qt::transparent);
    QPainter painter(&marker);
    const int middle = kMarkerSize / 2;
    for (const auto& [colour, width] :
         {std::pair{QColor(Qt::white), 3}, std::pair{QColor(0, 0, 160), 1}}) {
        painter.setPen(QPen(colour, width));
        painter.drawLine(middle, 0, middle, kMarkerSize - 1);
        painter.drawLine(0, middle, kMarkerSize - 1, middle);
    }
    return marker;
}

} // namespace

PointPicture::PointPicture(QWidget* parent) : QLabel(parent) {
    // The static local, run through the comma operator, installs the factory once per process
    // however many pictures are built.
    static const bool installed = (QAccessible::installFactory(&CreateAccessible), true);
    Q_UNUSED(installed);
    setFocusPolicy(Qt::StrongFocus);
    m_markerShape = new QLabel(this);
    m_markerShape->setObjectName("PointMarker");
    m_markerShape->setAccessibleName(QString::fromStdString(TranslateText("Метка")));
    m_markerShape->setPixmap(MarkerPixmap());
    m_markerShape->resize(kMarkerSize, kMarkerSize);
    // Clicks pass through the marker to the picture below it.
    m_markerShape->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_markerShape->hide();
}

void PointPicture::Restart() {
    // Example: a 300 by 200 picture puts the marker at (150, 100). A 0 by 0 picture gives (0, 0).
    m_marker = QPoint(width() / 2, height() / 2);
    m_placed.reset();
    ShowMarker();
    DescribePosition();
}

void PointPicture::MoveMarker(int dx, int dy) {
    // A picture of zero size is skipped, because the clamp ranges below would end at -1, under
    // their start of 0.
    if (width() <= 0 || height() <= 0)
        return;
    // Example: marker at x 5 with dx -10 clamps to 0. On a 300-pixel-wide picture, x 295 with dx
    // 10 stops at 299.
    m_marker = QPoint(std::clamp(m_marker.x() + dx, 0, width() - 1),
                      std::clamp(m_marker.y() + dy, 0, height() - 1));
    ShowMarker();
    DescribePosition();
}

void PointPicture::PlaceAtMarker() {
    // Only asks; the point shows when the receiver calls ShowPlaced.
    if (isEnabled() && width() > 0 && height() > 0)
        emit PlaceRequested(m_marker);
}

void PointPicture::ShowPlaced(std::optional<QPoint> point) {
    // With no point, the marker stays where it was.
    m_placed = point;
    if (point)
        m_marker = *point;
    ShowMarker();
    DescribePosition();
}

void PointPicture::ShowMarker() {
    // The 15-pixel marker is moved back by 7 pixels each way, so its centre sits on m_marker.
    m_markerShape->move(m_marker - QPoint(kMarkerSize / 2, kMarkerSize / 2));
    // The marker shows only while the picture has keyboard focus, so mouse users see just the
    // placed point.
    m_markerShape->setVisible(hasFocus() && width() > 0);
    m_markerShape->raise();
    // The scroll area around the picture brings the marker into view.
    if (auto* area =
            qobject_cast<QScrollArea*>(parentWidget() ? parentWidget()->parentWidget() : nullptr))
        area->ensureVisible(m_marker.x(), m_marker.y(), kMarkerSize, kMarkerSize);
}

void PointPicture::DescribePosition() {
    // The marker is named first and then the placed point, if any, so each announcement gives
    // both.
    QString text = TrFormat("Метка: %d, %d.", {(long long)m_marker.x(), (long long)m_marker.y()});
    text += ' ';
    text += m_placed ? TrFormat("Точка поставлена: %d, %d.",
                                {(long long)m_placed->x(), (long long)m_placed->y()})
                     : TrFormat("Точка не поставлена.", {});
    // An unchanged text is not set again.
    if (accessibleDescription() != text)
        setAccessibleDescription(text); // tells the bus itself
}

void PointPicture::keyPressEvent(QKeyEvent* event) {
    // Shift gives single-pixel steps; otherwise each press moves kStep pixels.
    const int step = event->modifiers() & Qt::ShiftModifier ? 1 : kStep;
    switch (event->key()) {
    case Qt::Key_Left: MoveMarker(-step, 0); break;
    case Qt::Key_Right: MoveMarker(step, 0); break;
    case Qt::Key_Up: MoveMarker(0, -step); break;
    case Qt::Key_Down: MoveMarker(0, step); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: PlaceAtMarker(); break;
    // Any other key goes to QLabel and returns before the accept below.
    default: QLabel::keyPressEvent(event); return;
    }
    event->accept();
}

void PointPicture::focusInEvent(QFocusEvent* event) {
    // The marker's visibility follows focus, so it is shown when focus arrives and hidden when it
    // leaves.
    QLabel::focusInEvent(event);
    ShowMarker();
}

void PointPicture::focusOutEvent(QFocusEvent* event) {
    QLabel::focusOutEvent(event);
    ShowMarker();
}

} // namespace tevrix
