// Program entry: the buffers, the application object and the one main window.
#include "Prompter.h"
#include "Sound_file_utility.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

int main(int argc, char** argv) {
    oktu::AllocateImageBuffers();
    QApplication app(argc, argv);
    try {
        oktu::TForm1 form;
        form.show();
        app.exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(
            nullptr,
            oktu::ApplicationName(QFileInfo(QCoreApplication::applicationFilePath()).fileName()),
            oktu::ErrorBoxText(QString::fromStdString(e.what())));
    }
    return 0;
}
