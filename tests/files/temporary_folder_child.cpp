// A program that holds a temporary folder for the tests: it prints the folder's path and waits,
// or with "quit" ends at once by itself.
#include "TemporaryFolder.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const oktu::TemporaryFolder folder;
    if (!folder.isValid()) {
        return 1;
    }
    std::printf("%s\n", folder.path().toLocal8Bit().constData());
    std::fflush(stdout);
    if (argc > 1 && std::strcmp(argv[1], "quit") == 0) {
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    }
    return app.exec();
}
