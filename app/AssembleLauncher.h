// "Assemble…" in the window: the dialog made at its first opening and kept with its rows, and
// the sound it assembles taken into the image, its ends into the fields as one undo step.
#pragma once

#include "Playback.h"

#include <QObject>

#include <functional>

class QWidget;

namespace oktu {

class AssembleDialog;
class ImageDocument;
class Prompter;
class ProgressBox;
class TrackFields;

class AssembleLauncher : public QObject {
  public:
    struct Parts {
        Prompter& boxes;
        ImageDocument& document;
        TrackFields& fields;
        ProgressBox& progress;
        AudioOutput& output; // the strip's: the dialog plays through it while the strip is silent
        ResampleFactory resample;
        std::function<bool()> busy;        // a module task runs: the image takes no new sound
        std::function<void()> stopPlaying; // the strip stops playing
    };
    AssembleLauncher(Parts parts, QWidget* window) : p_(std::move(parts)), window_(window) {}
    ~AssembleLauncher() override;

    // Opens the dialog (made at its first opening), unless a module task runs.
    void Open();
    // The dialog, once opened.
    AssembleDialog* Dialog() const { return dialog_; }

  private:
    // The assembled sound into the image and its ends into the fields.
    void Import();

    Parts p_;
    QWidget* window_;
    AssembleDialog* dialog_ = nullptr; // a child of the window, kept with its rows
};

} // namespace oktu
