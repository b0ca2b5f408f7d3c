// The module link: port and baud choice, the settings file, the port preparation, the RTS
// pulse, the response wait, and the program / read / verify dialogues with the module.
#pragma once

#include "Translatable.h"

#include "ModuleProtocol.h"
#include "SerialPort.h"
#include "SettingsFile.h"
#include "SoundImage.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace oktu {

namespace text {
inline constexpr std::string_view kInitFileError =
    QT_TRANSLATE_NOOP("oktu", "Init File could not be opened");
inline constexpr std::string_view kNoPortSelected =
    QT_TRANSLATE_NOOP("oktu", "No serial port selected");
inline constexpr std::string_view kConnectedTo = QT_TRANSLATE_NOOP("oktu", "Connected to: ");
inline constexpr std::string_view kConnectedAt = QT_TRANSLATE_NOOP("oktu", " at: ");
inline constexpr std::string_view kDisconnectedTo = QT_TRANSLATE_NOOP("oktu", "Disconnected to:");
inline constexpr std::string_view kRtsUnavailable =
    QT_TRANSLATE_NOOP("oktu", "RTS line not available on ");
inline constexpr std::string_view kNoRespondLog =
    QT_TRANSLATE_NOOP("oktu", "No respond from the modul, operation aborted");
inline constexpr std::string_view kNoRespondMessage =
    QT_TRANSLATE_NOOP("oktu", "Error : No respond from the modul, operation aborted");
// The next step after a module that said nothing: what most often keeps it silent.
inline constexpr std::string_view kNoAnswerHint = QT_TRANSLATE_NOOP(
    "oktu",
    "The module did not answer: check that it is powered, that its cable is plugged in and wired "
    "(TX, RX, ground and RTS), and that the baud rate is the module's");
inline constexpr std::string_view kIncompleteBlock =
    QT_TRANSLATE_NOOP("oktu", "Error : Incomplete block from the modul, operation aborted");
inline constexpr std::string_view kUnexpectedData =
    QT_TRANSLATE_NOOP("oktu", "Error : Unexpected data from the modul, operation aborted");
// Programming
inline constexpr std::string_view kModulNotReady =
    QT_TRANSLATE_NOOP("oktu", "ERROR : Modul not ready");
inline constexpr std::string_view kErasingNotPossible =
    QT_TRANSLATE_NOOP("oktu", "ERROR : Connectiion failed, erasing not possible");
inline constexpr std::string_view kErasingInProgress =
    QT_TRANSLATE_NOOP("oktu", "Erasing flash in progress");
inline constexpr std::string_view kErasingCaption = QT_TRANSLATE_NOOP("oktu", "Erasing flash");
inline constexpr std::string_view kErasingAborted =
    QT_TRANSLATE_NOOP("oktu", "ERROR : Connection failed, erasing aborted");
inline constexpr std::string_view kErasingDone = QT_TRANSLATE_NOOP("oktu", "Erasing flash is done");
inline constexpr std::string_view kProgrammationNotPossible =
    QT_TRANSLATE_NOOP("oktu", "ERROR : Connection failed, programmation not possible");
inline constexpr std::string_view kProgrammingFlash =
    QT_TRANSLATE_NOOP("oktu", "Programming Flash");
inline constexpr std::string_view kProgrammingPage =
    QT_TRANSLATE_NOOP("oktu", "Programming page # ");
inline constexpr std::string_view kWritingFailed =
    QT_TRANSLATE_NOOP("oktu", "ERROR : Writing failed");
inline constexpr std::string_view kCheckingInProgress =
    QT_TRANSLATE_NOOP("oktu", "Checking flash in progress");
inline constexpr std::string_view kCheckingImpossible =
    QT_TRANSLATE_NOOP("oktu", "ERROR : Connection failed, Checking impossible");
inline constexpr std::string_view kProgrammingSuccessful =
    QT_TRANSLATE_NOOP("oktu", "Flash Programming successful");
inline constexpr std::string_view kProgrammingFailed =
    QT_TRANSLATE_NOOP("oktu", "Flash Programing failed");
// Read and verify
inline constexpr std::string_view kReadingFlash = QT_TRANSLATE_NOOP("oktu", "Reading Flash");
inline constexpr std::string_view kReadingAndChecking =
    QT_TRANSLATE_NOOP("oktu", "Reading and Checking Flash");
inline constexpr std::string_view kReadindAndCheckingLog =
    QT_TRANSLATE_NOOP("oktu", "Readind and Checking file");
inline constexpr std::string_view kCheckingFailedAt =
    QT_TRANSLATE_NOOP("oktu", "Flash checking  failed at adresse = 0x");
inline constexpr std::string_view kCheckingSuccessful =
    QT_TRANSLATE_NOOP("oktu", "Flash Checking  successful");
inline constexpr std::string_view kWaiting = QT_TRANSLATE_NOOP("oktu", "Waiting");
inline constexpr char kTaskAborted[] = QT_TRANSLATE_NOOP("oktu", "Task aborted by user");
// After a Program that the module took up but that did not end well.
inline constexpr std::string_view kFlashIncomplete =
    QT_TRANSLATE_NOOP("oktu", "The module's flash is now incomplete: program it again");
} // namespace text

