// The window's size, place and loop range, kept in its settings file.
#include "WindowPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace oktu {

namespace {
constexpr char kPlaceKey[] = "window/geometry";
constexpr char kLoopRangeKey[] = "seams/loopRangeMs";
// Room left around a window whose frame is not yet known: its sides, and a title bar.
constexpr int kFrameAllowance = 16;
constexpr int kTitleBarAllowance = 40;
} // namespace

bool WindowPlace::Restore(QWidget& window) const {
    if (!file_.isEmpty()) {
        const QSettings settings(file_, QSettings::IniFormat);
        const QByteArray geometry = settings.value(kPlaceKey).toByteArray();
        if (!geometry.isEmpty() && window.restoreGeometry(geometry)) {
            return true;
        }
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The frame is not known before the window shows: room is left for a title bar.
        const QRect room = screen->availableGeometry();
        window.resize(window.size()
                          .boundedTo(QSize(room.width() - kFrameAllowance,
                                           room.height() - kTitleBarAllowance))
                          .expandedTo(window.minimumSize()));
    }
    return false;
}

void WindowPlace::Save(const QWidget& window) const {
    if (!file_.isEmpty()) {
        QSettings(file_, QSettings::IniFormat).setValue(kPlaceKey, window.saveGeometry());
    }
}

std::optional<int> WindowPlace::LoopRangeMs() const {
    if (file_.isEmpty()) {
        return std::nullopt;
    }
    const QVariant ms = QSettings(file_, QSettings::IniFormat).value(kLoopRangeKey);
    bool ok = false;
    const int value = ms.toInt(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

void WindowPlace::SetLoopRangeMs(int ms) const {
    if (!file_.isEmpty()) {
        QSettings(file_, QSettings::IniFormat).setValue(kLoopRangeKey, ms);
    }
}

} // namespace oktu
