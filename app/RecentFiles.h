// The sounds, images and set files last taken, newest first, kept between starts in the
// window's own settings file, and the menu that offers them again.
#pragma once

#include "Translatable.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QMenu;
class QToolButton;
class QWidget;

namespace oktu {

namespace text {
inline constexpr char kRecentHint[] =
    QT_TRANSLATE_NOOP("oktu", "Open a recent sound, image or set file");
inline constexpr char kNoRecentFiles[] = QT_TRANSLATE_NOOP("oktu", "No recent files");
inline constexpr char kClearRecentFiles[] = QT_TRANSLATE_NOOP("oktu", "Clear the list");
// The entry's number (its key in the menu), the file's name, its folder.
inline constexpr char kRecentEntry[] = QT_TRANSLATE_NOOP("oktu", "&%1  %2   (%3)");
} // namespace text

class RecentFiles {
  public:
    static constexpr int kCount = 8;

    // settingsFile: where the list is kept between starts; empty: only while the window lives.
    explicit RecentFiles(QString settingsFile);

    // Absolute paths, the newest first.
    const QStringList& Paths() const { return paths_; }
    // The file goes to the front (once); the oldest beyond kCount goes.
    void Add(const QString& path);
    void Remove(const QString& path);
    void Clear();

  private:
    void Store() const;

    QString settingsFile_;
    QStringList paths_;
};

// The recent list's button at the right end of the top bar, beside the file commands, and its
// menu: one numbered entry for each file (the keyboard picks it by its number, or by the arrows
// and Enter), then "Clear the list".
class RecentMenu : public QObject {
  public:
    // The button's place in the top bar.
    static constexpr int kLeft = 785;
    static constexpr int kWidth = 40;

    // open: opens a file of the list as a file dropped onto the window would.
    RecentMenu(RecentFiles& files, QWidget* topBar, std::function<void(const QString&)> open);

    QToolButton* Button() const { return button_; }
    // Pops the menu up under the button; it acts once an entry is chosen.
    void Show();
    // The menu shown last; null before the first.
    QMenu* Menu() const { return menu_; }

  private:
    void Fill();

    RecentFiles& files_;
    std::function<void(const QString&)> open_;
    QToolButton* button_;
    QMenu* menu_ = nullptr;
};

} // namespace oktu
