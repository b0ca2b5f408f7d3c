// Program entry: the application object and the one main window.
#include "Language.h"
#include "MainWindow.h"
#include "Prompter.h"
#include "StartFiles.h"
#include "TemporaryFolder.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QStandardPaths>

#include <optional>
#include <stdexcept>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The language comes from the locale variables alone: the number format set below is not
    // the user's language.
    oktu::InstallTranslations(app);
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
        return app.exec();
    } catch (const std::exception& e) {
        // No window to show it: the error box on its own.
        oktu::QtPrompter(nullptr).Error(oktu::ErrorBoxText(QString::fromStdString(e.what())));
    }
    // The window could not be made or failed on its way: a failure, whatever the box said.
    return 1;
}
