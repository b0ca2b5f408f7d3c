// The Assemble dialog's range rows and where its rows come from: a set file with a range line
// read, saved and assembled with its range kept, ranges edited and added in the dialog, refusals
// that name the row for rows changed in the dialog and the set file's line for rows as read, and
// file choices that start where the set lives.
#include "AssembleDialog.h"
#include "DemoSound.h"
#include "FakeAudioOutput.h"
#include "SetFile.h"
#include "SoundFixtures.h"
#include "TestFiles.h"
#include "WindowFixture.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

#include <functional>

using namespace oktu;
using namespace oktu::test;

namespace {

constexpr int kRecordingRate = 22050;

// The set with every line number forgotten: what a set means, whichever file holds it.
sound::SoundSet WithoutLines(sound::SoundSet set) {
    for (auto& piece : set.pieces) {
        if (piece) {
            piece->line = 0;
        }
    }
    return set;
}

struct Window : WindowFixture {
    FakeAudioOutput out;
    sound::DemoSound demo = sound::MakeDemoSound();
    std::array<sound::DemoPiece, 20> pieces = sound::DemoPieces(demo);
    ~Window() { form.reset(); } // the dialog may still be playing into `out`

    // The window, the demo's pieces and two engine recordings in folder (under the fixture's),
    // and a set file there: tracks 1 and 18 and the gun track's two parts from the demo, the
    // running tracks from one recording.
    TForm1& Open(const QString& folder = QStringLiteral(".")) {
        audio = &out;
        TForm1& f = Make();
        QDir(dir.path()).mkpath(folder);
        for (const sound::DemoPiece& p : pieces) {
            const auto wave =
                sound::ModuleWave(std::span(demo.samples).subspan(p.begin, p.end - p.begin));
            WriteFile(In(folder, QString::fromStdString(p.fileName)),
                      QByteArray(reinterpret_cast<const char*>(wave.data()),
                                 static_cast<qsizetype>(wave.size())));
        }
        for (const auto& [name, firing] : {std::pair{"engine.wav", 30.0}, {"high.wav", 45.0}}) {
            const bool written = WriteSound(
                In(folder, name).toStdString(), SF_FORMAT_WAV | SF_FORMAT_FLOAT, kRecordingRate, 1,
                std::int64_t{3} * kRecordingRate, Engine(firing, 0.01, kRecordingRate));
            if (!written) {
                qFatal("the engine recording could not be written");
            }
        }
        const QByteArray set = "1 " + Name(0) + "\n2-17 engine.wav @1.0-1.5 0.8s\n18 " + Name(17) +
                               "\nshoot " + Name(18) + "\nbreech " + Name(19) + "\n";
        WriteFile(In(folder, "set.txt"), set);
        return f;
    }
    QString In(const QString& folder, const QString& name) const {
        return QDir::cleanPath(Path(folder + "/" + name));
    }
    QByteArray Name(std::size_t piece) const {
        return QByteArray::fromStdString(pieces[piece].fileName);
    }
    AssembleDialog& Dialog() {
        form->Keys().Action(WindowCommand::Assemble)->trigger();
        return *form->Assembler();
    }
    void LoadSet(AssembleDialog& d, const QString& path) {
        prompter.ExpectOpen("Set files|*.txt", path);
        d.Controls().LoadSetButton->click();
    }
    sound::SoundSet SetIn(const QString& path) const {
        const sound::SetFileRead read = sound::ReadSetFile(FileBytes(path).toStdString());
        if (read.refusal) {
            qWarning("%s", read.refusal->reason.c_str());
        }
        return WithoutLines(read.set);
    }
};

const RangeRowControls& RangeControls(const AssembleDialog& d, std::size_t row) {
    return d.Controls().Ranges->Rows().at(row);
}

} // namespace

class TestAssembleRows : public QObject {
    Q_OBJECT
  private slots:
    void rangeLineReadSavedAndAssembled();
    void rangesEditedAndAddedInTheDialog();
    void refusalNamesTheRowOrTheLine_data();
    void refusalNamesTheRowOrTheLine();
    void choicesStartWhereTheSetLives();
    void setFileNeverReplacesItsSounds_data();
    void setFileNeverReplacesItsSounds();
};

