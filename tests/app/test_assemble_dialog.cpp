// The "Assemble…" dialog in the window: a set of one file per track assembled into the image and
// the fields (one undoable step), its refusals naming and showing the row, set files read and
// written, a row heard through the window's output.
#include "AssembleDialog.h"
#include "DemoSound.h"
#include "FakeAudioOutput.h"
#include "ImageFiles.h"
#include "SetFile.h"
#include "Shortcuts.h"
#include "TestFiles.h"
#include "TimeText.h"
#include "TrackSettings.h"
#include "UserText.h"
#include "WaveformStrip.h"
#include "WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>

#include <cmath>
#include <sys/stat.h>

using namespace oktu;
using namespace oktu::test;

namespace {

// The sample a field text addresses.
std::int64_t SampleOf(const QString& text) {
    const double t = TextToFloat(text.toStdString());
    return static_cast<std::int64_t>(std::trunc(t * kModuleRate + 128.0)) - 128;
}

QString Joined(const QStringList& lines) {
    return lines.join('\n');
}

struct Window : WindowFixture {
    FakeAudioOutput out;
    sound::DemoSound demo = sound::MakeDemoSound();
    std::array<sound::DemoPiece, 20> pieces = sound::DemoPieces(demo);
    ~Window() { form.reset(); } // the dialog may still be playing into `out`

    TForm1& Open() {
        audio = &out;
        TForm1& f = Make();
        // The demo set: a file of the module's form per piece, and the set file beside them.
        for (const sound::DemoPiece& p : pieces) {
            const auto wave =
                sound::ModuleWave(std::span(demo.samples).subspan(p.begin, p.end - p.begin));
            WriteFile(Path(QString::fromStdString(p.fileName)),
                      QByteArray(reinterpret_cast<const char*>(wave.data()),
                                 static_cast<qsizetype>(wave.size())));
        }
        WriteFile(Path("set.txt"), QByteArray::fromStdString(sound::DemoSetFile(pieces)));
        return f;
    }
    // The dialog, opened by its key.
    AssembleDialog& Dialog() {
        form->Keys().Action(WindowCommand::Assemble)->trigger();
        return *form->Assembler();
    }
    void LoadSet(AssembleDialog& d, const QString& path) {
        prompter.ExpectOpen("Set files|*.txt", path);
        d.Controls().LoadSetButton->click();
    }
    QStringList Log() const { return form->Controls().Memo1->toPlainText().split('\n'); }
    QStringList TrackTexts() const {
        QStringList texts;
        for (int n = 1; n <= kTrackFieldCount; ++n) {
            texts << form->Controls().Edit(n)->text();
        }
        return texts;
    }
};

} // namespace

class TestAssembleDialog : public QObject {
    Q_OBJECT
  private slots:
    void assembledSetFillsTheImageAndFieldsAsOneStep();
    void assemblyTakesTheBoxes_data();
    void assemblyTakesTheBoxes();
    void refusalNamesAndShowsTheRow_data();
    void refusalNamesAndShowsTheRow();
    void setFileWrittenAndReadBack();
    void refusedSetFileLeavesTheRows_data();
    void refusedSetFileLeavesTheRows();
    void rowIsHeardThroughTheWindowsOutput();
    void filesDroppedOntoARowFillItAndTheRowsAfter();
    void setNeverSavedIsNamedByItsFolder();
};

