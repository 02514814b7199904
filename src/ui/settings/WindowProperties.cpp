// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/WindowProperties.h"

#include "config/ProfileInteger.h"
#include "text/Strings.h"
#include "ui/UiText.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QWidget>

#include <algorithm>
#include <array>

namespace tevrix {
namespace {

// The placement rules of a window, by the names of their values.
constexpr std::array<const char*, 8> kPositions = {
    "poDesigned",     "poDefault",       "poDefaultPosOnly", "poDefaultSizeOnly",
    "poScreenCenter", "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"};

// Accepts only numbers above zero, so "0", "-5" and any text the profile parser rejects all give
// nothing, and no width or height is ever set to zero or less.
std::optional<int> PositiveNumber(std::string_view text) {
    const std::optional<int32_t> number = ParseProfileInteger(text);
    return number && *number > 0 ? number : std::nullopt;
}

// Both sides are upper-cased before comparing, so "WSMAXIMIZED" and "wsMaximized" name the same
// value.
bool SameName(std::string_view a, std::string_view b) {
    return UpperCase(a) == UpperCase(b);
}

// A widget of the window, by its object name: its width and height.
class ChildProperties : public PropertyOwner {
public:
    // Holds the widget by reference and does not own it; the widget must outlive this object,
    // which WindowProperties keeps in its cache of children.
    explicit ChildProperties(QWidget& widget) : m_widget(widget) {}

    std::string ComponentName() const override { return FromQt(m_widget.objectName()); }

    // Width is the widget's own; Height goes through the splitter when the widget is a pane of a
    // vertical one.
    std::optional<std::string> GetProperty(std::string_view name) const override {
        if (name == "Width")
            return std::to_string(m_widget.width());
        if (name == "Height")
            return std::to_string(Height());
        return std::nullopt;
    }

    // An unknown name or a number that is not positive returns false before anything changes.
    // Width always resizes the widget; Height first tries to move the splitter and resizes the
    // widget only when it is not a pane.
    bool SetProperty(std::string_view name, std::string_view text) override {
        const std::optional<int> value = PositiveNumber(text);
        if (!value || (name != "Width" && name != "Height"))
            return false;
        if (name == "Width")
            m_widget.resize(*value, m_widget.height());
        else if (!SetPaneHeight(*value))
            m_widget.resize(m_widget.width(), *value);
        return true;
    }

    PropertyOwner* FindChild(std::string_view) override { return nullptr; }

private:
    // Only a vertical splitter counts, because only there does each pane have a height of its own.
    QSplitter* Splitter() const {
        auto* splitter = qobject_cast<QSplitter*>(m_widget.parentWidget());
        return splitter && splitter->orientation() == Qt::Vertical ? splitter : nullptr;
    }

    // QList::value falls back to the widget's height when indexOf gives an index outside the
    // sizes, such as -1.
    int Height() const {
        if (QSplitter* splitter = Splitter())
            return splitter->sizes().value(splitter->indexOf(&m_widget), m_widget.height());
        return m_widget.height();
    }

    // The pane takes the height from its neighbour below (above for the
    // last pane); the splitter keeps its size.
    bool SetPaneHeight(int height) {
        QSplitter* splitter = Splitter();
        if (!splitter || splitter->count() < 2)
            return false;
        // Example: sizes {160, 400} and pane 0 set to 200 gives neighbour 1 and total 560, so the
        // sizes become {200, 360}. A height above the total leaves the neighbour at 1 pixel rather
        // than zero or less.
        QList<int> sizes = splitter->sizes();
        const int index = splitter->indexOf(&m_widget);
        const int neighbour = index + 1 < sizes.size() ? index + 1 : index - 1;
        const int total = sizes[index] + sizes[neighbour];
        sizes[neighbour] = std::max(total - height, 1);
        sizes[index] = height;
        splitter->setSizes(sizes);
        return true;
    }

