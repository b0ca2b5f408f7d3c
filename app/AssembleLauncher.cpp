// The Assemble dialog's lifetime and the import of what it assembles.
#include "AssembleLauncher.h"

#include "AssembleDialog.h"
#include "ImageDocument.h"
#include "ProgressBox.h"
#include "Prompter.h"
#include "TrackFields.h"

namespace oktu {

AssembleLauncher::~AssembleLauncher() {
    // The dialog plays through the strip's output: it goes first.
    delete dialog_;
}

void AssembleLauncher::Open() {
    if (p_.busy()) {
        return; // the image is being sent or read: it takes no new sound now
    }
    if (dialog_ == nullptr) {
        dialog_ = new AssembleDialog(p_.boxes, p_.output, p_.resample, window_);
        connect(dialog_, &AssembleDialog::assembled, this,
                [this] { Guarded(p_.boxes, [this] { Import(); }); });
    }
    p_.stopPlaying(); // the dialog plays through the same output
    dialog_->open();
}

void AssembleLauncher::Import() {
    const auto& sound = dialog_->Result();
    if (!sound || p_.busy()) {
        return;
    }
    p_.progress.SetColour(ProgressColour::Rest);
    // Where the pieces meet: Smooth loops keeps them out of the loops.
    std::vector<std::int64_t> joins;
    for (std::size_t i = 1; i < sound->pieces.size(); ++i) {
        joins.push_back(static_cast<std::int64_t>(sound->pieces[i].start));
    }
    if (!p_.document.ImportSamples(dialog_->ResultName(), sound->samples, dialog_->ReportLines(),
                                   std::move(joins))) {
        return;
    }
    // The ends as one step, so that one undo takes them all back. The durations' summary would
    // replace the assembly's report in the log: the fields show the ends already.
    p_.fields.ShowTexts(FieldOrigin::Assembled, sound->fieldTexts, false);
}

} // namespace oktu
