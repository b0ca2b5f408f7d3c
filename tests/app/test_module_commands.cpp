// Program, Read and Verify through the window, with the module played in-process: the busy
// state, the build before programming, the abort button, closing during a task, and the
// save and open steps around the dialogues.
#include "DocumentTestAccess.h"
#include "ImageBuild.h"
#include "ModuleLink.h"
#include "QtText.h"
#include "ScriptedModule.h"
#include "TestFiles.h"
#include "WindowFixture.h"

#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QToolButton>

#include <algorithm>
#include <utility>

using namespace oktu;
using namespace oktu::test;

namespace {

// Only b's length is checked, so a is taken to hold kImageSize bytes. The check has to come first:
// this form of std::equal reads as many bytes from b as a has, and a shorter file would be read
// past its end.
bool Same(ConstImage a, std::span<const std::uint8_t> b) {
    return b.size() == kImageSize && std::equal(a.begin(), a.end(), b.begin());
}

// A window with an image ready to program, talking to a scripted module.
struct ModuleWindow : WindowFixture {
    ScriptedModule module;
    ModuleWindow() {
        // The port is set before Make() creates the window; the image can only be filled in
        // afterwards, because form->Document() needs the window.
        port = &module;
        Make();
        const auto image = PatternImage(7);
        std::ranges::copy(image, form->Document().Bytes().begin());
        // The bytes are written straight into the document, so the ready flag is set by hand.
        // Tests for the case without an image switch it off again.
        DocumentTestAccess::SetImageReady(form->Document(), true);
    }
    // The module is a member of this struct while form belongs to the base, and C++ destroys
    // derived members before base ones. Without the reset the window would outlive the module it
    // talks to.
    ~ModuleWindow() { form.reset(); } // the window lets go of the port before the port goes
    TForm1& f() { return *form; }
};

} // namespace

// Qt Test runs each private slot as a test and takes the rows for a test from the slot of the same
// name ending in _data. Every test builds its own ModuleWindow, so nothing carries over between
// tests or rows. Boxes are announced to the prompter before the click that raises them, and each
// test ends with Clean(), so that a box nobody announced fails it.
class TestModuleCommands : public QObject {
    Q_OBJECT
  private slots:
    void programNeedsAnImage();
    void programFirstPulseGoesToTheChosenPort();
    void programBuildsFirstWhenModified_data();
    void programBuildsFirstWhenModified();
    void abortWhileProgramming();
    void closingDuringATask_data();
    void closingDuringATask();
    void clearTracksDuringATaskKeepsTheAbortButton();
    void noPortSelected();
    void readSavesACompleteImage();
    void readSavesNothingAfterAShortBlock();
    void readSavesNothingAfterUnexpectedData();
    void verifyWithoutImageAsksForOne();
    void verifyReportsTheFirstDifference_data();
    void verifyReportsTheFirstDifference();
};

