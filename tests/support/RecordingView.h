// A module view that records everything the link shows and never waits: pauses are noted,
// message boxes close at once, the abort flag is set by the test.
#pragma once

#include "Journal.h"
#include "ModuleLink.h"

#include <functional>
#include <string>
#include <vector>

namespace oktu::test {

class RecordingView : public ModuleView {
  public:
    // With a journal, log lines, messages, captions, colours, pauses, processed events and
    // repaints also go there, as "Log <line>", "Message <text>", "Caption <text>",
    // "Colour Failure", "Pause 100", "Events", "Repaint".
    explicit RecordingView(Journal* journal = nullptr) : journal_(journal) {}

    std::vector<std::string> log;
    std::vector<std::string> captions;
    std::vector<std::string> messages;
    std::vector<ProgressColour> colours;
    std::vector<int> barRanges;
    std::vector<int> barPositions;
    std::vector<int> pauses;
    int eventsProcessed = 0;
    int repaints = 0;
    bool abort = false;
    std::function<void()> onProcessEvents; // runs inside ProcessEvents, e.g. to press abort
    // The transfer notifications, kept out of the journal: "Started <bytes> / <last log line>"
    // and "Ended / <last log line> / <caption>"; the bytes of each progress apart.
    std::vector<std::string> transfers;
    std::vector<std::size_t> transferred;
    // The hints after a failure, kept out of the log and the journal.
    std::vector<std::string> hints;

    // The state the window would show now.
    ProgressColour Colour() const {
        return colours.empty() ? ProgressColour::Rest : colours.back();
    }
    std::string Caption() const { return captions.empty() ? std::string() : captions.back(); }
    int BarPosition() const { return barPositions.empty() ? 0 : barPositions.back(); }
    int BarRange() const { return barRanges.empty() ? 0 : barRanges.back(); }

    void AddLogLine(const std::string& line) override;
    void SetCaption(const std::string& caption) override;
    void SetColour(ProgressColour colour) override;
    void SetBarRange(int maximum) override { barRanges.push_back(maximum); }
    void SetBarPosition(int position) override { barPositions.push_back(position); }
    void ShowMessage(const std::string& message) override;
    void ProcessEvents() override;
    void Repaint() override;
    bool AbortRequested() const override { return abort; }
    void Pause(int milliseconds) override;
    void TransferStarted(std::size_t totalBytes) override;
    void TransferProgress(std::size_t doneBytes) override { transferred.push_back(doneBytes); }
    void TransferEnded() override;
    void AddHintLine(const std::string& line) override { hints.push_back(line); }

  private:
    void Note(std::string entry);
    Journal* journal_;
};

} // namespace oktu::test
