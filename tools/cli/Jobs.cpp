// The jobs of oktu-cli: build, info and ports on files and lists; program, read and verify over
// the serial port. They call the same library routines as the window, with the window's texts.
#include "Jobs.h"

#include "FillText.h"

#include "BuildCase.h"
#include "CliTexts.h"
#include "ImageBuild.h"
#include "ImageFiles.h"
#include "LabelFile.h"
#include "ModuleLink.h"
#include "Output.h"
#include "PathNames.h"
#include "PortDoctor.h"
#include "QtSerialPort.h"
#include "SeamJobs.h"
#include "SoundImport.h"
#include "SoundImportCase.h"
#include "SoundJobs.h"
#include "TerminalView.h"
#include "TextFiles.h"
#include "TrackSettings.h"
#include "UserText.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <unistd.h>
#include <vector>

namespace oktu::cli {

namespace {

std::string EditName(int edit) {
    return "(Edit" + std::to_string(edit) + ")";
}

std::string Hex4(std::uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value));
    return text;
}

// The window's refusals of an image file; true when it was accepted.
bool Accepted(LoadStatus status, const QString& path) {
    if (status == LoadStatus::Accepted) {
        return true;
    }
    if (status == LoadStatus::CannotOpen) {
        RefuseInput(path);
    } else {
        Err(LoadRefusal(status, Name(path)));
    }
    return false;
}

// The window's save of an image, with its messages; true when the file was written.
bool SaveImage(const QString& path, ConstImage image) {
    return TellSave(SaveImageFile(path, image), path);
}

// The 24 field texts of a build: the track ends, then the parameters.
FieldTexts FieldTextsOf(const QStringList& tracks, const QStringList& params) {
    FieldTexts texts;
    const QStringList all = tracks + params;
    for (qsizetype i = 0; i < all.size() && i < kFieldCount; ++i) {
        texts[static_cast<std::size_t>(i)] = all[i].toStdString();
    }
    return texts;
}

// Expands tabs to stops every 8 columns, as a terminal would show them.
std::string ExpandTabs(const std::string& line) {
    std::string out;
    for (char c : line) {
        if (c == '\t') {
            out.append(8 - out.size() % 8, ' ');
        } else {
            out += c;
        }
    }
    return out;
}

// The duration summary's entries as the status log shows them: one line per line.
std::vector<std::string> SummaryLines(const TrackTexts& tracks) {
    std::vector<std::string> lines;
    for (const std::string& entry : DurationSummary(tracks)) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = entry.find("\r\n", start);
            lines.push_back(entry.substr(start, end - start));
            if (end == std::string::npos) {
                break;
            }
            start = end + 2;
        }
    }
    return lines;
}

} // namespace

bool LoadImage(const QString& path, Image target) {
    return Accepted(LoadImageFile(path, target), path);
}

std::optional<QStringList> ReadLabels(const QString& path, std::int64_t offset) {
    const TextRead file = ReadTextFile(path, kMaxLabelFileSize);
    if (file.status == TextReadStatus::CannotOpen) {
        RefuseInput(path);
        return std::nullopt;
    }
    const LabelImport labels =
        file.status == TextReadStatus::TooLarge
            ? LabelImport{{}, LabelRefusal{0, std::string(oktu::text::kLabelFileTooLarge)}}
            : ReadLabelFile(file.content, offset);
    if (labels.refusal) {
        Err(LabelRefusalMessage(Name(path), *labels.refusal));
        return std::nullopt;
    }
    QStringList tracks;
    for (const std::string& t : labels.tracks) {
        tracks << Q(t);
    }
    return tracks;
}

bool LoadSound(const Options& o, Image image, std::size_t* length, bool toStderr) {
    if (o.sound.isEmpty()) {
        *length = kParameterOffset - kSoundOffset; // an image's sound fills its region
        return LoadImage(o.image, image);
    }
    return ImportSoundFile(o.sound, o.raw, image, length, toStderr);
}

std::optional<QStringList> TrackEndTexts(const Options& o) {
    if (o.labels.isEmpty()) {
        return o.tracks;
    }
    // The labels of a sound file speak its time base; an image's, the image's own.
    return ReadLabels(o.labels, o.sound.isEmpty() ? 0 : usecases::LabelOffsetOfSoundFile(o.sound));
}