// A set file's range line is a range row: its tracks, speeds, length and recording, written
// again as it was read, assembled into running tracks made from the recording, and heard.
void TestAssembleRows::rangeLineReadSavedAndAssembled() {
    Window w;
    TForm1& f = w.Open();
    AssembleDialog& d = w.Dialog();
    w.LoadSet(d, w.Path("set.txt"));
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));

    QCOMPARE(d.Rows().Ranges().size(), std::size_t{1});
    const RangeRow& row = d.Rows().Ranges()[0];
    QCOMPARE(row.range, (sound::SpeedRange{1, 16, 1.0, 1.5, 0.8}));
    QCOMPARE(row.file, w.Path("engine.wav"));
    QCOMPARE(row.line, 2);
    const RangeRowControls& c = RangeControls(d, 0);
    QCOMPARE(c.First->value(), 2);
    QCOMPARE(c.Last->value(), 17);
    QCOMPARE(c.From->value(), 1.0);
    QCOMPARE(c.To->value(), 1.5);
    QCOMPARE(c.Seconds->value(), 0.8);
    QCOMPARE(c.File->text(), QDir::toNativeSeparators(w.Path("engine.wav")));
    // The tracks the range makes: no file of their own, shown as made, changed through the range.
    for (std::size_t slot = 0; slot < sound::kSlotCount; ++slot) {
        const bool made = slot >= 1 && slot <= 16;
        QCOMPARE(d.File(slot).isEmpty(), made || slot == sound::kGunSlot);
        const QString shown = d.Controls().Table->item(static_cast<int>(slot), 1)->text();
        QCOMPARE(shown.contains("engine.wav") && shown.contains("the range 2-17"), made);
        const auto* choose =
            qobject_cast<QToolButton*>(d.Controls().Table->cellWidget(static_cast<int>(slot), 2));
        QCOMPARE(choose->isEnabled(), !made);
    }

    // Saved elsewhere, the set file means the same set, the range line included.
    QDir(w.dir.path()).mkdir("copy");
    w.prompter.ExpectSave("Set files|*.txt", w.Path("copy/again.txt"), "txt");
    d.Controls().SaveSetButton->click();
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
    const sound::SoundSet saved = w.SetIn(w.Path("copy/again.txt"));
    QVERIFY(saved.ranges[1].has_value());
    QCOMPARE(*saved.ranges[1], row.range);
    // Outside the set file's folder, the paths are written whole.
    QCOMPARE(QString::fromStdString(saved.pieces[1]->path), w.Path("engine.wav"));
    QCOMPARE(QString::fromStdString(saved.pieces[0]->path), w.Path("track01.wav"));
    // The row now stands on its line in the file written.
    const QList<QByteArray> lines = FileBytes(w.Path("copy/again.txt")).split('\n');
    const auto rangeLine =
        std::ranges::find_if(lines, [](const QByteArray& l) { return l.startsWith("2-17 "); });
    QVERIFY(rangeLine != lines.end());
    QCOMPARE(d.Rows().Ranges()[0].line, static_cast<int>(rangeLine - lines.begin()) + 1);

    // Heard: the range's tracks one after the other, and one track it makes, looped.
    d.ToggleRangePlay(0);
    QCOMPARE(w.out.starts, 1);
    QCOMPARE(c.Play->text(), QString("Stop"));
    d.TogglePlay(5);
    QCOMPARE(w.out.starts, 2);
    QCOMPARE(RangeControls(d, 0).Play->text(), QString("Play"));
    d.TogglePlay(5);

    // Assembled: the running tracks made from the recording at rising speeds.
    d.Controls().AssembleButton->click();
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
    QVERIFY(!d.isVisible());
    QVERIFY(f.Document().SoundLoaded());
    const auto& pieces = d.Result()->pieces;
    QCOMPARE(pieces.size(), std::size_t{20});
    double speed = 0;
    for (const sound::AssembledPiece& piece : pieces) {
        const bool made = piece.slot >= 1 && piece.slot <= 16;
        QCOMPARE(piece.step.has_value(), made);
        if (made) {
            QVERIFY(piece.step->speed > speed);
            speed = piece.step->speed;
        }
    }
    QCOMPARE(speed, 1.5);
    QCOMPARE(f.Document().Joins().size(), std::size_t{19});
}

