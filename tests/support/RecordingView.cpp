// The recording view: every call noted, nothing shown and no time spent.
#include "RecordingView.h"

namespace oktu::test {

// Without a journal the entry is dropped, and the view's own lists remain the only record.
void RecordingView::Note(std::string entry) {
    if (journal_) {
        journal_->Add(std::move(entry));
    }
}

void RecordingView::AddLogLine(const std::string& line) {
    log.push_back(line);
    Note("Log " + line);
}

void RecordingView::SetCaption(const std::string& caption) {
    captions.push_back(caption);
    Note("Caption " + caption);
}

void RecordingView::SetColour(ProgressColour colour) {
    colours.push_back(colour);
    Note(std::string("Colour ") + ColourName(colour));
}

void RecordingView::ShowMessage(const std::string& message) {
    messages.push_back(message);
    Note("Message " + message);
}

// The call is counted and noted before the callback runs, so anything the callback adds to the
// journal follows its "Events" entry, and an abort it sets is visible as soon as this returns.
void RecordingView::ProcessEvents() {
    ++eventsProcessed;
    Note("Events");
    if (onProcessEvents) {
        onProcessEvents();
    }
}

void RecordingView::Repaint() {
    ++repaints;
    Note("Repaint");
}

void RecordingView::Pause(int milliseconds) {
    pauses.push_back(milliseconds);
    Note("Pause " + std::to_string(milliseconds));
}

// Keeping the last log line shows where in the log the transfer began; before any line that part
// is empty.
void RecordingView::TransferStarted(std::size_t totalBytes) {
    transfers.push_back("Started " + std::to_string(totalBytes) + " / " +
                        (log.empty() ? std::string() : log.back()));
}

// The caption is read at this moment, so one set later does not appear in the entry.
void RecordingView::TransferEnded() {
    transfers.push_back("Ended / " + (log.empty() ? std::string() : log.back()) + " / " +
                        Caption());
}

} // namespace oktu::test
