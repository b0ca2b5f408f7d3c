// The web link Label29: the user guide opened in the desktop's browser, and where none starts,
// a box that names the guide to open by hand.
#pragma once

#include "Translatable.h"

#include <QString>
#include <QUrl>

#include <functional>

namespace oktu {

class Prompter;

namespace text {
// The guide link when no browser starts: the guide's file (or address) follows.
inline constexpr char kNoBrowser[] = QT_TRANSLATE_NOOP(
    "oktu", "No web browser could be started for the user guide. Open this file in one:\n");
} // namespace text

// The user guide that the web link opens: beside the program in a build folder, or in the
// installed layout's data folder (<prefix>/share/oktu beside <prefix>/bin); the first that
// exists, else the one beside the program.
QString GuideFile(const QString& programDir);
// The address the build names, else the guide file beside the running program.
QString GuideUrl();

class GuideLink {
  public:
    // openUrl shows an address in the desktop's browser, false when none could be started;
    // empty: Qt's desktop services.
    GuideLink(Prompter& boxes, std::function<bool(const QUrl&)> openUrl)
        : boxes_(boxes), openUrl_(std::move(openUrl)) {}

    // The link's click: the guide in the browser; its outcome is told only when no browser
    // started.
    void Open() const;

  private:
    Prompter& boxes_;
    std::function<bool(const QUrl&)> openUrl_;
};

} // namespace oktu
