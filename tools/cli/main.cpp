// oktu-cli: builds, inspects, programs, reads and verifies sound images from the command line.
#include "Arguments.h"
#include "CliTexts.h"
#include "DemoJob.h"
#include "Doctor.h"
#include "DriveJob.h"
#include "Jobs.h"
#include "Language.h"
#include "PathNames.h"
#include "SeamJobs.h"
#include "SoundJobs.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

using namespace oktu::cli;

namespace {

int Run(const QStringList& arguments) {
    const Arguments parsed = ParseArguments(arguments);
    switch (parsed.kind) {
    case Arguments::Kind::Help:
        std::fputs(qPrintable(parsed.text), stdout);
        return kExitDone;
    case Arguments::Kind::Version:
        std::printf("%s %s\n", text::kProgram, qPrintable(QCoreApplication::applicationVersion()));
        return kExitDone;
    case Arguments::Kind::Usage:
        return UsageError(oktu::PathString(parsed.text));
    case Arguments::Kind::Run:
        break;
    }
    const Options& options = parsed.options;
    switch (options.job) {
    case Job::Build:
        return RunBuild(options);
    case Job::Info:
        return RunInfo(options);
    case Job::Ports:
        return RunPorts(options);
    case Job::Convert:
        return RunConvert(options);
    case Job::Assemble:
        return RunAssemble(options);
    case Job::Seams:
        return RunSeams(options);
    case Job::Demo:
        return RunDemo(options);
    case Job::Drive:
        return RunDrive(options);
    case Job::Program:
    case Job::Read:
    case Job::Verify:
        return RunModuleJob(options);
    case Job::Doctor:
        return RunDoctor(options);
    }
    return kExitUsage;
}

} // namespace

int main(int argc, char* argv[]) {
    // Nothing escapes: whatever the input, the program ends with its message and a code.
    try {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(text::kProgram);
        QCoreApplication::setApplicationVersion(OKTU_VERSION);
        oktu::InstallTranslations(app);
        // The words as the system gives them: a path need not be UTF-8, and Qt's own list of
        // them would replace what is not.
        QStringList arguments;
        for (int i = 0; i < argc; ++i) {
            arguments << oktu::PathFromBytes(argv[i]);
        }
        return Run(arguments);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s%s\n", text::kProgram, text::kInternalError, e.what());
    } catch (...) {
        std::fprintf(stderr, "%s: %s\n", text::kProgram, text::kInternalError);
    }
    return kExitFailed;
}
