// The sound import of oktu-cli's build, and its convert command: a sound file to the module's
// sound in a standard WAV file, written atomically.
#include "SoundJobs.h"

#include "CliTexts.h"
#include "Output.h"
#include "ImageFiles.h"
#include "Jobs.h"
#include "SoundConvert.h"
#include "SoundImport.h"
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

// The byte rule: file bytes from 127 on.
bool ImportRaw(const QString& path, Image image) {
    const auto bytes = ReadFileStart(path, kImportReadSize);
    if (!bytes) {
        RefuseInput(path);
        return false;
    }
    if (ImportSound(image, *bytes) == ImportResult::TooLong) {
        Err(oktu::text::kSoundTooLong);
        return false;
    }
    return true;
}

} // namespace

bool ImportSoundFile(const QString& path, bool raw, Image image) {
    if (raw) {
        return ImportRaw(path, image);
    }
    sound::Opened opened = Open(path);
    switch (opened.status) {
    case sound::OpenStatus::CannotOpen:
        RefuseInput(path);
        return false;
    case sound::OpenStatus::Unusable:
        Err(sound::DecodeRefusal(Name(path), opened.reason));
        return false;
    case sound::OpenStatus::NotAudio:
        opened.source.reset();
        return ImportRaw(path, image);
    case sound::OpenStatus::Opened:
        break;
    }
    if (opened.source->Format().moduleWave) {
        opened.source.reset();
        return ImportRaw(path, image);
    }
    std::vector<std::uint8_t> samples;
    const sound::ConvertResult converted =
        sound::ConvertSound(*opened.source, kMaxSoundSamples, samples);
    switch (converted.status) {
    case sound::ConvertStatus::Converted:
        break;
    case sound::ConvertStatus::TooLong:
        Err(oktu::text::kSoundTooLong);
        Err(sound::TooLongDetail(converted.report, kMaxSoundSamples));
        return false;
    case sound::ConvertStatus::Failed:
    case sound::ConvertStatus::Stopped:
        Err(sound::DecodeRefusal(Name(path), converted.reason));
        return false;
    }
    if (ImportSamples(image, samples) == ImportResult::TooLong) {
        Err(oktu::text::kSoundTooLong);
        return false;
    }
    Out(sound::ConversionSummary(Name(path), converted.report));
    return true;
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
        Out(sound::TooLongDetail(converted.report, kMaxSoundSamples));
    }
    Out(text::kWaveSaved + Name(o.output));
    return kExitDone;
}

} // namespace oktu::cli
