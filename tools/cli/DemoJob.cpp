// The demo command: the demo engine sound, its label file and its set of one file per track,
// all written or none.
#include "DemoJob.h"

#include "CliTexts.h"
#include "DemoSound.h"
#include "ImageFiles.h"
#include "Jobs.h"
#include "Output.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <memory>
#include <string>
#include <vector>

namespace oktu::cli {

namespace {

struct Target {
    QString path;
    std::vector<std::uint8_t> bytes;
    bool existed = false;
};

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Whether the path may be written: a new name, or with force a regular file. Tells why not.
bool Writable(const QString& path, bool force, bool& existed) {
    const QFileInfo target(path);
    existed = target.exists() || target.isSymLink();
    if (!existed) {
        return true;
    }
    if (!force) {
        Err(Name(path) + text::kOutputExists);
        return false;
    }
    if (!target.isFile()) {
        Err(std::string(oktu::text::kCannotWrite) + ": " + Name(path));
        return false;
    }
    return true;
}

// Writes every target atomically; on a failure none of the new ones is left.
bool WriteAll(std::vector<Target>& targets) {
    std::vector<std::unique_ptr<QSaveFile>> files;
    for (const Target& t : targets) {
        auto file = std::make_unique<QSaveFile>(t.path);
        const auto size = static_cast<qint64>(t.bytes.size());
        if (!file->open(QIODevice::WriteOnly)) {
            Err(std::string(oktu::text::kCannotWrite) + ": " + Name(t.path));
            return false; // the files opened so far are cancelled as they are destroyed
        }
        if (file->write(reinterpret_cast<const char*>(t.bytes.data()), size) != size) {
            Err(oktu::text::kWriteFailed + Name(t.path));
            return false;
        }
        files.push_back(std::move(file));
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!files[i]->commit()) {
            Err(oktu::text::kWriteFailed + Name(targets[i].path));
            // The ones already in place that were not there before go again.
            for (std::size_t j = 0; j < i; ++j) {
                if (!targets[j].existed) {
                    QFile::remove(targets[j].path);
                }
            }
            return false;
        }
    }
    return true;
}

} // namespace

int RunDemo(const Options& o) {
    const sound::DemoSound demo = sound::MakeDemoSound();
    std::vector<Target> targets;
    targets.push_back({o.output, sound::ImportableWave(demo.samples)});
    if (!o.labelsOutput.isEmpty()) {
        targets.push_back({o.labelsOutput, Bytes(sound::DemoLabelFile(demo))});
    }
    bool madeFolder = false;
    if (!o.setFolder.isEmpty()) {
        const QFileInfo folder(o.setFolder);
        if (folder.exists() && !folder.isDir()) {
            Err(std::string(oktu::text::kCannotWrite) + ": " + Name(o.setFolder));
            return kExitFailed;
        }
        const auto pieces = sound::DemoPieces(demo);
        const QDir dir(o.setFolder);
        for (const sound::DemoPiece& p : pieces) {
            targets.push_back(
                {dir.filePath(QString::fromStdString(p.fileName)),
                 sound::ModuleWave(std::span(demo.samples).subspan(p.begin, p.end - p.begin))});
        }
        targets.push_back({dir.filePath(text::kSetFileName), Bytes(sound::DemoSetFile(pieces))});
    }
    for (Target& t : targets) {
        if (!Writable(t.path, o.force, t.existed)) {
            return kExitFailed;
        }
    }
    if (!o.setFolder.isEmpty() && !QFileInfo(o.setFolder).exists()) {
        if (!QDir().mkpath(o.setFolder)) {
            Err(std::string(oktu::text::kCannotWrite) + ": " + Name(o.setFolder));
            return kExitFailed;
        }
        madeFolder = true;
    }
    if (!WriteAll(targets)) {
        if (madeFolder) {
            QDir().rmdir(o.setFolder); // only when it is still empty
        }
        return kExitFailed;
    }
    Out(text::kWaveSaved + Name(o.output));
    if (!o.labelsOutput.isEmpty()) {
        Out(text::kWaveSaved + Name(o.labelsOutput));
    }
    if (!o.setFolder.isEmpty()) {
        Out(text::kWaveSaved + Name(targets.back().path) + text::kSetSaved);
    }
    return kExitDone;
}

} // namespace oktu::cli
