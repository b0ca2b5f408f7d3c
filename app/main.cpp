// Program entry: the application object and the one main window.
#include "Language.h"
#include "MainWindow.h"
#include "Prompter.h"
#include "StartFiles.h"
#include "TemporaryFolder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QStandardPaths>

#include <cstdio>
#include <optional>
#include <stdexcept>

int main(int argc, char** argv) {
    // The usage and the version need no window, nor a display to show one.
    const oktu::StartWords asked = oktu::ReadStartWords(argc, argv);
    if (asked.help) {
        QCoreApplication words(argc, argv); // the translations, without a display
        oktu::InstallTranslations(words);
        std::printf("%s\n", qPrintable(oktu::Shown(oktu::text::kUsage)));
        return 0;
    }
    if (asked.version) {
        std::printf("oktu %s\n", OKTU_VERSION);
        return 0;
    }
    QApplication app(argc, argv);
    // The language comes from the locale variables alone: the number format set below is not
    // the user's language.
    oktu::InstallTranslations(app);
    // The toolkit has taken its own options (-platform, -style ...): the rest are the window's.
    const oktu::StartWords words = oktu::ReadStartWords(argc, argv);
    if (!words.unknown.isEmpty()) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(oktu::Shown(oktu::text::kUnknownOption).arg(words.unknown)));
        return 2;
    }
    // Numbers are read and written with "." whatever the desktop's regional settings: the
    // settings room's conversions never consult the locale, and Qt's own formatting follows this.
    QLocale::setDefault(QLocale::c());
    try {
        oktu::WindowDeps deps;
        deps.placeFile = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         "/OKTU/oktu-window.ini";
        oktu::TForm1 form(deps);
        form.PlaceOnScreen();
        form.show();
        // The demo's files live as long as the window that shows them, however it ends; no
        // folder without them.
        std::optional<oktu::TemporaryFolder> demoDir;
        if (oktu::DemoWanted(qgetenv(oktu::text::kDemoVariable))) {
            demoDir.emplace();
            form.Guarded([&] {
                if (!demoDir->isValid()) {
                    throw std::runtime_error(
                        oktu::text::kDemoNotWritten +
                        QDir::toNativeSeparators(QDir::tempPath()).toStdString());
                }
                form.OpenAtStart(oktu::WriteDemoFiles(demoDir->path()));
            });
        }
        // The files named, each opened as its command opens it, with that command's questions.
        if (!words.files.isEmpty()) {
            form.Guarded([&] { form.OpenFiles(words.files); });
        }
        return app.exec();
    } catch (const std::exception& e) {
        // No window to show it: the error box on its own.
        oktu::QtPrompter(nullptr).Error(oktu::ErrorBoxText(QString::fromStdString(e.what())));
    }
    // The window could not be made or failed on its way: a failure, whatever the box said.
    return 1;
}
