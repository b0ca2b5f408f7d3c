// Files judged by their kind and opened through the window's commands.
#include "OpenFiles.h"

#include "Language.h"

#include "ImageFiles.h"
#include "LabelFile.h"
#include "PathNames.h"
#include "SetFile.h"
#include "SoundSource.h"
#include "StartFiles.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace oktu {

namespace {

// The extensions the sound dialog offers, and so the files a user takes for sounds.
const QStringList kSoundExtensions = {"wav", "flac", "ogg",  "oga", "opus",
                                      "mp3", "aif",  "aiff", "aifc"};

QString ShownPath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Why a regular file cannot be read, in the system's words; asked without ever waiting, for the
// file may have become a pipe since it was looked at. Empty when it opens after all.
QString ReadRefusal(const QString& path) {
    const int fd = ::open(PathBytes(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return QString::fromLocal8Bit(std::strerror(errno));
    }
    ::close(fd);
    return {};
}

bool IsSound(std::span<const std::uint8_t> start) {
    const sound::Opened opened = sound::SoundSource::OpenBytes(start);
    // A sound cut short by the look at its start still says it is a sound.
    return opened.status == sound::OpenStatus::Opened ||
           opened.status == sound::OpenStatus::Unusable;
}

// The first line that says something: not blank, no comment of a set file.
std::string_view FirstLine(std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first != std::string_view::npos && line[first] != '#' && line[first] != '\\') {
            return line;
        }
    }
    return {};
}

// The local files a drag carries; empty when it carries anything else as well.
QStringList LocalFiles(const QMimeData* data) {
    QStringList paths;
    if (data == nullptr || !data->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) {
            return {};
        }
        paths << url.toLocalFile();
    }
    return paths;
}

} // namespace

FileJudgement JudgeFile(const QString& path) {
    // Links followed, as opening the file follows them; the name as the system's bytes.
    struct stat info {};
    if (::stat(PathBytes(path).constData(), &info) != 0) {
        return {std::nullopt, Shown(text::kNoSuchFile).arg(ShownPath(path))};
    }
    if (!S_ISREG(info.st_mode)) {
        return {std::nullopt, Shown(text::kNotRegularFile) + ShownPath(path)};
    }
    // An image's size and one byte more: enough to tell an image by its size.
    const auto start = ReadFileStart(path, kImageSize + 1);
    if (!start) {
        const QString why = ReadRefusal(path);
        // What opens but gives no bytes was swapped for no regular file in the meantime.
        return {std::nullopt, why.isEmpty()
                                  ? Shown(text::kNotRegularFile) + ShownPath(path)
                                  : Shown(text::kCannotReadFile).arg(ShownPath(path), why)};
    }
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == "bin" ||
        (start->size() == kImageSize && HasSignature(ConstImage(start->data(), kImageSize)))) {
        return {FileKind::ImageFile, {}};
    }
    if (kSoundExtensions.contains(extension) || IsSound(*start)) {
        return {FileKind::Sound, {}};
    }
    const std::string_view content(reinterpret_cast<const char*>(start->data()), start->size());
    if (content.size() <= kMaxLabelFileSize && !ReadLabelFile(content).refusal) {
        return {FileKind::Labels, {}};
    }
    if (content.size() <= sound::kMaxSetFileSize && !sound::ReadSetFile(content).refusal) {
        return {FileKind::Set, {}};
    }
    if (extension == "txt") {
        // Neither reader takes it: the command of the kind it looks like says why, by the line.
        const bool tabbed = FirstLine(content).find('\t') != std::string_view::npos;
        return {tabbed ? FileKind::Labels : FileKind::Set, {}};
    }
    return {std::nullopt, Shown(text::kNoKnownKind).arg(ShownPath(path))};
}

void FileOpener::Run(const QString& path, const std::function<void()>& command) {
    // The command's file choice takes the file; a later choice asks the user again.
    struct ChoicesCleared {
        PresetChoices& c;
        ~ChoicesCleared() { c.Preset({}); }
    } cleared{choices_};
    choices_.Preset({path});
    command();
}

void FileOpener::Open(const QStringList& paths) {
    std::vector<std::pair<QString, FileKind>> sources; // images, sets and sounds, as given
    QStringList labels;
    bool soundGiven = false;
    for (const QString& path : paths) {
        const FileJudgement judged = JudgeFile(path);
        if (!judged.kind) {
            boxes_.Message(judged.refusal);
        } else if (*judged.kind == FileKind::Labels) {
            labels << path;
        } else {
            soundGiven = soundGiven || *judged.kind != FileKind::Set;
            sources.emplace_back(path, *judged.kind);
        }
    }
    for (const auto& [path, kind] : sources) {
        Run(path, kind == FileKind::ImageFile ? commands_.image
                  : kind == FileKind::Set     ? commands_.set
                                              : commands_.sound);
    }
    if (soundGiven && !commands_.loaded()) {
        return; // its command said why; the ends of a sound that is not there mean nothing
    }
    for (const QString& path : labels) {
        Run(path, commands_.labels);
    }
}

FileDrops::FileDrops(QWidget* window, std::function<void(const QStringList&)> open,
                     std::function<bool()> busy)
    : QObject(window), window_(window), open_(std::move(open)), busy_(std::move(busy)) {
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    // Drags over a control that takes no drops reach the window; those that take text take files
    // no longer.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->acceptDrops()) {
            w->installEventFilter(this);
        }
    }
}

bool FileDrops::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
        return QObject::eventFilter(watched, event);
    }
    auto* drop = static_cast<QDropEvent*>(event);
    const QStringList paths = LocalFiles(drop->mimeData());
    if (paths.isEmpty()) {
        return QObject::eventFilter(watched, event); // text and the like: as the control takes it
    }
    if (busy_()) {
        drop->ignore(); // a module task runs: the file commands wait
        return true;
    }
    drop->acceptProposedAction();
    if (type == QEvent::Drop) {
        // The files open once the drop has ended, so that the program they came from is free.
        QTimer::singleShot(0, window_, [open = open_, paths] { open(paths); });
    }
    return true;
}

} // namespace oktu