void TestModuleCommands::programNeedsAnImage() {
    ModuleWindow w;
    DocumentTestAccess::SetImageReady(w.f().Document(), false);
    w.prompter.ExpectMessage(text::kNothingToProgram);
    w.f().Controls().ProgramFlash->click();
    QVERIFY(w.module.Ops().empty());
    QCOMPARE(w.f().Log().Lines(), QStringList{QString()});
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestModuleCommands::programFirstPulseGoesToTheChosenPort() {
    ModuleWindow w;
    // Rows count from 0: row 1 is the second port and row 2 the third rate. The same two digits, 1
    // and 2, open the settings file checked below.
    w.f().Controls().cmbPort->setCurrentRow(1);     // COM2
    w.f().Controls().lstBaudRate->setCurrentRow(2); // 57600
    w.f().Controls().ProgramFlash->click();
    QVERIFY(w.WaitForTask());
    const auto& ops = w.module.Ops();
    // A failed QVERIFY returns from the test, so this also guards the indexing of ops[0] to
    // ops[3].
    QVERIFY(ops.size() > 4);
    QCOMPARE(ops[0], std::string("SetName COM2"));
    QCOMPARE(ops[1], std::string("SetRate 57600"));
    QCOMPARE(ops[2], std::string("Open"));
    QCOMPARE(ops[3], std::string("RtsOn"));
    QCOMPARE(w.f().Log().Lines().at(1), QString("Connected to: COM2 at: 57600Bauds"));
    QVERIFY(Same(w.module.Flash(), WorkingImage(w.f())));
    QCOMPARE(w.f().Controls().GroupBoxProgress->title(), Q(text::kProgrammingSuccessful));
    QCOMPARE(w.f().Progress().Colour(), looks::kSuccess);
    QCOMPARE(w.f().Log().Lines().last(), QString("Disconnected to:COM2"));
    // The second port and the third rate, then the port's name for the next start.
    QCOMPARE(FileBytes(w.Path("OKTU.ini")), QByteArray("12\nCOM2\n"));
    // isHidden() reads the button's own state, so the check also works when the window itself was
    // never shown.
    QVERIFY(!w.f().Tasks().Running() && w.f().Controls().AbortButton->isHidden());
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestModuleCommands::programBuildsFirstWhenModified_data() {
    QTest::addColumn<bool>("soundLoaded");
    QTest::addColumn<bool>("saveChosen");
    QTest::addColumn<bool>("programmed");
    QTest::newRow("refused build: nothing sent") << false << false << false;
    // Cancelling the save does not cancel the programming: the image is already built in memory
    // and is sent from there. In the row above, saveChosen plays no part, because the build is
    // refused before a save dialog can come up.
    QTest::newRow("save cancelled: the new image is sent") << true << false << true;
    QTest::newRow("saved: the new image is sent") << true << true << true;
}

void TestModuleCommands::programBuildsFirstWhenModified() {
    QFETCH(bool, soundLoaded);
    QFETCH(bool, saveChosen);
    QFETCH(bool, programmed);
    ModuleWindow w;
    TForm1& f = w.f();
    const QStringList tracks = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",    "9",  "10",  "11",
                                "12", "13", "14", "15", "16", "17", "18", "18.5", "19", "19.5"};
    // Fields count from 1 and the list from 0, so field 19 gets tracks[18], which is "18.5".
    // Filling the fields is what makes the document modified, as the check after the loop
    // confirms.
    for (int n = 1; n <= 21; ++n) {
        SetField(f, n, tracks[n - 1]);
    }
    DocumentTestAccess::SetSoundLoaded(f.Document(), soundLoaded);
    QVERIFY(f.Document().Modified());
    w.prompter.ExpectQuestion(text::kSaveBeforeProgramming, Answer::Ok);
    if (!soundLoaded) {
        w.prompter.ExpectMessage(text::kOpenSoundFirst);
    } else {
        w.prompter.ExpectSave(text::kSaveBinFilter,
                              saveChosen ? std::optional(w.Path("new.bin")) : std::nullopt);
    }
    // This has to be a copy: WorkingImage() shows the live bytes, and a view of them would be
    // compared with itself after the click.
    const std::vector<std::uint8_t> before(WorkingImage(f).begin(), WorkingImage(f).end());
    f.Controls().ProgramFlash->click();
    // The wait must succeed in the refused row too, where the module sees no operation at all.
    QVERIFY(w.WaitForTask());
    if (!programmed) {
        QVERIFY(w.module.Ops().empty());
        QVERIFY(std::ranges::equal(before, WorkingImage(f)));
    } else {
        QCOMPARE(WorkingImage(f)[0x3], std::uint8_t{0x00}); // entry 1 = "1" s: 00 3D 89
        QCOMPARE(WorkingImage(f)[0x4], std::uint8_t{0x3D});
        QCOMPARE(WorkingImage(f)[0x5], std::uint8_t{0x89});
        QVERIFY(HasSignature(WorkingImage(f)));
        QVERIFY(Same(w.module.Flash(), WorkingImage(f)));
        // Sending the image to the module does not count as saving it: after a cancelled save the
        // document is still modified.
        QCOMPARE(f.Document().Modified(), !saveChosen);
        if (saveChosen) {
            QVERIFY(Same(WorkingImage(f), std::span(reinterpret_cast<const std::uint8_t*>(
                                                        FileBytes(w.Path("new.bin")).constData()),
                                                    kImageSize)));
        }
    }
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestModuleCommands::abortWhileProgramming() {
    ModuleWindow w;
    TForm1& f = w.f();
    // The hook is set before the click and runs from inside the task when page 40 arrives. Widgets
    // may only be touched on the window's thread, so the click on the abort button goes through
    // OnWindowThread.
    w.module.At(ScriptedModule::Step::Page(40), [&] {
        w.OnWindowThread([&] {
            w.prompter.ExpectQuestion(text::kAbortQuestion, Answer::Yes);
            f.Controls().AbortButton->click();
        });
    });
    f.Controls().ProgramFlash->click();
    QVERIFY(w.WaitForTask());
    QVERIFY(w.module.PagesReceived() > 40);
    // Pages count from 0, so 41 have arrived when the hook runs. The task may take in up to 16
    // more before it notices the abort, which makes 57 at most.
    QVERIFY(w.module.PagesReceived() <= 41 + 16);
    QCOMPARE(f.Controls().GroupBoxProgress->title(), Q(text::kWaiting));
    QCOMPARE(f.Log().Lines().filter(text::kTaskAborted).size(), 1);
    // The command still makes its closing RTS pulse and closes the port.
    const auto& ops = w.module.Ops();
    // The extra parentheses around the expected vector are needed: the preprocessor does not see
    // braces as grouping and would split the macro's arguments at the commas.
    QCOMPARE(std::vector(ops.end() - 3, ops.end()),
             (std::vector<std::string>{"RtsOn", "RtsOff", "Close"}));
    QVERIFY(!f.Tasks().Running() && f.Controls().AbortButton->isHidden() &&
            f.Controls().Panel1->isEnabled());
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestModuleCommands::closingDuringATask_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("No: the task goes on") << false;
    QTest::newRow("Yes: the task stops, then the window closes") << true;
}

void TestModuleCommands::closingDuringATask() {
    QFETCH(bool, yes);
    ModuleWindow w;
    TForm1& f = w.f();
    // The window must really be on screen, because isVisible() is how the test tells a refused
    // close from an accepted one.
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    bool refused = false;
    w.module.At(ScriptedModule::Step::Page(20), [&] {
        w.OnWindowThread([&] {
            w.prompter.ExpectQuestion(text::kAbortQuestion, yes ? Answer::Yes : Answer::No);
            // The document is marked modified only here, with the task already running. Done
            // before the click, it would make Program ask about saving and build a new image
            // first. The mark brings up the window's own closing question, and answering that with
            // No still lets the window close.
            if (yes) {
                // The window closes once the task has returned, after its own question.
                DocumentTestAccess::SetModified(f.Document(), true);
                w.prompter.ExpectQuestion(text::kCloseQuestion, Answer::No);
            }
            f.close(); // refused while the task runs
            refused = f.isVisible();
        });
    });
    f.Controls().ProgramFlash->click();
    QVERIFY(w.WaitForTask());
    QVERIFY(refused);
    if (yes) {
        // The hook runs with 21 pages received; with the 16 pages of slack allowed in
        // abortWhileProgramming that gives 37, still under 40.
        QVERIFY(w.module.PagesReceived() < 40);
        QCOMPARE(f.Controls().GroupBoxProgress->title(), Q(text::kWaiting));
        // The close follows the end of the task, so the window may still be visible when
        // WaitForTask() returns; the check is repeated until it is gone.
        QTRY_VERIFY(!f.isVisible());
    } else {
        QCOMPARE(w.module.PagesReceived(), kPageCount);
        QCOMPARE(f.Controls().GroupBoxProgress->title(), Q(text::kProgrammingSuccessful));
        // Turns the event loop a little longer, so that a close still pending by mistake would
        // show.
        QTest::qWait(20);
        QVERIFY(f.isVisible());
    }
    // After No the flash must equal the image (true != false); after Yes it must differ, being
    // only partly written (false != true).
    QVERIFY(Same(w.module.Flash(), WorkingImage(f)) != yes);
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestModuleCommands::clearTracksDuringATaskKeepsTheAbortButton() {
    // "Clear tracks" stays usable during a task; it must not take away the way to abort it.
    ModuleWindow w;
    TForm1& f = w.f();
    bool abortShown = false;
    w.module.At(ScriptedModule::Step::Page(5), [&] {
        w.OnWindowThread([&] {
            w.prompter.ExpectQuestion(text::kClearQuestion, Answer::Yes);
            f.Controls().ClearButton->click();
            // Noted while the task runs, since the button is hidden at the end in any case and a
            // later look would prove nothing.
            abortShown = !f.Controls().AbortButton->isHidden();
        });
    });
    f.Controls().ProgramFlash->click();
    QVERIFY(w.WaitForTask());
    QVERIFY(abortShown);
    QCOMPARE(w.module.PagesReceived(), kPageCount); // the task ran on to its end
    QVERIFY(f.Controls().AbortButton->isHidden());
    QVERIFY(!f.Document().ImageReady()); // the clear itself took effect
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestModuleCommands::noPortSelected() {
    ModuleWindow w;
    w.ports.clear();
    // The window was made with the ports still listed, so the form is set up again after the list
    // is emptied.
    w.f().InitForm();
    DocumentTestAccess::SetImageReady(w.f().Document(), true);
    w.prompter.ExpectMessage(Q(text::kNoPortSelected));
    w.f().Controls().ReadFlash->click();
    QVERIFY(w.WaitForTask());
    QVERIFY(w.module.Ops().empty());
    QVERIFY(!w.f().Tasks().Running() && w.f().Controls().AbortButton->isHidden());
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestModuleCommands::readSavesACompleteImage() {
    ModuleWindow w;
    // The window's own image comes from pattern 7. With pattern 3 in the module, a matching file
    // shows that the bytes came from the module and not from the document.
    const auto flash = PatternImage(3);
    std::copy(flash.begin(), flash.end(), w.module.Flash().begin());
    w.prompter.ExpectSave(text::kSaveBinFilter, w.Path("read.bin"));
    w.f().Controls().ReadFlash->click();
    QVERIFY(w.WaitForTask());
    const QByteArray saved = FileBytes(w.Path("read.bin"));
    QVERIFY(
        Same(w.module.Flash(), std::span(reinterpret_cast<const std::uint8_t*>(saved.constData()),
                                         static_cast<std::size_t>(saved.size()))));
    // The count is exact, so a request repeated or left out fails the test even if the saved bytes
    // are right.
    QCOMPARE(std::count(w.module.Sent().begin(), w.module.Sent().end(), 'R'), 4097);
    QCOMPARE(w.f().Controls().GroupBoxProgress->title(), Q(text::kWaiting));
    QCOMPARE(w.f().Log().Lines().last(),
             Q(text::kSavedPrefix) + w.Path("read.bin") + Q(text::kSavedSuffix));
    QCOMPARE(TitleText(w.f()), QString("OKTU V1.0  -  ") + w.Path("read.bin"));
    QVERIFY(!w.f().Tasks().Running());
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestModuleCommands::readSavesNothingAfterAShortBlock() {
    ModuleWindow w;
    // Blocks 0 to 8 arrive whole before this one falls short, so there is partial data that must
    // not be offered for saving.
    w.module.FailAt(ScriptedModule::Step::Block(9), ScriptedModule::Fault::Short);
    w.prompter.ExpectMessage(Q(text::kIncompleteBlock));
    w.f().Controls().ReadFlash->click(); // no save dialog
    QVERIFY(w.WaitForTask());
    QVERIFY(w.f().Log().Lines().contains(Q(text::kIncompleteBlock)));
    QCOMPARE(w.f().Progress().Colour(), looks::kFailure);
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestModuleCommands::readSavesNothingAfterUnexpectedData() {
    ModuleWindow w;
    w.module.FailAt(ScriptedModule::Step::Block(0), ScriptedModule::Fault::ExtraByte);
    w.prompter.ExpectMessage(Q(text::kUnexpectedData));
    w.f().Controls().ReadFlash->click(); // no save dialog
    QVERIFY(w.WaitForTask());
    QVERIFY(w.f().Log().Lines().contains(Q(text::kUnexpectedData)));
    QCOMPARE(w.f().Progress().Colour(), looks::kFailure);
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestModuleCommands::verifyWithoutImageAsksForOne() {
    ModuleWindow w;
    DocumentTestAccess::SetImageReady(w.f().Document(), false);
    w.prompter.ExpectMessage(text::kOpenFileToCompare);
    // The open dialog follows the message and is cancelled here, which leaves the document without
    // an image and the port untouched.
    w.prompter.ExpectOpen(text::kOpenBinFilter, std::nullopt);
    w.f().Controls().VerifyFlashClick->click();
    QVERIFY(w.module.Ops().empty());
    QVERIFY(!w.f().Document().ImageReady());
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestModuleCommands::verifyReportsTheFirstDifference_data() {
    QTest::addColumn<int>("offset"); // -1: none
    QTest::addColumn<QString>("caption");
    QTest::newRow("equal") << -1 << Q(text::kCheckingSuccessful);
    QTest::newRow("at 0") << 0 << Q(text::kCheckingFailedAt) + "00000";
    // The offset is shown as five hexadecimal digits with leading zeros, so 0x100 becomes 00100.
    QTest::newRow("at 0x00100") << 0x100 << Q(text::kCheckingFailedAt) + "00100";
    QTest::newRow("at the checksum") << 0xFFFFF << Q(text::kCheckingFailedAt) + "FFFFF";
}

void TestModuleCommands::verifyReportsTheFirstDifference() {
    QFETCH(int, offset);
    QFETCH(QString, caption);
    ModuleWindow w;
    std::ranges::copy(WorkingImage(w.f()), w.module.Flash().begin());
    if (offset >= 0) {
        // Flipping one bit changes the byte whatever its value, so exactly one place differs and
        // the reported offset can only be this one.
        w.module.Flash()[static_cast<std::size_t>(offset)] ^= 0x01;
    }
    w.f().Controls().VerifyFlashClick->click();
    QVERIFY(w.WaitForTask());
    QCOMPARE(w.f().Controls().GroupBoxProgress->title(), caption);
    QVERIFY(w.f().Log().Lines().contains(caption));
    QCOMPARE(w.f().Progress().Colour(), offset < 0 ? looks::kSuccess : looks::kFailure);
    QVERIFY(!w.module.IsOpen());
    QVERIFY(w.f().Document().ImageReady());
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included here, after the definition.
QTEST_MAIN(TestModuleCommands)
#include "test_module_commands.moc"
