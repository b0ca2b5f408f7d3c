// The sound import of oktu-cli's build, and its convert command: a sound file to the module's
// sound in a standard WAV file, written atomically.
#include "SoundJobs.h"

#include "CliTexts.h"
#include "ImageFiles.h"
#include "Jobs.h"
#include "Output.h"
#include "SoundConvert.h"
#include "SoundImport.h"
#include "SoundImportCase.h"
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

} // namespace

bool ImportSoundFile(const QString& path, bool raw, Image image) {
    usecases::SoundImportRequest request;
    request.path = path;
    request.name = Name(path);
    request.raw = raw;
    const usecases::SoundImportOutcome outcome = usecases::ImportSoundFile(request, image);
    switch (outcome.status) {
    case usecases::SoundImportStatus::Imported:
        if (outcome.converted) {
            Out(outcome.summary);
        }
        return true;
    case usecases::SoundImportStatus::CannotOpen:
        if (!outcome.reason.empty()) {
            Err(outcome.reason);
        }
        break;
    case usecases::SoundImportStatus::Refused:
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
    // An existing name, a dangling link included, is kept unless asked; and only a regular file
    // is ever replaced, as the new file is renamed over the old entry.
    if (target.exists() || target.isSymLink()) {
        if (!o.force) {
            Err(Name(o.output) + text::kOutputExists);
            return kExitFailed;
        }
        if (!target.isFile()) {
            Err(std::string(oktu::text::kCannotWrite) + ": " + Name(o.output));
            return kExitFailed;
        }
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
    if (!written) {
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
        Out(sound::TooLongDetail(converted.report.Seconds(), kMaxSoundSamples));
    }
    Out(text::kWaveSaved + Name(o.output));
    return kExitDone;
}

} // namespace oktu::cli