int UsageError(const std::string& what) {
    Print(stderr, std::string(text::kProgram) + ": " + ShownMessage(what) + "\n\n" +
                      Shown(text::kUsage).toStdString());
    return kExitUsage;
}

std::optional<int> RefuseSameFiles(const std::vector<NamedFile>& outputs,
                                   const std::vector<NamedFile>& inputs) {
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const auto clash = [&](const NamedFile& other) {
            return SameFile(outputs[i].path, other.path)
                       ? std::optional<int>(
                             UsageError(outputs[i].words + TranslatedPattern(text::kSameFileJoin) +
                                        other.words + TranslatedPattern(text::kSameFile)))
                       : std::nullopt;
        };
        for (const NamedFile& input : inputs) {
            if (const auto code = clash(input)) {
                return code;
            }
        }
        for (std::size_t j = i + 1; j < outputs.size(); ++j) {
            if (const auto code = clash(outputs[j])) {
                return code;
            }
        }
    }
    return std::nullopt;
}

void RefuseInput(const QString& path) {
    if (const std::string why = InputRefusal(path); !why.empty()) {
        Err(why);
    }
    Err(CannotOpenLine(path));
}

std::string CannotOpenLine(const QString& path) {
    return Name(path) + ": " + oktu::text::kCannotOpenFile;
}

bool TellSave(SaveStatus status, const QString& path) {
    switch (status) {
    case SaveStatus::Saved:
        return true;
    case SaveStatus::CannotOpen:
        Err(TranslatedPattern(oktu::text::kCannotWrite) + ": " + Name(path));
        return false;
    case SaveStatus::WriteFailed:
        Err(TranslatedPattern(oktu::text::kWriteFailed) + Name(path));
        return false;
    }
    return false;
}

int RunBuild(const Options& o) {
    const std::vector<NamedFile> output = {{"-o " + Name(o.output), o.output}};
    std::optional<SetRead> set;
    if (!o.set.isEmpty()) {
        set = ReadSet(o.set);
        if (!set) {
            return kExitFailed;
        }
        if (const auto same = RefuseSameFiles(output, SetFiles("--set", o.set, *set))) {
            return *same;
        }
    } else {
        // An image built again over itself is an edit in place: it is read whole first.
        std::vector<NamedFile> inputs;
        if (!o.sound.isEmpty()) {
            inputs.push_back({"--sound " + Name(o.sound), o.sound});
        }
        if (!o.labels.isEmpty()) {
            inputs.push_back({"--labels " + Name(o.labels), o.labels});
        }
        if (const auto same = RefuseSameFiles(output, inputs)) {
            return *same;
        }
    }
    std::optional<QStringList> tracks = TrackEndTexts(o);
    if (!tracks) {
        return kExitFailed;
    }
    std::vector<std::uint8_t> buffer(kImageSize, 0);
    const Image image(buffer.data(), kImageSize);
    std::size_t soundLength = 0;
    if (set) {
        // The assembled sound goes where a converted one goes; its ends are the track fields.
        const auto sound = AssembleSet(*set, o.set, o);
        if (!sound) {
            return kExitFailed;
        }
        if (ImportSamples(image, sound->samples) == ImportResult::TooLong) {
            Err(oktu::text::kSoundTooLong);
            return kExitFailed;
        }
        soundLength = sound->samples.size();
        tracks->clear();
        for (const std::string& t : sound->fieldTexts) {
            *tracks << Q(t);
        }
    } else if (!LoadSound(o, image, &soundLength)) {
        return kExitFailed;
    }
    std::optional<OpenedTracks> opened;
    QStringList params = o.params;
    // An image built again as it stands keeps its table and its parameters to the byte: the
    // texts the window shows for them are rounded to the millisecond, and may be empty.
    KeptOfImage kept{o.keepTracks && !o.smoothLoops, o.keepParams};
    if (o.keepTracks) {
        // The texts the window would show for the image: its checks judge them, and each
        // keeps the image's exact address while it stands.
        opened = TracksOfImage(image);
        const FieldTexts shown = FieldTextsOfImage(image);
        tracks->clear();
        for (int n = 0; n < kTrackFieldCount; ++n) {
            *tracks << Q(shown[static_cast<std::size_t>(n)]);
        }
        if (o.keepParams) {
            params.clear();
            for (std::size_t j = 0; j < kParameterCount; ++j) {
                params << Q(shown[kTrackFieldCount + j]);
            }
        }
    }

    std::optional<usecases::BuildRefusal> refusal;
    try {
        if (o.smoothLoops) {
            // A text that is no number is told as a build tells it, before any seam is looked
            // at; the ends then move before the checks, which judge the ends that are built.
            (void)ReadFieldValues(FieldTextsOf(*tracks, params), o.noChecks ? kept : KeptOfImage{});
            if (!SmoothLoops(image, soundLength, *tracks, o.loopRangeMs, !o.noChecks)) {
                return kExitFailed;
            }
        }
        refusal = usecases::BuildFromFields(image, FieldTextsOf(*tracks, params), !o.noChecks,
                                            opened ? &*opened : nullptr, kept);
    } catch (const ConversionError& e) {
        // The error box's form: the message with its full stop.
        Err(std::string(e.what()) + ". " + EditName(e.edit()));
        return kExitFailed;
    }
    if (refusal) {
        Err(refusal->message + " " + EditName(refusal->focusEdit));
        return kExitFailed;
    }
    if (!SaveImage(o.output, image)) {
        return kExitFailed;
    }
    Out(TranslatedPattern(oktu::text::kSavedPrefix) + Name(o.output) +
        TranslatedPattern(oktu::text::kSavedSuffix));
    return kExitDone;
}

