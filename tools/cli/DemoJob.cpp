// The demo command: the demo engine sound, its label file and its set of one file per track,
// all written or none.
#include "DemoJob.h"

#include "AtomicSave.h"
#include "CliTexts.h"
#include "DemoSound.h"
#include "Jobs.h"
#include "Output.h"
#include "PathNames.h"

#include <sys/stat.h>

#include <span>
#include <string>
#include <vector>

namespace oktu::cli {

namespace {

// Whether the path may be written: a new name, or with force a regular file. Tells why not.
bool Writable(const QString& path, bool force) {
    if (!PathTaken(path)) {
        return true;
    }
    if (!force) {
        Err(Name(path) + TranslatedPattern(text::kOutputExists));
        return false;
    }
    if (!IsReplaceable(path)) {
        Err(TranslatedPattern(oktu::text::kCannotWrite) + ": " + Name(path));
        return false;
    }
    return true;
}

bool IsFolderOrNothing(const QString& path) {
    struct stat info {};
    return ::stat(PathBytes(path).constData(), &info) != 0 ? !PathTaken(path)
                                                           : S_ISDIR(info.st_mode);
}

} // namespace

int RunDemo(const Options& o) {
    const sound::DemoSound demo = sound::MakeDemoSound();
    // The set first, its set file last, so that a set file never names a file not yet there;
    // then the label file, then the sound.
    std::vector<FileToSave> files;
    std::vector<NamedFile> named;
    if (!o.setFolder.isEmpty()) {
        if (!IsFolderOrNothing(o.setFolder)) {
            Err(TranslatedPattern(oktu::text::kCannotWrite) + ": " + Name(o.setFolder));
            return kExitFailed;
        }
        const auto pieces = sound::DemoPieces(demo);
        const QString folder = o.setFolder.endsWith('/') ? o.setFolder : o.setFolder + '/';
        for (const sound::DemoPiece& p : pieces) {
            files.push_back({folder + QString::fromStdString(p.fileName),
                             SaveBytes(sound::ModuleWave(
                                 std::span(demo.samples).subspan(p.begin, p.end - p.begin))),
                             true});
        }
        files.push_back({folder + text::kSetFileName,
                         QByteArray::fromStdString(sound::DemoSetFile(pieces)), true});
    }
    for (const FileToSave& f : files) {
        named.push_back({Name(f.path), f.path});
    }
    if (!o.labelsOutput.isEmpty()) {
        files.push_back({o.labelsOutput, QByteArray::fromStdString(sound::DemoLabelFile(demo))});
        named.push_back({"--labels " + Name(o.labelsOutput), o.labelsOutput});
    }
    files.push_back({o.output, SaveBytes(sound::ImportableWave(demo.samples))});
    named.push_back({"OUT.wav " + Name(o.output), o.output});

    if (const auto same = RefuseSameFiles(named, {})) {
        return *same;
    }
    for (const FileToSave& f : files) {
        if (!Writable(f.path, o.force)) {
            return kExitFailed;
        }
    }
    if (const BatchOutcome saved = SaveFilesTogether(files); saved.status != SaveStatus::Saved) {
        TellSave(saved.status, saved.path);
        return kExitFailed;
    }
    Out(TranslatedPattern(text::kWaveSaved) + Name(o.output));
    if (!o.labelsOutput.isEmpty()) {
        Out(TranslatedPattern(text::kWaveSaved) + Name(o.labelsOutput));
    }
    if (!o.setFolder.isEmpty()) {
        Out(TranslatedPattern(text::kWaveSaved) + Name(files[sound::DemoPieces(demo).size()].path) +
            TranslatedPattern(text::kSetSaved));
    }
    return kExitDone;
}

} // namespace oktu::cli
