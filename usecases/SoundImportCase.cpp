// The shared sound import: the byte rule, or a conversion to the module's sound.
#include "SoundImportCase.h"

#include "ImageFiles.h"
#include "SoundConvert.h"
#include "SoundImport.h"
#include "SoundSource.h"
#include "WaveFile.h"

#include <QFile>

namespace oktu::usecases {

namespace {

SoundImportOutcome CannotOpen(const QString& path) {
    SoundImportOutcome o;
    o.status = SoundImportStatus::CannotOpen;
    o.reason = InputRefusal(path);
    o.message = text::kCannotOpenFile;
    return o;
}

SoundImportOutcome Refused(std::string message) {
    SoundImportOutcome o;
    o.status = SoundImportStatus::Refused;
    o.message = std::move(message);
    return o;
}

// File bytes from 127 on.
SoundImportOutcome ImportRaw(const QString& path, Image image) {
    const auto bytes = ReadFileStart(path, kImportReadSize);
    if (!bytes) {
        return CannotOpen(path);
    }
    SoundImportOutcome o;
    if (ImportSound(image, *bytes) == ImportResult::TooLong) {
        o.status = SoundImportStatus::TooLong;
        o.message = text::kSoundTooLong;
        return o;
    }
    o.status = SoundImportStatus::Imported;
    o.samples = bytes->size() > kImportSkippedBytes ? bytes->size() - kImportSkippedBytes : 0;
    o.labelOffset = sound::ModuleWaveOffset(*bytes).value_or(0);
    return o;
}

SoundImportOutcome ImportConverted(const SoundImportRequest& r, sound::SoundSource& source,
                                   Image image) {
    std::vector<std::uint8_t> samples;
    const sound::ConvertResult converted = sound::ConvertSound(source, kMaxSoundSamples, samples);
    if (converted.status == sound::ConvertStatus::Failed ||
        converted.status == sound::ConvertStatus::Stopped) {
        return Refused(sound::DecodeRefusal(r.name, converted.reason));
    }
    SoundImportOutcome o;
    o.converted = true;
    if (converted.status == sound::ConvertStatus::TooLong ||
        ImportSamples(image, samples) == ImportResult::TooLong) {
        o.status = SoundImportStatus::TooLong;
        o.lines = {sound::TooLongDetail(converted.report, kMaxSoundSamples)};
        o.message = text::kSoundTooLong;
        return o;
    }
    o.status = SoundImportStatus::Imported;
    o.samples = samples.size();
    o.lines = sound::ConversionLines(converted.report);
    o.summary = sound::ConversionSummary(r.name, converted.report);
    return o;
}

} // namespace

SoundImportOutcome ImportSoundFile(const SoundImportRequest& r, Image image) {
    if (r.raw) {
        return ImportRaw(r.path, image);
    }
    {
        sound::Opened opened =
            sound::SoundSource::OpenFile(QFile::encodeName(r.path).toStdString());
        switch (opened.status) {
        case sound::OpenStatus::CannotOpen:
            return CannotOpen(r.path);
        case sound::OpenStatus::Unusable: {
            // The file opens; its sound is cut or lies: the reason is the message.
            SoundImportOutcome o;
            o.status = SoundImportStatus::Unusable;
            o.reason = sound::DecodeRefusal(r.name, opened.reason);
            o.message = o.reason;
            return o;
        }
        case sound::OpenStatus::NotAudio: {
            // Taken byte for byte, as always; but said, since it may be a mistake.
            SoundImportOutcome o = ImportRaw(r.path, image);
            if (o.status == SoundImportStatus::Imported) {
                o.summary = sound::NotASoundNotice(r.name);
                o.lines = {o.summary};
            }
            return o;
        }
        case sound::OpenStatus::Opened:
            if (!opened.source->Format().moduleWave &&
                (!r.convert ||
                 r.convert(sound::ConvertQuestion(r.name, opened.source->Format())))) {
                return ImportConverted(r, *opened.source, image);
            }
            // The byte rule takes a WAV's samples; the bytes of any other form are no sound.
            if (!opened.source->Format().moduleWave && !opened.source->Format().wave &&
                r.convertOrCancel) {
                if (r.convertOrCancel(sound::ConvertOrCancelQuestion(r.name))) {
                    return ImportConverted(r, *opened.source, image);
                }
                SoundImportOutcome o;
                o.status = SoundImportStatus::Cancelled;
                return o;
            }
            break;
        }
    }
    // The module's own WAV, whatever is no sound, and a conversion declined keep the byte rule;
    // the decoder has let go of the file by now.
    return ImportRaw(r.path, image);
}

std::int64_t LabelOffsetOfSoundFile(const QString& path) {
    const auto bytes = ReadFileStart(path, kImportReadSize);
    return bytes ? sound::ModuleWaveOffset(*bytes).value_or(0) : 0;
}

} // namespace oktu::usecases
