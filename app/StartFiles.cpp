// The demo's files written for the window's start, and the preset file choices.
#include "StartFiles.h"

#include "DemoSound.h"
#include "ImageFiles.h"
#include "PathNames.h"
#include "TextFiles.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace oktu {

// Prepares what the window opens at its start. Command words are sorted into flags and absolute
// paths, the demo is written out as a sound and a label file, and a queue of paths answers file
// choices in place of the inner prompter. Only that queue keeps state between calls.
bool DemoWanted(const QByteArray& value) {
    // The comparison is exact: "00", "no" and "false" all still ask for the demo.
    return !value.isEmpty() && value != "0";
}

StartFiles WriteDemoFiles(const QString& dir) {
    const sound::DemoSound demo = sound::MakeDemoSound();
    const QDir folder(dir);
    StartFiles files{folder.filePath(text::kDemoSoundName), folder.filePath(text::kDemoLabelsName)};
    const std::vector<std::uint8_t> wave = sound::ImportableWave(demo.samples);
    // The && stops at the first failure, so the labels are written only once the sound is saved.
    const bool written =
        SaveFileAtomically(files.sound, std::span(reinterpret_cast<const char*>(wave.data()),
                                                  wave.size())) == SaveStatus::Saved &&
        SaveTextFile(files.labels, sound::DemoLabelFile(demo)) == SaveStatus::Saved;
    if (!written) {
        QFile::remove(files.sound); // not half of the demo: the sound without its ends
        throw std::runtime_error(text::kDemoNotWritten +
                                 QDir::toNativeSeparators(dir).toStdString());
    }
    return files;
}

StartWords ReadStartWords(int argc, const char* const* argv) {
    StartWords words;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const QByteArray word(argv[i]);
        // Only the first "--" is dropped; after it "--help", or a second "--", becomes a file.
        if (options && word == "--") {
            options = false;
        } else if (options && (word == "--help" || word == "-h")) {
            words.help = true;
        } else if (options && word == "--version") {
            // The size test lets a lone "-" through as a file name.
            words.version = true;
        } else if (options && word.startsWith('-') && word.size() > 1) {
            if (words.unknown.isEmpty()) {
                words.unknown = PathFromBytes(word);
            }
        } else if (!word.isEmpty()) {
            // The system's bytes kept, for a name that is not UTF-8 to open all the same.
            const QString path = PathFromBytes(word);
            // Joined without normalising: in /tmp, "../a.wav" becomes "/tmp/../a.wav".
            words.files << (path.startsWith('/') ? path : QDir::currentPath() + '/' + path);
        }
    }
    return words;
}

std::optional<QString> PresetChoices::OpenFile(const QString& filter, const QString& start) {
    if (paths_.isEmpty()) {
        return inner_.OpenFile(filter, start);
    }
    // The filter and start folder are ignored here, so paths must be queued in the order of the
    // choices.
    return paths_.takeFirst();
}

} // namespace oktu