// Ranges changed and added in the dialog are what a set file written then holds, and what a set
// file read back gives the rows.
void TestAssembleRows::rangesEditedAndAddedInTheDialog() {
    Window w;
    w.Open();
    AssembleDialog& d = w.Dialog();
    w.LoadSet(d, w.Path("set.txt"));
    // The first range through its boxes, as typed.
    RangeControls(d, 0).Last->setValue(9);
    RangeControls(d, 0).From->setValue(1.2);
    QCOMPARE(d.Rows().Ranges()[0].range, (sound::SpeedRange{1, 8, 1.2, 1.5, 0.8}));
    QCOMPARE(d.Rows().Ranges()[0].line, 0);
    // A second range from another recording, by its button and its row's choice.
    RangeControls(d, 0).Play->setFocus();
    d.Controls().Ranges->AddButton()->click();
    QCOMPARE(d.Rows().Ranges().size(), std::size_t{2});
    d.SetRange(1, {9, 16, 0.8, 1.3, 1.0});
    w.prompter.ExpectOpen(text::kPieceFilter, w.Path("high.wav"));
    RangeControls(d, 1).Choose->click();
    QCOMPARE(d.Rows().Ranges()[1].file, w.Path("high.wav"));

    w.prompter.ExpectSave("Set files|*.txt", w.Path("two.txt"), "txt");
    d.Controls().SaveSetButton->click();
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
    const sound::SoundSet saved = w.SetIn(w.Path("two.txt"));
    for (std::size_t slot = 1; slot <= 16; ++slot) {
        QVERIFY(saved.ranges[slot].has_value());
        QCOMPARE(*saved.ranges[slot], slot <= 8 ? (sound::SpeedRange{1, 8, 1.2, 1.5, 0.8})
                                                : (sound::SpeedRange{9, 16, 0.8, 1.3, 1.0}));
        QCOMPARE(saved.pieces[slot]->path, std::string(slot <= 8 ? "engine.wav" : "high.wav"));
    }

    // Cleared, a range row goes while another stays; the last one stays empty.
    d.ClearRange(0);
    QCOMPARE(d.Rows().Ranges().size(), std::size_t{1});
    QCOMPARE(d.Rows().Ranges()[0].file, w.Path("high.wav"));
    d.ClearRange(0);
    QCOMPARE(d.Rows().Ranges().size(), std::size_t{1});
    QVERIFY(d.Rows().Ranges()[0].file.isEmpty());
    QVERIFY(d.Controls().Table->item(3, 1)->text().isEmpty());

    // Read back, the file gives both ranges again.
    w.LoadSet(d, w.Path("two.txt"));
    QCOMPARE(d.Rows().Ranges().size(), std::size_t{2});
    QCOMPARE(d.Rows().Ranges()[0].range, (sound::SpeedRange{1, 8, 1.2, 1.5, 0.8}));
    QCOMPARE(d.Rows().Ranges()[1].file, w.Path("high.wav"));
    QCOMPARE(RangeControls(d, 1).From->value(), 0.8);
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
    // Two ranges from two recordings assemble.
    d.Controls().AssembleButton->click();
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
    QVERIFY(d.Result().has_value());
}

using Change = std::function<void(Window&, AssembleDialog&)>;
Q_DECLARE_METATYPE(Change)

void TestAssembleRows::refusalNamesTheRowOrTheLine_data() {
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("range"); // the row blamed is the range row, else a track row
    QTest::addColumn<int>("index");  // the row blamed: its slot or its place
    // "<set>" for the set file's path, "<dir>" for its folder.
    QTest::addColumn<QString>("reason");
    QTest::newRow("a track row cleared")
        << Change([](Window&, AssembleDialog& d) { d.SetFile(0, QString()); }) << false << 0
        << "no file for track 1";
    QTest::newRow("a track row given a file a range makes")
        << Change([](Window& w, AssembleDialog& d) { d.SetFile(5, w.Path("track06.wav")); })
        << false << 5 << "the range 2-17 overlaps track 6";
    QTest::newRow("speeds typed running down")
        << Change([](Window&, AssembleDialog& d) { RangeControls(d, 0).To->setValue(0.5); }) << true
        << 0 << "the range 2-17: the speeds @1-0.5 run down; write the lower first";
    QTest::newRow("a recording chosen that is gone")
        << Change([](Window& w, AssembleDialog& d) { d.SetRangeFile(0, w.Path("gone.wav")); })
        << true << 0 << "tracks 2 to 17 (<dir>/gone.wav): there is no such file";
    QTest::newRow("a second range over the first") << Change([](Window& w, AssembleDialog& d) {
        const std::size_t row = d.AddRange();
        d.SetRange(row, {8, 12, 1.0, 2.0, 1.0});
        d.SetRangeFile(row, w.Path("high.wav"));
    }) << true << 1 << "the range 9-13 overlaps the range 2-17";
    // Rows as the file has them: the file and its line are to blame.
    QTest::newRow("a track's file gone since")
        << Change([](Window& w, AssembleDialog&) { QFile::remove(w.Path("track01.wav")); }) << false
        << 0 << "<set>: line 1: track 1 (<dir>/track01.wav): there is no such file";
    QTest::newRow("the recording gone since")
        << Change([](Window& w, AssembleDialog&) { QFile::remove(w.Path("engine.wav")); }) << true
        << 0 << "<set>: line 2: tracks 2 to 17 (<dir>/engine.wav): there is no such file";
}