void TestAssembleDialog::assembledSetFillsTheImageAndFieldsAsOneStep() {
    Window w;
    TForm1& f = w.Open();
    const QStringList before = w.TrackTexts();
    AssembleDialog& d = w.Dialog();
    QVERIFY(d.isVisible());
    w.LoadSet(d, w.Path("set.txt"));
    for (std::size_t slot = 0; slot < sound::kSlotCount; ++slot) {
        // The demo gives the gun track in two parts.
        QCOMPARE(d.File(slot).isEmpty(), slot == sound::kGunSlot);
    }
    // Untrimmed, every end falls where its piece ends: the demo's own ends.
    d.Controls().Trim->setChecked(false);
    d.Controls().AssembleButton->click();
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
    QVERIFY(!d.isVisible());

    for (int n = 1; n <= kTrackFieldCount; ++n) {
        QCOMPARE(SampleOf(f.Controls().Edit(n)->text()),
                 static_cast<std::int64_t>(w.demo.ends[static_cast<std::size_t>(n - 1)]));
    }
    // The sound is in the image where a converted import puts it, and the strip shows it.
    QCOMPARE(f.Controls().Strip->Controls().View->Sound().size(), w.demo.samples.size());
    const auto image = f.Document().Bytes().subspan(kSoundOffset, w.demo.samples.size());
    QVERIFY(std::equal(image.begin(), image.end(), d.Result()->samples.begin()));
    QVERIFY(f.Document().SoundLoaded());
    QVERIFY(f.Document().Modified());
    QVERIFY(TitleText(f).endsWith(QDir::toNativeSeparators(w.Path("set.txt"))));
    // The report in the log, after the file's name.
    const QStringList log = w.Log();
    QVERIFY2(log.filter("Assembled 20 pieces").size() == 1, qPrintable(Joined(log)));
    QVERIFY2(!log.filter("Level: gain").isEmpty(), qPrintable(Joined(log)));

    // One undo takes all 21 ends back, one redo brings them again.
    const QStringList assembled = w.TrackTexts();
    f.Keys().Action(WindowCommand::Undo)->trigger();
    QCOMPARE(w.TrackTexts(), before);
    f.Keys().Action(WindowCommand::Redo)->trigger();
    QCOMPARE(w.TrackTexts(), assembled);
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));

    // With the trim, each running track loops smoothly: its end moves back, never forward.
    AssembleDialog& again = w.Dialog();
    again.Controls().Trim->setChecked(true);
    again.Controls().AssembleButton->click();
    QVERIFY(!again.isVisible());
    bool moved = false;
    for (std::size_t k = 0; k < again.Result()->pieces.size(); ++k) {
        moved = moved || again.Result()->pieces[k].trimmed > 0;
    }
    QVERIFY(moved);
    QCOMPARE(SampleOf(f.Controls().Edit(1)->text()), static_cast<std::int64_t>(w.demo.ends[0]));
    QVERIFY(SampleOf(f.Controls().Edit(21)->text()) < static_cast<std::int64_t>(w.demo.ends[20]));
}

void TestAssembleDialog::assemblyTakesTheBoxes_data() {
    QTest::addColumn<double>("peak");
    QTest::addColumn<double>("trimMs");
    QTest::newRow("trim within 1 ms") << sound::kDefaultPeakDbfs << 1.0;
    QTest::newRow("trim within 5 ms") << sound::kDefaultPeakDbfs << 5.0;
    QTest::newRow("trim within 200 ms") << sound::kDefaultPeakDbfs << 200.0;
    QTest::newRow("peak -12 dBFS") << -12.0 << sound::kDefaultTrimMs;
}

// The peak and the trim's reach are the boxes' values: the dialog assembles what the sound room
// makes of the set with them, which differs from what the start values make.
void TestAssembleDialog::assemblyTakesTheBoxes() {
    QFETCH(double, peak);
    QFETCH(double, trimMs);
    Window w;
    TForm1& f = w.Open();
    AssembleDialog& d = w.Dialog();
    w.LoadSet(d, w.Path("set.txt"));
    d.Controls().Peak->setValue(peak);
    d.Controls().TrimMs->setValue(trimMs);
    d.Controls().AssembleButton->click();
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
    QVERIFY(d.Result().has_value());

    const sound::SoundSet set = sound::ReadSetFile(FileBytes(w.Path("set.txt")).toStdString()).set;
    const std::filesystem::path folder = w.dir.path().toStdString();
    sound::AssembleOptions options;
    options.peakDbfs = peak;
    options.trimMs = trimMs;
    const sound::AssembleResult want = sound::Assemble(set, folder, options);
    // The start values' assembly, the same for every row (the demo set's files are).
    static const std::optional<sound::AssembledSound> start =
        sound::Assemble(set, folder, {}).sound;
    QVERIFY(want.sound && start);
    QVERIFY2(want.sound->samples != start->samples || want.sound->fieldTexts != start->fieldTexts,
             "the row must tell its values from the start values");
    QVERIFY(d.Result()->samples == want.sound->samples);
    QVERIFY(d.Result()->fieldTexts == want.sound->fieldTexts);
    QCOMPARE(f.Controls().Edit(2)->text(), Q(want.sound->fieldTexts[1]));
}