int RunInfo(const Options& o) {
    std::vector<std::uint8_t> buffer(kImageSize, 0);
    const Image image(buffer.data(), kImageSize);
    const LoadStatus status = LoadImageFile(o.file, image);
    if (status == LoadStatus::BadSignature) {
        // The window refuses it; its bytes still tell what is wrong.
        const auto bytes = ReadFileStart(o.file, kImageSize);
        if (!bytes || bytes->size() != kImageSize) {
            Err(TranslatedPattern(oktu::text::kBadFlashSize) + Name(o.file));
            return kExitFailed;
        }
        std::ranges::copy(*bytes, image.begin());
    } else if (status != LoadStatus::Accepted) {
        Accepted(status, o.file); // says why
        return kExitFailed;
    }

    const FieldTexts texts = FieldTextsOfImage(image);
    TrackTexts tracks;
    std::copy_n(texts.begin(), kTrackFieldCount, tracks.begin());
    const std::span<const std::string> parameters(texts.data() + kTrackFieldCount, kParameterCount);
    const std::vector<std::string> summary = SummaryLines(tracks);
    const bool signature = HasSignature(image);
    const std::uint16_t stored = StoredChecksum(image);
    const std::uint16_t computed = ImageChecksum(image);

    if (o.printLabels) {
        std::fputs(LabelFileForImage(image).c_str(), stdout);
        std::fflush(stdout);
    } else if (o.json) {
        QJsonArray trackArray;
        for (const std::string& t : tracks) {
            trackArray.append(Q(t));
        }
        QJsonArray parameterArray;
        for (const std::string& p : parameters) {
            parameterArray.append(Q(p));
        }
        QJsonArray summaryArray;
        for (const std::string& line : summary) {
            summaryArray.append(Q(line));
        }
        const QJsonObject report{
            {"file", Q(Name(o.file))},       {"tracks", trackArray},
            {"parameters", parameterArray},  {"durations", summaryArray},
            {"signature", signature},        {"checksum_stored", stored},
            {"checksum_computed", computed},
        };
        std::fputs(QJsonDocument(report).toJson(QJsonDocument::Indented).constData(), stdout);
        std::fflush(stdout);
    } else {
        Out(FillText(text::kInfoImage, {Name(o.file)}));
        Out(TranslatedPattern(text::kInfoTrackEnds));
        for (int k = 1; k <= kTrackFieldCount; ++k) {
            char line[64];
            std::snprintf(line, sizeof line, "  Edit%-3d %s", k,
                          tracks[static_cast<std::size_t>(k - 1)].c_str());
            Out(line);
        }
        Out(TranslatedPattern(text::kInfoParameters));
        for (std::size_t j = 0; j < kParameterCount; ++j) {
            char line[64];
            std::snprintf(line, sizeof line, "  Edit%-3d %s",
                          kTrackFieldCount + 1 + static_cast<int>(j), parameters[j].c_str());
            Out(line);
        }
        Out(TranslatedPattern(text::kInfoDurations));
        for (const std::string& line : summary) {
            Out("  " + ExpandTabs(line));
        }
        Out(TranslatedPattern(signature ? text::kInfoSignatureValid : text::kInfoSignatureMissing));
        Out(FillText(stored == computed ? text::kInfoChecksumEqual : text::kInfoChecksumDifferent,
                     {Hex4(stored), Hex4(computed)}));
    }
    if (!signature) {
        Err(Name(o.file) + TranslatedPattern(oktu::text::kNotAnImage));
        return kExitFailed;
    }
    return kExitDone;
}

