// The sound import of oktu-cli's build, its convert command (a sound file to the module's sound
// in a standard WAV file, written atomically), and the assembly of a set file's sounds.
#include "SoundJobs.h"

#include "CliTexts.h"
#include "ImageFiles.h"
#include "Jobs.h"
#include "LabelFile.h"
#include "Output.h"
#include "SetFile.h"
#include "SoundConvert.h"
#include "SoundImport.h"
#include "SoundImportCase.h"
#include "TextFiles.h"
#include "WaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <array>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace oktu::cli {

namespace {

sound::Opened Open(const QString& path) {
    return sound::SoundSource::OpenFile(QFile::encodeName(path).toStdString());
}

// The track ends as a label file of 20 regions, each time the six-decimal text of its address.
bool SaveTrackLabels(const QString& path, const sound::AssembledSound& sound) {
    std::array<std::string, kTrackEndCount> ends;
    for (std::size_t k = 0; k < ends.size(); ++k) {
        ends[k] = LabelTimeForAddress(static_cast<std::uint32_t>(sound.ends[k] + kSoundOffset));
    }
    return TellSave(SaveTextFile(path, WriteLabelFile(ends)), path);
}

} // namespace

bool SaveModuleWave(const QString& path, std::span<const std::uint8_t> samples) {
    const std::vector<std::uint8_t> wave = sound::ModuleWave(samples);
    return TellSave(SaveFileAtomically(
                        path, std::span(reinterpret_cast<const char*>(wave.data()), wave.size())),
                    path);
}

std::optional<sound::AssembledSound> AssembleSetFile(const QString& setPath, const Options& o) {
    const TextRead file = ReadTextFile(setPath, sound::kMaxSetFileSize);
    if (file.status == TextReadStatus::CannotOpen) {
        RefuseInput(setPath);
        return std::nullopt;
    }
    const sound::SetFileRead read =
        file.status == TextReadStatus::TooLarge
            ? sound::SetFileRead{{},
                                 sound::SetRefusal{0, std::string(sound::text::kSetFileTooLarge)}}
            : sound::ReadSetFile(file.content);
    if (read.refusal) {
        Err(sound::SetRefusalMessage(Name(setPath), *read.refusal));
        return std::nullopt;
    }
    sound::AssembleOptions options;
    options.peakDbfs = o.peak;
    options.trim = !o.noTrim;
    const std::filesystem::path folder =
        QFile::encodeName(QFileInfo(setPath).absolutePath()).toStdString();
    sound::AssembleResult assembled = sound::Assemble(read.set, folder, options);
    if (!assembled.sound) {
        Err(sound::AssembleRefusalMessage(Name(setPath), *assembled.refusal));
        return std::nullopt;
    }
    for (const std::string& line : sound::AssembleReportLines(*assembled.sound)) {
        Out(line);
    }
    return std::move(assembled.sound);
}

bool ImportSoundFile(const QString& path, bool raw, Image image, std::size_t* length,
                     bool toStderr) {
    usecases::SoundImportRequest request;
    request.path = path;
    request.name = Name(path);
    request.raw = raw;
    const usecases::SoundImportOutcome outcome = usecases::ImportSoundFile(request, image);
    switch (outcome.status) {
    case usecases::SoundImportStatus::Imported:
        if (outcome.converted) {
            (toStderr ? Err : Out)(outcome.summary);
        }
        if (length != nullptr) {
            *length = outcome.samples;
        }
        return true;
    case usecases::SoundImportStatus::CannotOpen:
        if (!outcome.reason.empty()) {
            Err(outcome.reason);
        }
        break;
    case usecases::SoundImportStatus::Unusable:
        Err(outcome.reason); // the decoder's refusal says it all
        return false;
    case usecases::SoundImportStatus::Refused:
    case usecases::SoundImportStatus::Cancelled:
        break;
    case usecases::SoundImportStatus::TooLong:
        for (const std::string& line : outcome.lines) {
            Err(line);
        }
        break;
    }
    Err(outcome.message);
    return false;
}

