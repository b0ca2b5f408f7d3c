// The sound import of oktu-cli's build, its convert command (a sound file to the module's sound
// in a standard WAV file, written atomically), and the assembly of a set file's sounds.
#include "SoundJobs.h"

#include "AtomicSave.h"
#include "CliTexts.h"
#include "ImageFiles.h"
#include "Jobs.h"
#include "LabelFile.h"
#include "Output.h"
#include "PathNames.h"
#include "SetFile.h"
#include "SetFileCase.h"
#include "SoundConvert.h"
#include "SoundImport.h"
#include "SoundImportCase.h"
#include "WaveFile.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace oktu::cli {

namespace {

// Gives RunConvert a source it can read block by block; ImportSoundFile passes its path on to the
// use case instead.
sound::Opened Open(const QString& path) {
    return sound::SoundSource::OpenFile(PathString(path));
}

} // namespace

bool SaveModuleWave(const QString& path, std::span<const std::uint8_t> samples) {
    // The span below only views these bytes, so the array needs a name that lives until the save
    // has returned. Here the whole WAV is built in memory first, where RunConvert streams it.
    const QByteArray wave = SaveBytes(sound::ModuleWave(samples));
    return TellSave(SaveFileAtomically(path, std::span(wave.constData(), wave.size())), path);
}

// Two failures are told apart: a file that could not be read at all, and one that was read but
// whose content is refused with its own message.
std::optional<SetRead> ReadSet(const QString& setPath) {
    std::optional<sound::SetFileRead> file = ReadSetFileAt(setPath);
    if (!file) {
        RefuseInput(setPath);
        return std::nullopt;
    }
    sound::SetFileRead& read = *file;
    if (read.refusal) {
        Err(sound::SetRefusalMessage(Name(setPath), *read.refusal));
        return std::nullopt;
    }
    // Made absolute before the folder is taken: a bare "set.txt" has an empty parent path, while
    // "/work/set.txt" gives "/work". The overload with an error code does not throw when the
    // current folder cannot be had.
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::absolute(std::filesystem::path(PathString(setPath)), error).parent_path();
    return SetRead{std::move(read.set), folder};
}

// The set file comes first, then one entry for each filled slot, in slot order. The words carry
// the slot and the resolved path, so a clash with an output can be told by the piece that causes
// it.
std::vector<NamedFile> SetFiles(const std::string& words, const QString& setPath,
                                const SetRead& set) {
    std::vector<NamedFile> files = {{words + " " + Name(setPath), setPath}};
    for (std::size_t slot = 0; slot < sound::kSlotCount; ++slot) {
        if (const auto& piece = set.set.pieces[slot]) {
            const std::string path = sound::ResolveSetPath(set.folder, piece->path).string();
            // The path is passed on as bytes, since a file name need not be UTF-8 and a text
            // conversion could change it.
            files.push_back({sound::SlotWords(slot) + " of " + Name(setPath) + " (" + path + ")",
                             PathFromBytes(QByteArrayView(path.data(), qsizetype(path.size())))});
        }
    }
    return files;
}

std::optional<sound::AssembledSound> AssembleSet(const SetRead& set, const QString& setPath,
                                                 const Options& o) {
    sound::AssembleOptions options;
    options.peakDbfs = o.peak;
    options.trim = !o.noTrim;
    sound::AssembleResult assembled = sound::Assemble(set.set, set.folder, options);
    // The refusal is read without a test of its own, so Assemble must give one whenever it gives
    // no sound.
    if (!assembled.sound) {
        Err(sound::AssembleRefusalMessage(Name(setPath), *assembled.refusal));
        return std::nullopt;
    }
    for (const std::string& line : sound::AssembleReportLines(*assembled.sound)) {
        Out(line);
    }
    // A member of a local is not moved by a plain return; without the move the assembled sound
    // would be copied.
    return std::move(assembled.sound);
}

