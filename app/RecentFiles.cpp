// The recent files: the list kept in the settings file, and its menu under the top bar's button.
#include "RecentFiles.h"

#include "Language.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QSettings>
#include <QToolButton>

namespace oktu {

namespace {
constexpr char kRecentKey[] = "recent/files";
constexpr int kFolderWidth = 360; // pixels of a long folder shown, its middle left out
} // namespace

RecentFiles::RecentFiles(QString settingsFile) : settingsFile_(std::move(settingsFile)) {
    if (!settingsFile_.isEmpty()) {
        const QStringList kept =
            QSettings(settingsFile_, QSettings::IniFormat).value(kRecentKey).toStringList();
        for (const QString& path : kept) {
            // A hand-edited file: no empty entry, none twice, no more than the list holds.
            if (!path.isEmpty() && !paths_.contains(path) && paths_.size() < kCount) {
                paths_ << path;
            }
        }
    }
}

void RecentFiles::Add(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    paths_.removeAll(absolute);
    paths_.prepend(absolute);
    while (paths_.size() > kCount) {
        paths_.removeLast();
    }
    Store();
}

void RecentFiles::Remove(const QString& path) {
    if (paths_.removeAll(path) > 0) {
        Store();
    }
}

void RecentFiles::Clear() {
    paths_.clear();
    Store();
}

void RecentFiles::Store() const {
    if (!settingsFile_.isEmpty()) {
        QSettings(settingsFile_, QSettings::IniFormat).setValue(kRecentKey, paths_);
    }
}

RecentMenu::RecentMenu(RecentFiles& files, QWidget* topBar,
                       std::function<void(const QString&)> open)
    : QObject(topBar), files_(files), open_(std::move(open)), button_(new QToolButton(topBar)) {
    button_->setObjectName("RecentButton");
    button_->setIcon(QIcon::fromTheme("document-open-recent", QIcon(":/icons/recent.svg")));
    button_->setIconSize(QSize(20, 20));
    button_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button_->setToolTip(Shown(text::kRecentHint));
    // As the file commands beside it: the keys reach it, Tab does not.
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setGeometry(kLeft, 0, kWidth, topBar->height());
    connect(button_, &QToolButton::clicked, this, &RecentMenu::Show);
}

void RecentMenu::Fill() {
    menu_->clear();
    const QFontMetrics metrics(menu_->font());
    int number = 1;
    for (const QString& path : files_.Paths()) {
        const QFileInfo info(path);
        const QString folder = metrics.elidedText(QDir::toNativeSeparators(info.absolutePath()),
                                                  Qt::ElideMiddle, kFolderWidth);
        // A "&" of a name is no key of the menu's.
        QString name = info.fileName();
        name.replace('&', "&&");
        QAction* entry = menu_->addAction(
            Shown(text::kRecentEntry).arg(number++).arg(name, QString(folder).replace('&', "&&")));
        entry->setData(path);
        connect(entry, &QAction::triggered, this, [this, path] { open_(path); });
    }
    if (files_.Paths().isEmpty()) {
        menu_->addAction(Shown(text::kNoRecentFiles))->setEnabled(false);
        return;
    }
    menu_->addSeparator();
    connect(menu_->addAction(Shown(text::kClearRecentFiles)), &QAction::triggered, this,
            [this] { files_.Clear(); });
}

void RecentMenu::Show() {
    if (!button_->isEnabled()) {
        return; // a module task runs: the file commands wait, and so does their list
    }
    if (menu_ == nullptr) {
        menu_ = new QMenu(button_);
        menu_->setObjectName("RecentMenu");
    }
    Fill();
    menu_->popup(button_->mapToGlobal(QPoint(0, button_->height())));
}

} // namespace oktu
