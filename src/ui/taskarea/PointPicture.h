// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

#include <optional>

namespace tevrix {

// The picture of a point task. The mouse places the point where it clicks;
// the keyboard moves a marker with the arrow keys (10 pixels a press, 1
// with Shift) and places the point at the marker with Enter or Space. A
// screen reader hears where the marker and the point are after each step,
// and through the accessibility bus moves the marker and places the point
// by the picture's actions.
class PointPicture : public QLabel {
    Q_OBJECT

public:
    static constexpr int kStep = 10;

    explicit PointPicture(QWidget* parent = nullptr);

    // A new picture (or none): the marker goes to its middle, no point is
    // placed.
    void Restart();
    QPoint Marker() const { return m_marker; }
    // Moves the marker by so many pixels, kept on the picture.
    void MoveMarker(int dx, int dy);
    // Asks for the point at the marker (PlaceRequested).
    void PlaceAtMarker();
    // The point as placed (by the mouse or the keys), or none; the marker
    // goes there too.
    void ShowPlaced(std::optional<QPoint> point);

signals:
    void PlaceRequested(QPoint point);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ShowMarker();
    void DescribePosition();

    QLabel* m_markerShape = nullptr;
    QPoint m_marker;
    std::optional<QPoint> m_placed;
};

} // namespace tevrix