void TestAssembleDialog::refusalNamesAndShowsTheRow_data() {
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("file"); // in the set's folder; empty: the row cleared
    QTest::addColumn<QString>("reason");
    QTest::newRow("no file") << 4 << QString() << "no file for track 5";
    QTest::newRow("missing file") << 7 << "gone.wav"
                                  << "there is no such file";
    QTest::newRow("folder") << 2 << "folder.wav"
                            << "not a regular file";
    QTest::newRow("fifo") << 19 << "pipe.wav"
                          << "not a regular file";
    QTest::newRow("no sound") << 10 << "text.wav"
                              << "not a sound file";
    QTest::newRow("empty sound") << 17 << "empty.wav"
                                 << "it holds no sound";
    QTest::newRow("gun with its parts") << 18 << "track01.wav"
                                        << "exclude each other";
}

void TestAssembleDialog::refusalNamesAndShowsTheRow() {
    QFETCH(int, slot);
    QFETCH(QString, file);
    QFETCH(QString, reason);
    Window w;
    TForm1& f = w.Open();
    QDir(w.dir.path()).mkdir("folder.wav");
    QCOMPARE(mkfifo(QFile::encodeName(w.Path("pipe.wav")).constData(), 0600), 0);
    WriteFile(w.Path("text.wav"), "just some words, not a sound at all\n");
    const auto empty = sound::ModuleWave({});
    WriteFile(w.Path("empty.wav"), QByteArray(reinterpret_cast<const char*>(empty.data()),
                                              static_cast<qsizetype>(empty.size())));
    const QStringList before = w.TrackTexts();
    AssembleDialog& d = w.Dialog();
    w.LoadSet(d, w.Path("set.txt"));
    d.SetFile(static_cast<std::size_t>(slot), file.isEmpty() ? QString() : w.Path(file));

    d.Controls().AssembleButton->click();
    QCOMPARE(w.prompter.shown.size(), 2); // the set's choice, then the refusal
    const QString message = w.prompter.shown.last().text;
    QVERIFY2(message.contains(reason), qPrintable(message));
    QVERIFY2(message.contains(Q(sound::SlotWords(static_cast<std::size_t>(slot)))),
             qPrintable(message));
    // The row is shown, the reason stays in the dialog, and nothing reached the window.
    QVERIFY(d.isVisible());
    QCOMPARE(d.BlamedRow(), std::optional<std::size_t>(static_cast<std::size_t>(slot)));
    QCOMPARE(d.Controls().Table->currentRow(), slot);
    QCOMPARE(d.Controls().Status->text(), message);
    QVERIFY(!d.Result());
    QCOMPARE(w.TrackTexts(), before);
    QVERIFY(!f.Document().SoundLoaded());
    QVERIFY(f.Controls().Strip->Controls().View->Sound().empty());

    // Given a good file, the row is no longer blamed and the set assembles.
    if (slot == static_cast<int>(sound::kGunSlot)) {
        // The gun track as its two parts only.
        d.SetFile(sound::kGunSlot, QString());
        QVERIFY(!d.BlamedRow());
        d.Controls().AssembleButton->click();
        QVERIFY(!d.isVisible());
        QVERIFY(f.Document().SoundLoaded());
        QCOMPARE(w.prompter.shown.size(), 2); // no box more
        return;
    }
    d.SetFile(static_cast<std::size_t>(slot),
              w.Path(QString::fromStdString(
                  w.pieces[static_cast<std::size_t>(slot == 19 ? 18 : slot)].fileName)));
    QVERIFY(!d.BlamedRow());
    d.Controls().AssembleButton->click();
    QVERIFY(!d.isVisible());
    QVERIFY(f.Document().SoundLoaded());
    QCOMPARE(w.prompter.shown.size(), 2);
}