bool ImportSoundFile(const QString& path, bool raw, Image image, std::size_t* length,
                     bool toStderr) {
    usecases::SoundImportRequest request;
    request.path = path;
    request.name = Name(path);
    request.raw = raw;
    const usecases::SoundImportOutcome outcome = usecases::ImportSoundFile(request, image);
    // Imported, CannotOpen and Unusable return from inside the switch, with their own line or
    // none. The other cases leave it and share the outcome's message at the end.
    switch (outcome.status) {
    case usecases::SoundImportStatus::Imported:
        // A conversion, or a file that is no sound taken as it is.
        if (!outcome.summary.empty()) {
            (toStderr ? Err : Out)(outcome.summary);
        }
        // Written on success only: after a refusal the caller's variable keeps the value it had.
        if (length != nullptr) {
            *length = outcome.samples;
        }
        return true;
    case usecases::SoundImportStatus::CannotOpen:
        RefuseInput(path);
        return false;
    case usecases::SoundImportStatus::Unusable:
        Err(outcome.reason); // the decoder's refusal says it all
        return false;
    case usecases::SoundImportStatus::Refused:
    case usecases::SoundImportStatus::Cancelled:
        break;
    // The detail lines go out first, then the common message below closes them.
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
    // Tested before anything about the output, so that even --force cannot replace the input by
    // its own conversion.
    if (const auto same = RefuseSameFiles({{"OUT.wav " + Name(o.output), o.output}},
                                          {{"IN " + Name(o.file), o.file}})) {
        return *same;
    }
    // An existing name, a dangling link included, is kept unless asked; and only what a save may
    // replace is ever replaced, as the new file is renamed over the old entry.
    if (PathTaken(o.output) && !o.force) {
        Err(Name(o.output) + TranslatedPattern(text::kOutputExists));
        return kExitFailed;
    }
    // Holds with --force too: the option lifts only the refusal of a taken name.
    if (!IsReplaceable(o.output)) {
        Err(TranslatedPattern(oktu::text::kCannotWrite) + ": " + Name(o.output));
        return kExitFailed;
    }

    // The source is opened before the output, so an input that cannot be decoded ends the command
    // with no output begun.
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
    AtomicFile file(o.output);
    if (!file.Open()) {
        Err(TranslatedPattern(oktu::text::kCannotWrite) + ": " + Name(o.output));
        return kExitFailed;
    }
    // Bridges the converter's unsigned bytes to the char span the file takes; the file is held by
    // reference and must outlive the lambda.
    const auto write = [&file](std::span<const std::uint8_t> bytes) {
        return file.Write(std::span(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    };
    // The lead-in makes the byte rule take the sound from its first sample, as it is heard.
    bool written = write(sound::ImportableWaveStart(0));
    // The limit leaves room for the lead-in, so lead-in and samples together stay within
    // kMaxWaveSamples. The flag latches: after one failed write no later block is written, and the
    // false returned asks the converter to stop.
    const sound::ConvertResult converted =
        sound::ConvertSound(*opened.source, sound::kMaxWaveSamples - sound::kWaveLeadIn,
                            [&](std::span<const std::uint8_t> block) {
                                written = written && write(block);
                                return written;
                            });
    const auto samples = static_cast<std::uint32_t>(converted.report.samples);
    switch (converted.status) {
    case sound::ConvertStatus::Converted: {
        const std::array<std::uint8_t, 1> pad{};
        // This start is laid over the one written first, so both must have the same length
        // whatever the count; a longer one would overwrite samples.
        const auto start = sound::ImportableWaveStart(samples);
        // A RIFF chunk of odd length is followed by one pad byte that its size does not count:
        // 1001 bytes of lead-in and samples get a zero, 1000 get none. The pad goes at the end of
        // the data, before the header is written at offset 0.
        written =
            written && ((sound::kWaveLeadIn + samples) % 2 == 0 || write(pad)) &&
            file.WriteAt(0, std::span(reinterpret_cast<const char*>(start.data()), start.size()));
        break;
    }
    // TooLong and Failed have their own reason to tell and return at once. Stopped follows from a
    // failed write in the callback, so it joins the write failure below.
    case sound::ConvertStatus::TooLong:
        Err(text::kWaveTooLong);
        return kExitFailed;
    case sound::ConvertStatus::Failed:
        Err(sound::DecodeRefusal(Name(o.file), converted.reason));
        return kExitFailed;
    case sound::ConvertStatus::Stopped:
        written = false;
        break;
    }
    // The flag is tested first, so a file with a failed write is never committed.
    if (!written || !file.Commit()) {
        Err(TranslatedPattern(oktu::text::kWriteFailed) + Name(o.output));
        return kExitFailed;
    }
    Out(sound::ConversionSummary(Name(o.file), converted.report));
    // A sound longer than the module holds is still converted and saved; this line only adds the
    // detail.
    if (converted.report.samples > kMaxSoundSamples) {
        Out(sound::TooLongDetail(converted.report, kMaxSoundSamples));
    }
    Out(TranslatedPattern(text::kWaveSaved) + Name(o.output));
    return kExitDone;
}

int RunAssemble(const Options& o) {
    // Read before the clash test, because the inputs to compare with are named inside the set
    // file.
    const auto set = ReadSet(o.file);
    if (!set) {
        return kExitFailed;
    }
    std::vector<NamedFile> outputs = {{"-o " + Name(o.output), o.output}};
    if (!o.labelsOutput.isEmpty()) {
        outputs.push_back({"--labels " + Name(o.labelsOutput), o.labelsOutput});
    }
    // Both outputs are compared with the set file and its pieces before the assembly, so a clash
    // costs no work and writes nothing.
    if (const auto same = RefuseSameFiles(outputs, SetFiles("SET.txt", o.file, *set))) {
        return *same;
    }
    const auto sound = AssembleSet(*set, o.file, o);
    if (!sound) {
        return kExitFailed;
    }
    std::string ends;
    // The comma goes before each text but the first: "10", "20" and "30" become "10,20,30".
    for (const std::string& t : sound->fieldTexts) {
        ends += (ends.empty() ? "" : ",") + t;
    }
    Out(text::kTrackEnds + ends);
    // The WAV in the form the byte rule takes whole, its label file in the WAV's time base; both
    // written, or neither.
    std::vector<FileToSave> files = {{o.output, SaveBytes(sound::ImportableWave(sound->samples))}};
    if (!o.labelsOutput.isEmpty()) {
        const std::string labels = LabelFileForSamples(sound->ends, sound::kImportableWaveOffset);
        files.push_back({o.labelsOutput, QByteArray::fromStdString(labels)});
    }
    // The batch names the file its status belongs to. TellSave decides the exit code for any
    // status but Saved, and the lines about saved files below are then left out.
    if (const BatchOutcome saved = SaveFilesTogether(files); saved.status != SaveStatus::Saved) {
        return TellSave(saved.status, saved.path) ? kExitDone : kExitFailed;
    }
    Out(TranslatedPattern(text::kWaveSaved) + Name(o.output));
    if (!o.labelsOutput.isEmpty()) {
        Out(TranslatedPattern(text::kLabelsSaved) + Name(o.labelsOutput));
    }
    return kExitDone;
}

} // namespace oktu::cli