// ---- What the link shows and how time passes ----------------------------------------------------
enum class ProgressColour { Rest, Failure, Success };

// "Rest", "Failure", "Success": how journals of what a command showed name a colour.
inline const char* ColourName(ProgressColour colour) {
    switch (colour) {
    case ProgressColour::Rest:
        return "Rest";
    case ProgressColour::Failure:
        return "Failure";
    case ProgressColour::Success:
        return "Success";
    }
    return "?";
}

class ModuleView;

// A failure in the progress box: its colour, and the failure's own words as its caption, so that
// the box never shows what an earlier step or command left in it ("Flash Programming
// successful" on red).
void ShowFailure(ModuleView& view, std::string_view words);

class ModuleView {
  public:
    virtual ~ModuleView() = default;
    virtual void AddLogLine(const std::string& line) = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetColour(ProgressColour colour) = 0;
    virtual void SetBarRange(int maximum) = 0;
    virtual void SetBarPosition(int position) = 0;
    virtual void ShowMessage(const std::string& message) = 0; // waits until it is closed
    // The points where the user's requests (an abort, above all) are taken in: once per block
    // read, every 16 pages, at each check step and after a missing answer.
    virtual void ProcessEvents() = 0;
    virtual void Repaint() = 0; // draw the window at once
    virtual bool AbortRequested() const = 0;
    virtual void Pause(int milliseconds) = 0; // blocks; no events processed
    // Whether an abort has been asked that the task has not yet taken in: no effect of its own,
    // asked from inside the waits (the task's thread), which it ends early.
    virtual bool AbortPending() const { return false; }
    // As Pause, but ends early (within kInterruptCheckMs) once AbortPending() holds.
    virtual void PauseUnlessAborted(int milliseconds) { Pause(milliseconds); }

    // The image's bytes on the line (the pages of a programming, the blocks of a read): started
    // with their number, told after each page or block answered, ended however the transfer
    // ends. They feed the rate and the time left; nothing else depends on them.
    virtual void TransferStarted(std::size_t /*totalBytes*/) {}
    virtual void TransferProgress(std::size_t /*doneBytes*/) {}
    virtual void TransferEnded() {}

    // Advice after a failure's own log line: what most often causes it, as a log line of its
    // own. The dialogue's log stays as it is without it; nothing depends on it.
    virtual void AddHintLine(const std::string& /*line*/) {}
};

// The port and baud selection of the moment, read from the window's lists (or the command line).
struct PortSelection {
    std::optional<int> portIndex; // none when nothing is selected
    std::string portName;         // the selected entry's text
    std::optional<int> baudIndex; // none when nothing is selected
    // The selected port's device name for the settings file's second line, so that the next
    // start finds the port by name; "" stores the two indexes alone.
    std::string rememberedName = {};
};

class ModuleLink : public SerialPortListener {
  public:
    // selection is asked each time the link needs the lists' state. settingsPath: "" stores
    // nothing (the command-line tool).
    ModuleLink(SerialPort& port, ModuleView& view, std::function<PortSelection()> selection,
               std::string settingsPath = std::string(text::kSettingsFileName));
    ~ModuleLink() override;

    SerialPort& Port() { return port_; }
    ModuleView& View() { return view_; }