int RunConvert(const Options& o) {
    const QFileInfo target(o.output);
    // An existing name, a dangling link included, is kept unless asked; and only what a save may
    // replace is ever replaced, as the new file is renamed over the old entry.
    if ((target.exists() || target.isSymLink()) && !o.force) {
        Err(Name(o.output) + text::kOutputExists);
        return kExitFailed;
    }
    if (!IsReplaceable(o.output)) {
        Err(std::string(oktu::text::kCannotWrite) + ": " + Name(o.output));
        return kExitFailed;
    }

    sound::Opened opened = Open(o.file);
    switch (opened.status) {
    case sound::OpenStatus::CannotOpen:
        RefuseInput(o.file);
        return kExitFailed;
    case sound::OpenStatus::NotAudio:
    case sound::OpenStatus::Unusable:
        Err(sound::DecodeRefusal(Name(o.file), opened.reason));
        return kExitFailed;
    case sound::OpenStatus::Opened:
        break;
    }

    // The samples go straight to the file: a long sound is never held whole. The header, whose
    // sizes are known only at the end, is written last.
    QSaveFile file(o.output);
    if (!file.open(QIODevice::WriteOnly)) {
        Err(std::string(oktu::text::kCannotWrite) + ": " + Name(o.output));
        return kExitFailed;
    }
    const auto write = [&file](const std::uint8_t* data, std::size_t size) {
        return file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) ==
               static_cast<qint64>(size);
    };
    std::array<std::uint8_t, sound::kWaveHeaderSize> header{};
    bool written = write(header.data(), header.size());
    const sound::ConvertResult converted = sound::ConvertSound(
        *opened.source, sound::kMaxWaveSamples, [&](std::span<const std::uint8_t> block) {
            written = written && write(block.data(), block.size());
            return written;
        });
    const auto samples = static_cast<std::uint32_t>(converted.report.samples);
    switch (converted.status) {
    case sound::ConvertStatus::Converted: {
        const std::uint8_t pad = 0;
        header = sound::WaveHeader(samples);
        written = written && ((samples & 1U) == 0 || write(&pad, 1)) && file.seek(0) &&
                  write(header.data(), header.size());
        break;
    }
    case sound::ConvertStatus::TooLong:
        file.cancelWriting();
        Err(text::kWaveTooLong);
        return kExitFailed;
    case sound::ConvertStatus::Failed:
        file.cancelWriting();
        Err(sound::DecodeRefusal(Name(o.file), converted.reason));
        return kExitFailed;
    case sound::ConvertStatus::Stopped:
        written = false;
        break;
    }
    // The explicit flush: commit would not stop at a short write that only its own flush met.
    if (!written || !file.flush()) {
        file.cancelWriting();
        Err(oktu::text::kWriteFailed + Name(o.output));
        return kExitFailed;
    }
    if (!file.commit()) {
        Err(oktu::text::kWriteFailed + Name(o.output));
        return kExitFailed;
    }
    Out(sound::ConversionSummary(Name(o.file), converted.report));
    if (converted.report.samples > kMaxSoundSamples) {
        Out(sound::TooLongDetail(converted.report, kMaxSoundSamples));
    }
    Out(text::kWaveSaved + Name(o.output));
    return kExitDone;
}

int RunAssemble(const Options& o) {
    const auto sound = AssembleSetFile(o.file, o);
    if (!sound) {
        return kExitFailed;
    }
    std::string ends;
    for (const std::string& t : sound->fieldTexts) {
        ends += (ends.empty() ? "" : ",") + t;
    }
    Out(text::kTrackEnds + ends);
    if (!SaveModuleWave(o.output, sound->samples)) {
        return kExitFailed;
    }
    Out(text::kWaveSaved + Name(o.output));
    if (!o.labelsOutput.isEmpty()) {
        if (!SaveTrackLabels(o.labelsOutput, *sound)) {
            return kExitFailed;
        }
        Out(text::kLabelsSaved + Name(o.labelsOutput));
    }
    return kExitDone;
}

} // namespace oktu::cli