    QWidget& m_widget;
};

} // namespace

// Children are created only when FindChild first asks for them.
WindowProperties::WindowProperties(QWidget& window) : m_window(window) {}

WindowProperties::~WindowProperties() = default;

std::string WindowProperties::ComponentName() const {
    return FromQt(m_window.objectName());
}

// While the window is maximised or full screen, geometry() is the screen's area, so the placement
// it returns to is read instead when Qt reports a valid one.
QRect WindowProperties::NormalGeometry() const {
    const QRect normal = m_window.normalGeometry();
    if ((m_window.isMaximized() || m_window.isFullScreen()) && normal.isValid())
        return normal;
    return m_window.geometry();
}

void WindowProperties::SetNormalGeometry(const QRect& geometry) {
    m_window.setGeometry(geometry);
}

// Every coordinate comes from NormalGeometry, so a maximised window reports its restored
// placement. Position is only the stored name and is not read back from the window. Maximised is
// tested before minimised.
std::optional<std::string> WindowProperties::GetProperty(std::string_view name) const {
    const QRect normal = NormalGeometry();
    if (name == "Left")
        return std::to_string(normal.x());
    if (name == "Top")
        return std::to_string(normal.y());
    if (name == "Width")
        return std::to_string(normal.width());
    if (name == "Height")
        return std::to_string(normal.height());
    if (name == "Position")
        return m_position;
    if (name == "WindowState")
        return m_window.isMaximized()   ? "wsMaximized"
               : m_window.isMinimized() ? "wsMinimized"
                                        : "wsNormal";
    return std::nullopt;
}

// Position stores the entry of kPositions in its own spelling, so "POSCREENCENTER" is kept as
// "poScreenCenter"; it does not move the window. The other names change the window at once.
bool WindowProperties::SetProperty(std::string_view name, std::string_view text) {
    if (name == "Position") {
        const auto* found =
            std::find_if(kPositions.begin(), kPositions.end(),
                         [text](const char* value) { return SameName(text, value); });
        if (found == kPositions.end())
            return false;
        m_position = *found;
        return true;
    }
    if (name == "WindowState") {
        // Flags other than maximised and minimised, such as full screen, are kept. "wsMinimized"
        // only clears both flags, so the window comes back normal.
        const Qt::WindowStates plain =
            m_window.windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized);
        if (SameName(text, "wsMaximized"))
            m_window.setWindowState(plain | Qt::WindowMaximized);
        else if (SameName(text, "wsNormal") || SameName(text, "wsMinimized"))
            m_window.setWindowState(plain);
        else
            return false;
        return true;
    }
    // Left and Top take any integer, including negative ones. Width and Height must be above zero.
    // moveLeft keeps the size, while setWidth keeps the left edge: with geometry (10, 10,
    // 300x200), "Width" 500 gives (10, 10, 500x200).
    QRect geometry = NormalGeometry();
    const std::optional<int32_t> number = ParseProfileInteger(text);
    if (number && name == "Left")
        geometry.moveLeft(*number);
    else if (number && name == "Top")
        geometry.moveTop(*number);
    else if (number && *number > 0 && name == "Width")
        geometry.setWidth(*number);
    else if (number && *number > 0 && name == "Height")
        geometry.setHeight(*number);
    else
        return false;
    SetNormalGeometry(geometry);
    return true;
}

// Hits come from the cache, which std::less<> lets search by string_view without building a
// string. An empty name or a name no widget has returns null and caches nothing, so a later call
// searches again.
PropertyOwner* WindowProperties::FindChild(std::string_view name) {
    if (name.empty())
        return nullptr;
    const auto known = m_children.find(name);
    if (known != m_children.end())
        return known->second.get();
    // findChild searches the whole tree under the window and returns the first widget with that
    // object name.
    auto* widget = m_window.findChild<QWidget*>(ToQt(std::string(name)));
    if (widget == nullptr)
        return nullptr;
    auto& child = m_children[std::string(name)];
    child = std::make_unique<ChildProperties>(*widget);
    return child.get();
}

// Each screen is scored by the area it shares with the window. long long keeps a product such as
// 8000 by 8000 from overflowing int.
QRect WindowProperties::OnScreen(const QRect& window, const std::vector<QRect>& screens) {
    if (screens.empty())
        return window;
    const auto area = [&window](const QRect& screen) {
        const QRect common = window.intersected(screen);
        return common.isEmpty() ? 0LL : static_cast<long long>(common.width()) * common.height();
    };
    // max_element keeps the first of equal scores, so when the window touches no screen, every
    // score is 0 and the first screen wins, which KeepOnScreen puts first as the primary.
    const auto target =
        std::max_element(screens.begin(), screens.end(),
                         [&area](const QRect& a, const QRect& b) { return area(a) < area(b); });
    // Bounding the size to the screen keeps the clamp ranges below valid, because their upper
    // limit never falls under their lower one.
    QRect placed(window.topLeft(), window.size().boundedTo(target->size()));
    if (area(*target) == 0) {
        // Off every screen: in the middle of the first.
        placed.moveCenter(target->center());
        return placed;
    }
    // Moved as little as it takes to lie whole on the screen it covers most.
    placed.moveLeft(
        std::clamp(placed.left(), target->left(), target->right() - placed.width() + 1));
    placed.moveTop(std::clamp(placed.top(), target->top(), target->bottom() - placed.height() + 1));
    return placed;
}

void WindowProperties::KeepOnScreen() {
    // The primary screen goes first, so a window off every screen lands on it.
    std::vector<QRect> screens;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        screens.push_back(primary->availableGeometry());
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            screens.push_back(screen->availableGeometry());
    const QRect normal = NormalGeometry();
    const QRect placed = OnScreen(normal, screens);
    // The geometry is set only when the placement changed.
    if (placed != normal)
        SetNormalGeometry(placed);
}

} // namespace tevrix