void TestAssembleDialog::setFileWrittenAndReadBack() {
    Window w;
    w.Open();
    AssembleDialog& d = w.Dialog();
    // Saving rows that name nothing writes nothing.
    w.prompter.ExpectMessage("The set names no file yet: there is nothing to save");
    d.Controls().SaveSetButton->click();
    // Files chosen row by row (the gun track as one file), then saved beside them.
    for (std::size_t slot = 0; slot < 18; ++slot) {
        w.prompter.ExpectOpen(text::kPieceFilter,
                              w.Path(QString::fromStdString(w.pieces[slot].fileName)));
        d.ChooseFile(slot);
    }
    QDir(w.dir.path()).mkdir("sub");
    const QString gun = w.Path("sub/gun shot.wav");
    QVERIFY(QFile::copy(w.Path(QString::fromStdString(w.pieces[18].fileName)), gun));
    w.prompter.ExpectOpen(text::kPieceFilter, gun);
    d.ChooseFile(sound::kGunSlot);
    w.prompter.ExpectSave("Set files|*.txt", w.Path("mine.txt"), "txt");
    d.Controls().SaveSetButton->click();
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
    QCOMPARE(d.SetPath(), w.Path("mine.txt"));

    // The file names the paths relative to its folder, and reads back as the rows.
    const QByteArray content = FileBytes(w.Path("mine.txt"));
    QVERIFY2(content.contains("\ngun sub/gun shot.wav\n"), content.constData());
    const sound::SetFileRead read = sound::ReadSetFile(content.toStdString());
    QVERIFY(!read.refusal);
    for (std::size_t slot = 0; slot < sound::kSlotCount; ++slot) {
        QCOMPARE(read.set.pieces[slot].has_value(), !d.File(slot).isEmpty());
    }
    QCOMPARE(read.set.pieces[3]->path, w.pieces[3].fileName);

    // Loaded into cleared rows, the set gives the same files.
    std::array<QString, sound::kSlotCount> chosen;
    for (std::size_t slot = 0; slot < sound::kSlotCount; ++slot) {
        chosen[slot] = d.File(slot);
        d.SetFile(slot, QString());
    }
    w.LoadSet(d, w.Path("mine.txt"));
    for (std::size_t slot = 0; slot < sound::kSlotCount; ++slot) {
        QCOMPARE(d.File(slot), chosen[slot]);
    }
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestAssembleDialog::refusedSetFileLeavesTheRows_data() {
    QTest::addColumn<QByteArray>("content"); // empty: a FIFO
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown track") << QByteArray("1 a.wav\n2 b.wav\nidle c.wav\n")
                                   << "<set>: line 3: unknown track 'idle'; a track is 1 to 18, "
                                      "gun, shoot or breech";
    QTest::newRow("given twice") << QByteArray("2 a.wav\n2 b.wav\n")
                                 << "<set>: line 2: 2 is given twice (first on line 1)";
    QTest::newRow("fifo") << QByteArray() << QString(oktu::text::kCannotOpenFile);
}

void TestAssembleDialog::refusedSetFileLeavesTheRows() {
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    Window w;
    w.Open();
    const QString set = w.Path("bad.txt");
    if (content.isEmpty()) {
        QCOMPARE(mkfifo(QFile::encodeName(set).constData(), 0600), 0);
    } else {
        WriteFile(set, content);
    }
    AssembleDialog& d = w.Dialog();
    w.LoadSet(d, w.Path("set.txt"));
    std::array<QString, sound::kSlotCount> rows;
    for (std::size_t slot = 0; slot < sound::kSlotCount; ++slot) {
        rows[slot] = d.File(slot);
    }
    w.LoadSet(d, set);
    QCOMPARE(w.prompter.shown.size(), 3);
    QString shown = w.prompter.shown.last().text;
    shown.replace(QDir::toNativeSeparators(set), "<set>");
    QVERIFY2(shown.startsWith(message), qPrintable(shown));
    for (std::size_t slot = 0; slot < sound::kSlotCount; ++slot) {
        QCOMPARE(d.File(slot), rows[slot]);
    }
    QCOMPARE(d.SetPath(), w.Path("set.txt"));
}

void TestAssembleDialog::rowIsHeardThroughTheWindowsOutput() {
    Window w;
    w.Open();
    AssembleDialog& d = w.Dialog();
    w.LoadSet(d, w.Path("set.txt"));
    const auto* play = qobject_cast<QToolButton*>(d.Controls().Table->cellWidget(5, 3));
    QVERIFY(play != nullptr);
    QCOMPARE(play->text(), QString("Play"));
    d.TogglePlay(5);
    QCOMPARE(w.out.starts, 1);
    QCOMPARE(play->text(), QString("Stop"));
    // Again stops it; a row without a file cannot be played.
    d.TogglePlay(5);
    QCOMPARE(play->text(), QString("Play"));
    QVERIFY(w.out.stops >= 1);
    const auto* gunPlay =
        qobject_cast<QToolButton*>(d.Controls().Table->cellWidget(sound::kGunSlot, 3));
    QVERIFY(!gunPlay->isEnabled());
    // A file that cannot be heard says why in the dialog and shows its row; nothing plays.
    d.SetFile(6, w.Path("gone.wav"));
    d.TogglePlay(6);
    QCOMPARE(w.out.starts, 1);
    QCOMPARE(d.BlamedRow(), std::optional<std::size_t>(6));
    QVERIFY2(d.Controls().Status->text().endsWith("cannot be played: there is no such file"),
             qPrintable(d.Controls().Status->text()));
    // Closing the dialog stops what it plays.
    d.TogglePlay(2);
    QCOMPARE(w.out.starts, 2);
    const int stops = w.out.stops;
    d.reject();
    QVERIFY(w.out.stops > stops);
}

void TestAssembleDialog::filesDroppedOntoARowFillItAndTheRowsAfter() {
    Window w;
    w.Open();
    AssembleDialog& d = w.Dialog();
    d.resize(800, 900);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(w.Path("track03.wav")),
                  QUrl::fromLocalFile(w.Path("track04.wav")), QUrl("https://example.org/x.wav")});
    const QRect row = d.Controls().Table->visualItemRect(d.Controls().Table->item(2, 1));
    QVERIFY(row.isValid());
    QDragEnterEvent enter(row.center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(d.Controls().Table->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(row.center()), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(d.Controls().Table->viewport(), &drop);
    QCOMPARE(d.File(1), QString());
    QCOMPARE(d.File(2), w.Path("track03.wav"));
    QCOMPARE(d.File(3), w.Path("track04.wav"));
    QCOMPARE(d.File(4), QString()); // only local files are taken
    // Something that is no file is not taken.
    QMimeData words;
    words.setText("track05.wav");
    QDragEnterEvent refused(row.center(), Qt::CopyAction, &words, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(d.Controls().Table->viewport(), &refused);
    QVERIFY(!refused.isAccepted());
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestAssembleDialog::setNeverSavedIsNamedByItsFolder() {
    Window w;
    TForm1& f = w.Open();
    AssembleDialog& d = w.Dialog();
    QStringList files;
    for (std::size_t k = 0; k < 18; ++k) {
        files << w.Path(QString::fromStdString(w.pieces[k].fileName));
    }
    d.DropFiles(0, files);
    d.DropFiles(sound::kShootSlot, {w.Path(QString::fromStdString(w.pieces[18].fileName)),
                                    w.Path(QString::fromStdString(w.pieces[19].fileName))});
    d.Controls().AssembleButton->click();
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
    QVERIFY(!d.isVisible());
    QCOMPARE(d.SetPath(), QString());
    QVERIFY2(TitleText(f).endsWith(QDir::toNativeSeparators(w.dir.path())),
             qPrintable(TitleText(f)));
    QVERIFY(f.Document().SoundLoaded());
    QCOMPARE(SampleOf(f.Controls().Edit(1)->text()), static_cast<std::int64_t>(w.demo.ends[0]));
}

QTEST_MAIN(TestAssembleDialog)
#include "test_assemble_dialog.moc"