namespace {

// After a Program that the module took up but that did not end well, stderr says what the log
// says: the flash must be programmed again.
void TellFlashIncomplete(const ModuleLink& link) {
    if (link.FlashTouched()) {
        Err(std::string(oktu::text::kFlashIncomplete));
    }
}

} // namespace

int RunModuleJob(const Options& o) {
    std::vector<std::uint8_t> image(kImageSize, 0);
    if (o.job != Job::Read && !LoadImage(o.file, Image(image.data(), kImageSize))) {
        return kExitFailed;
    }
    // A read takes 91 s on a real line: a target that cannot be written is told before it.
    if (o.job == Job::Read && !CanSaveImageFile(o.file)) {
        Err(TranslatedPattern(oktu::text::kCannotWrite) + ": " + Name(o.file));
        return kExitFailed;
    }
    std::vector<std::uint8_t> readBack(kImageSize, 0);
    std::vector<std::uint8_t> block(kBlockSize, 0);

    TerminalView view(o.quiet, ::isatty(STDERR_FILENO) == 1);
    InterruptGuard interrupt;
    const PortSelection selection{0, o.port.toStdString(), o.baudIndex};
    QtSerialPort port;
    ModuleLink link(
        port, view, [selection] { return selection; }, std::string());

    bool done = false;
    bool aborted = false;
    // A failure the window shows only in its progress box and log (a checksum, or a flash byte,
    // that differs): its caption, for standard error.
    std::string unshownFailure;
    try {
        switch (o.job) {
        case Job::Program: {
            const auto outcome = RunProgram(link, ConstImage(image.data(), kImageSize));
            done = outcome == ProgramOutcome::Success;
            aborted = outcome == ProgramOutcome::Aborted;
            if (outcome && !done && !aborted && !view.MessageShown()) {
                unshownFailure = view.Caption();
            }
            break;
        }
        case Job::Read: {
            const auto outcome = RunRead(link, Image(readBack.data(), kImageSize), block);
            aborted = outcome == ReadOutcome::Aborted;
            if (outcome == ReadOutcome::Complete) {
                view.Finish();
                done = SaveImage(o.file, ConstImage(readBack.data(), kImageSize));
                if (done) {
                    Out(TranslatedPattern(oktu::text::kSavedPrefix) + Name(o.file) +
                        TranslatedPattern(oktu::text::kSavedSuffix));
                }
            }
            break;
        }
        case Job::Verify: {
            const auto outcome = RunVerify(link, ConstImage(image.data(), kImageSize),
                                           Image(readBack.data(), kImageSize), block);
            done = outcome == VerifyOutcome::Equal;
            aborted = outcome == VerifyOutcome::NotRead && InterruptGuard::Interrupted();
            if (outcome == VerifyOutcome::Different) {
                unshownFailure = view.Caption();
            }
            break;
        }
        default:
            break;
        }
    } catch (const PortOpenError& e) {
        view.Finish();
        Err(doctor::ExplainOpenFailure(e.what(), e.Port()));
        return kExitFailed;
    } catch (const SerialError& e) {
        view.Finish();
        Err(e.what());
        TellFlashIncomplete(link);
        return kExitFailed;
    }
    view.Finish();
    if (aborted) {
        Err(oktu::text::kTaskAborted);
    } else if (!unshownFailure.empty()) {
        Err(unshownFailure);
    }
    TellFlashIncomplete(link);
    return done ? kExitDone : kExitFailed;
}

} // namespace oktu::cli
