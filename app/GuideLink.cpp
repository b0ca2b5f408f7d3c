// The guide's place and the link that opens it.
#include "GuideLink.h"

#include "Language.h"

#include "Prompter.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace oktu {

QString GuideFile(const QString& programDir) {
    const QDir dir(programDir);
    const QString beside = dir.filePath("oktu-guide.html");
    const QString installed = QDir::cleanPath(dir.filePath("../share/oktu/oktu-guide.html"));
    return !QFileInfo(beside).isFile() && QFileInfo(installed).isFile() ? installed : beside;
}

QString GuideUrl() {
    const QString configured = QStringLiteral(OKTU_GUIDE_URL);
    if (!configured.isEmpty()) {
        return configured;
    }
    return QUrl::fromLocalFile(GuideFile(QCoreApplication::applicationDirPath())).toString();
}

void GuideLink::Open() const {
    const QUrl url(GuideUrl());
    const bool opened = openUrl_ ? openUrl_(url) : QDesktopServices::openUrl(url);
    if (!opened) {
        // Qt tells only stderr why; the user gets the place to open by hand.
        boxes_.Message(Shown(text::kNoBrowser) + (url.isLocalFile()
                                                      ? QDir::toNativeSeparators(url.toLocalFile())
                                                      : url.toString()));
    }
}

} // namespace oktu