void TestAssembleRows::refusalNamesTheRowOrTheLine() {
    QFETCH(Change, change);
    QFETCH(bool, range);
    QFETCH(int, index);
    QFETCH(QString, reason);
    Window w;
    TForm1& f = w.Open();
    AssembleDialog& d = w.Dialog();
    w.LoadSet(d, w.Path("set.txt"));
    change(w, d);
    d.Controls().AssembleButton->click();
    QCOMPARE(w.prompter.shown.size(), 2); // the set's choice, then the refusal
    const QString set = QDir::toNativeSeparators(w.Path("set.txt"));
    QString message = w.prompter.shown.last().text;
    QCOMPARE(d.Controls().Status->text(), message);
    message.replace(set, "<set>");
    message.replace(QDir::toNativeSeparators(w.dir.path()), "<dir>");
    QVERIFY2(message.startsWith(reason), qPrintable(message));
    if (!reason.startsWith("<set>")) {
        QVERIFY2(!message.contains("<set>"), qPrintable(message));
    }
    const SetRow blamed = range ? SetRow::Range(static_cast<std::size_t>(index))
                                : SetRow::Track(static_cast<std::size_t>(index));
    QCOMPARE(d.Blamed(), std::optional<SetRow>(blamed));
    if (range) {
        // The row stands out, and only it.
        const QColor base = RangeControls(d, blamed.index).File->palette().color(QPalette::Base);
        QCOMPARE(base, QColor(255, 205, 205));
    } else {
        QCOMPARE(d.Controls().Table->currentRow(), index);
    }
    QVERIFY(d.isVisible());
    QVERIFY(!f.Document().SoundLoaded());
}

// Every choice of a file starts where the set lives: in the folder of the set file read or
// written, else of the last file given to a row; Save set offers the set's own file.
void TestAssembleRows::choicesStartWhereTheSetLives() {
    Window w;
    w.Open("sets");
    AssembleDialog& d = w.Dialog();
    // Nothing known yet: the dialog's own habit.
    w.prompter.ExpectOpen(text::kPieceFilter, w.Path("sets/track02.wav"), QString());
    d.ChooseFile(1);
    w.prompter.ExpectOpen(text::kPieceFilter, w.Path("sets/track03.wav"), w.Path("sets"));
    d.ChooseFile(2);
    w.prompter.ExpectOpen("Set files|*.txt", w.Path("sets/set.txt"), w.Path("sets"));
    d.Controls().LoadSetButton->click();
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
    // A file chosen elsewhere does not move the start away from the set.
    QDir(w.dir.path()).mkdir("elsewhere");
    QVERIFY(QFile::copy(w.Path("sets/track05.wav"), w.Path("elsewhere/five.wav")));
    w.prompter.ExpectOpen(text::kPieceFilter, w.Path("elsewhere/five.wav"), w.Path("sets"));
    d.ChooseFile(0);
    w.prompter.ExpectOpen(text::kPieceFilter, std::nullopt, w.Path("sets"));
    RangeControls(d, 0).Choose->click();
    w.prompter.ExpectSave("Set files|*.txt", std::nullopt, "txt", w.Path("sets/set.txt"));
    d.Controls().SaveSetButton->click();
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
    QCOMPARE(d.File(0), w.Path("elsewhere/five.wav"));
    QCOMPARE(d.Rows().Ranges()[0].file, w.Path("sets/engine.wav"));
}

// A set file is never written over a sound the set names, by any path to it: the sound stays.
void TestAssembleRows::setFileNeverReplacesItsSounds_data() {
    QTest::addColumn<QString>("chosen"); // in the fixture's folder
    QTest::addColumn<QString>("sound");  // the sound that chosen is
    QTest::newRow("a track's file") << "track01.wav"
                                    << "track01.wav";
    QTest::newRow("the recording") << "engine.wav"
                                   << "engine.wav";
    QTest::newRow("the recording by a link") << "link.wav"
                                             << "engine.wav";
    QTest::newRow("the recording by another spelling") << "sub/../engine.wav"
                                                       << "engine.wav";
}

void TestAssembleRows::setFileNeverReplacesItsSounds() {
    QFETCH(QString, chosen);
    QFETCH(QString, sound);
    Window w;
    w.Open();
    QVERIFY(QFile::link(w.Path("engine.wav"), w.Path("link.wav")));
    QDir(w.dir.path()).mkdir("sub");
    AssembleDialog& d = w.Dialog();
    w.LoadSet(d, w.Path("set.txt"));
    const QByteArray before = FileBytes(w.Path(sound));
    const QString path = w.dir.path() + "/" + chosen;
    w.prompter.ExpectSave("Set files|*.txt", path, "txt");
    const QString message = QString("The set file was not written: %1 is a sound that the set "
                                    "names; choose another name")
                                .arg(QDir::toNativeSeparators(path));
    w.prompter.ExpectMessage(message);
    d.Controls().SaveSetButton->click();
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
    QCOMPARE(FileBytes(w.Path(sound)), before);
    QCOMPARE(d.Controls().Status->text(), message);
    QCOMPARE(d.SetPath(), w.Path("set.txt"));
}

QTEST_MAIN(TestAssembleRows)
#include "test_assemble_rows.moc"
