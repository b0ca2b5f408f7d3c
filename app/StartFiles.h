// The files the window opens at its start: those named on its command line, and those the
// environment asks for (the demo sound and its track ends); and the prompter that answers the
// file choices of such an opening.
#pragma once

#include "Translatable.h"

#include "Prompter.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace oktu {

namespace text {
// The environment variable that opens the demo at the window's start.
inline constexpr char kDemoVariable[] = "OKTU_DEMO";
inline constexpr char kDemoSoundName[] = "oktu-demo.wav";
inline constexpr char kDemoLabelsName[] = "oktu-demo-labels.txt";
inline constexpr char kDemoNotWritten[] =
    QT_TRANSLATE_NOOP("oktu", "The demo sound could not be written in ");
inline constexpr char kUsage[] = QT_TRANSLATE_NOOP(
    "oktu",
    "Usage: oktu [FILE]...\n"
    "Opens the OKTU window, then each FILE by its kind: a sound (WAV, FLAC, Ogg, Opus, MP3, "
    "AIFF), an image (.bin), a label file or a set file.\n"
    "Options: --help, --version; -- ends the options, for a FILE whose name starts with -.");
inline constexpr char kUnknownOption[] =
    QT_TRANSLATE_NOOP("oktu", "oktu: unknown option: %1\nTry 'oktu --help'.");
} // namespace text

// The command line of the window, once the toolkit has taken its own options out of it.
struct StartWords {
    QStringList files; // absolute paths, in the order given
    bool help = false;
    bool version = false;
    QString unknown; // the first word that looks like an option and is none; empty when none
};

// Reads the words after the program's name; each is taken as the bytes the system gave, decoded
// as file names are. Options and files may come in any order; "--" ends the options.
StartWords ReadStartWords(int argc, const char* const* argv);

// A sound to import and a label file to read, as the user would choose them.
struct StartFiles {
    QString sound;
    QString labels;
};

// Whether the variable's value asks for the demo: set, not empty and not "0".
bool DemoWanted(const QByteArray& value);

// Writes the demo sound and its label file into dir (which must exist) and names them; throws a
// std::runtime_error that names the folder when either cannot be written whole.
StartFiles WriteDemoFiles(const QString& dir);

// Hands the window's file choices the paths given, one per choice, while it holds any; every
// other box, and the choices after them, go to the inner prompter.
class PresetChoices : public ForwardingPrompter {
  public:
    explicit PresetChoices(Prompter& inner) : ForwardingPrompter(inner) {}
    void Preset(QStringList paths) { paths_ = std::move(paths); }
    using Prompter::OpenFile;
    std::optional<QString> OpenFile(const QString& filter, const QString& start) override;

  private:
    QStringList paths_;
};

} // namespace oktu
