// Program entry: the application object and the one main window.
#include "MainWindow.h"
#include "Prompter.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    try {
        oktu::WindowDeps deps;
        deps.placeFile = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         "/OKTU/oktu-window.ini";
        oktu::TForm1 form(deps);
        form.PlaceOnScreen();
        form.show();
        return app.exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(
            nullptr,
            oktu::ApplicationName(QFileInfo(QCoreApplication::applicationFilePath()).fileName()),
            oktu::ErrorBoxText(QString::fromStdString(e.what())));
    }
    // The window could not be made or failed on its way: a failure, whatever the box said.
    return 1;
}
