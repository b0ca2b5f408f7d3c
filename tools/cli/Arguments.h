// The command line of oktu-cli: its commands, options and the checks of their use.
#pragma once

#include "DriveArguments.h"

#include <QString>
#include <QStringList>

namespace oktu::cli {

enum class Job {
    Build,
    Info,
    Ports,
    Program,
    Read,
    Verify,
    Doctor,
    Convert,
    Assemble,
    Seams,
    Demo,
    Drive
};

struct Options {
    Job job = Job::Ports;
    bool quiet = false;
    QString file; // info, program, verify: the image; read: the file to write; convert: IN;
                  // assemble: the set file
    // build
    QString sound;    // and seams
    bool raw = false; // the sound file's bytes as they are, never converted
    QString image;
    QString output;     // build: the image to write; convert: the WAV file to write
    QStringList tracks; // 21 texts of Edit1 to Edit21
    QString labels;     // or the label file that holds them
    QStringList params; // 3 texts of Edit22 to Edit24
    // From an image without --tracks or --labels: its track table stands as it is, and so do its
    // parameters when --params is not given.
    bool keepTracks = false;
    bool keepParams = false;
    bool noChecks = false;
    QString set; // or the set file whose sounds are assembled (which also gives the tracks)
    // build --set, assemble
    double peak = -1.0; // dBFS
    bool noTrim = false;
    QString labelsOutput;     // assemble, demo: the label file to write, if any
    bool smoothLoops = false; // build with the loop seam finder's ends
    // seams, build --smooth-loops: how far each running track's end may move, in milliseconds
    double loopRangeMs = 20.0;
    // info, doctor, seams
    bool json = false;
    bool printLabels = false;
    // convert, demo
    bool force = false; // replace an existing output
    // ports: print additions and removals until Ctrl-C
    bool watch = false;
    // demo: the folder of the set to write as well, empty for none
    QString setFolder;
    // program, read, verify; doctor: the port to check, empty for every port
    QString port;
    int baudIndex = 0;
    DriveOptions drive; // drive: the run; its IMAGE.bin is file, its RUN.wav output
};

struct Arguments {
    enum class Kind { Run, Help, Version, Usage };
    Kind kind = Kind::Usage;
    Options options; // Run
    QString text;    // Help: the help; Usage: what is wrong
};

// arguments: the whole command line, program name first.
Arguments ParseArguments(const QStringList& arguments);

} // namespace oktu::cli
