// The command line of oktu-cli drive: its options and the checks of their values.
#pragma once

#include "Course.h"
#include "ModuleRules.h"

#include <QString>

#include <optional>

class QCommandLineParser;

namespace oktu::cli {

struct DriveOptions {
    drive::RunPlan plan;      // times in samples
    drive::SwitchRule rule;   // loop-end unless given
    double crossfadeMs = 0.0; // the crossfade as given
};

// The longest crossfade --switch takes, in milliseconds.
inline constexpr double kLongestCrossfadeMs = 1000.0;

void AddDriveOptions(QCommandLineParser& parser);

// Reads drive's options into options; the usage error when they are wrong.
std::optional<QString> CheckDrive(const QCommandLineParser& parser, DriveOptions& options,
                                  QString& output);

} // namespace oktu::cli