    // Sets the chosen port name and rate on the serial layer; false (after the message
    // "No serial port selected") when there is no port to choose.
    bool ChoosePort();
    // The port preparation: choose the port, store the choice, close, open, purge, RTS pulse.
    // false when the command must stop (no port selected); a serial failure throws SerialError.
    bool OpenModulePort();
    // Opens the port when closed, then 100 ms, RTS on, 500 ms, RTS off, 100 ms. An abort ends
    // the pauses of a pulse before the dialogue early; the pulse that ends a command (whole)
    // always lasts its time, for it is what resets the module.
    enum class Pulse { Cut, Whole };
    void PulseRts(Pulse pulse = Pulse::Cut);
    // True when an answer byte is waiting or arrives within timeoutMs; else reports the missing
    // answer (log line, failure colour, message, events processed once) and gives false. A wait
    // that an abort ended gives false and reports nothing: see AbortPending.
    bool WaitForModule(int timeoutMs);
    // An abort has been asked where the dialogue takes one: the waits end early, and the
    // dialogue ends as aborted. Once the pages are sent, the module's check runs to its end.
    bool AbortPending() const { return abortable_ && view_.AbortPending(); }
    void SetAbortable(bool abortable) { abortable_ = abortable; }
    // A Program has asked the module to take a new image: its flash is erased or partly
    // written until the programming ends well.
    bool FlashTouched() const { return flashTouched_; }
    void SetFlashTouched(bool touched) { flashTouched_ = touched; }

    // SerialPortListener: the connect, disconnect and RTS lines of the status log.
    void PortOpening(const std::string& name) override;
    void PortClosed(const std::string& name) override;
    void RtsUnavailable(const std::string& name) override;

  private:
    SerialPort& port_;
    ModuleView& view_;
    std::function<PortSelection()> selection_;
    std::string settingsPath_;
    bool flashTouched_ = false;
    bool abortable_ = true;
};

// ---- Dialogues ---------------------------------------------------------------------------------
inline constexpr std::size_t kPageSize = protocol::kPageSize;
inline constexpr std::size_t kPageCount = protocol::kPageCount;
inline constexpr std::size_t kBlockSize = protocol::kBlockSize;

enum class ProgramOutcome { Success, ChecksumMismatch, Failed, Aborted };

// The programming dialogue on a prepared port: request, erase, 4,096 pages, the module's check
// and the checksum comparison with image bytes 0xFFFFE and 0xFFFFF.
ProgramOutcome ProgramModule(ModuleLink& link, ConstImage image);

enum class ReadOutcome { Complete, NoAnswer, ShortBlock, UnexpectedData, Aborted };

// The read dialogue on a prepared port: 4,096 blocks of 256 bytes into readBack, each block
// received first into block (at least 256 bytes). The module sends only when asked: bytes
// waiting when the next request is due end the read (UnexpectedData).
ReadOutcome ReadModule(ModuleLink& link, Image readBack, std::span<std::uint8_t> block);

// The first offset where the two images differ, if any.
std::optional<std::size_t> FirstDifference(ConstImage a, ConstImage b);

enum class VerifyOutcome { Equal, Different, NotRead };

// Prepares the port, reads the flash and compares it with image (the caption, log lines,
// colours and port closing of the verify). nullopt when no port is selected.
std::optional<VerifyOutcome> VerifyModule(ModuleLink& link, ConstImage image, Image readBack,
                                          std::span<std::uint8_t> block);

// ---- The whole commands, shared by the window and the command-line tool ---------------------
// Each leaves the port closed however it ends: a SerialError that ends it closes the port on
// its way out (disconnect line included), so the next command starts from a closed port.

// RTS pulse on the chosen port, port preparation, programming, RTS pulse, close.
// nullopt when it stopped before the dialogue (no port selected).
std::optional<ProgramOutcome> RunProgram(ModuleLink& link, ConstImage image);
// Port preparation, RTS pulse, read, RTS pulse, close, caption "Waiting".
std::optional<ReadOutcome> RunRead(ModuleLink& link, Image readBack, std::span<std::uint8_t> block);
// Verify (port preparation, read, compare), RTS pulse, close.
std::optional<VerifyOutcome> RunVerify(ModuleLink& link, ConstImage image, Image readBack,
                                       std::span<std::uint8_t> block);

} // namespace oktu
