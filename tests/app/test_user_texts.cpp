// The texts a user reads, each written out here as the user sees it, spelling and blanks
// included, and compared with what the window and oktu-cli really show: the boxes, the status
// log, the progress box's caption, the window title, the controls, and the tool's output. A row
// per text names the scenario that makes the program show it and the place where it shows.
// Nothing here is taken from the program's own text constants: a text changed in the code
// fails its row.
#include "AssembleDialog.h"
#include "BitwiseChecksum.h"
#include "DemoSound.h"
#include "DocumentTestAccess.h"
#include "DrivePanel.h"
#include "FakeAudioOutput.h"
#include "RecentFiles.h"
#include "ScriptedModule.h"
#include "SimProcess.h"
#include "SoundFixtures.h"
#include "SystemLimits.h"
#include "TestFiles.h"
#include "TrackSettings.h"
#include "WaveformStrip.h"
#include "WindowFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

#include <cmath>
#include <functional>
#include <sys/stat.h>

using namespace oktu;
using namespace oktu::test;
using Step = ScriptedModule::Step;
using Fault = ScriptedModule::Fault;

namespace {

// The sound dialog's filters: the WAV one first, then every other form the import decodes.
const char kSoundFilterText[] = "Fichier wav|*.wav|FLAC|*.flac|Ogg Vorbis|*.ogg;*.oga|Opus|*.opus|"
                                "MP3|*.mp3|AIFF|*.aif;*.aiff;*.aifc|All files|*";

// What one scenario made the program show, place by place, in the order shown: "box",
// "question", "error", "open" and "save" (the dialogs' filters), "log", "caption", "title",
// "control" (captions, labels, hints, list entries), and oktu-cli's "out" and "err". An entry of
// several lines is one line each; "shown title" is the title with the unsaved mark as the desktop
// shows it. Paths in the scenario's folder read "<dir>".
using Seen = QHash<QString, QStringList>;

// Whether the lines stand one after the other among the entries.
bool Shows(const QStringList& entries, const QStringList& lines) {
    // The window of lines.size() entries slides along by one, and each line must equal a whole
    // entry, so a text that is only part of a shown line does not match. With three entries and
    // two lines, i takes 0 and 1. When fewer entries than lines were shown, the signed sizes make
    // the condition false at once and the result is false.
    for (qsizetype i = 0; i + lines.size() <= entries.size(); ++i) {
        if (entries.mid(i, lines.size()) == lines) {
            return true;
        }
    }
    return false;
}

// Files one shown text under its place, in a form the rows can spell out. Calls for the same place
// append to one list, so the lines of two texts shown one after the other also stand next to each
// other, and a row may span them.
void Add(Seen& seen, const QString& where, const QString& text, const QString& dir) {
    // The temporary folder has another name on each run, so it is replaced in a copy before the
    // text is split; a row could not hold the real path.
    QString shown = text;
    shown.replace(dir, QStringLiteral("<dir>"));
    // The first use of a place creates its list. The split keeps empty parts, so a blank line
    // inside a text becomes an empty entry, which a row with two line breaks in succession, such
    // as the missing command one, relies on.
    seen[where] << shown.split('\n');
}

// A raw sound file of 20 s of one tone of 100 samples, after the 127 bytes a raw import skips:
// every running track of the valid ends is a quarter period off a seamless loop.
QByteArray ToneFile() {
    // The 127 header bytes are filler and never heard. After them come 312,500 samples. One second
    // is 15,625 samples, which is 156.25 periods of 100 samples, and that is where the quarter
    // period of each one-second track comes from. A change of the period or of the step between
    // the track ends changes the seam measures written in the rows.
    QByteArray s(127, 'h');
    for (int i = 0; i < 20 * 15625; ++i) {
        const double v = 128.0 + 100.0 * std::sin(2 * 3.14159265358979 * i / 100);
        // The values run from 28 to 228 around the middle of 128, so the sample goes through an
        // unsigned byte before it becomes a char, which may be signed.
        s.append(static_cast<char>(static_cast<std::uint8_t>(std::lround(v))));
    }
    return s;
}

// 1 MiB of zeros with the signature "tarvenok" and a zero byte at 0xFFFF0.
QByteArray SignedImage() {
    // The image has the full size of 0x100000 bytes, since one byte less is refused for its size
    // before anything else about it is shown.
    QByteArray image(0x100000, '\0');
    // The length of 9 takes in the zero byte after the eight letters, and nine bytes replace nine,
    // so the image keeps its size. The bytes from 0xFFFF9 to the end stay zero.
    image.replace(0xFFFF0, 9, QByteArray("tarvenok", 9));
    return image;
}

// The module's own sound as a WAV file: 15,625 Hz, 8-bit, one channel.
QByteArray ModuleWave(int samples) {
    // Writes a number with its lowest byte first, as the fields of a WAV header want it. For
    // 15625, which is 0x3D09, four bytes come out as 09 3D 00 00.
    const auto le = [](quint32 v, int bytes) {
        QByteArray out;
        for (int i = 0; i < bytes; ++i) {
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
        }
        return out;
    };
    const auto n = static_cast<quint32>(samples);
    // The header takes 44 bytes, and its first size field counts what follows that field: 36 bytes
    // of header and n samples, so 7849 for 7813 samples. With one byte per sample and one channel,
    // the rate appears twice, as samples and as bytes per second. The samples must stay the tail
    // of the file, because a scenario further down overwrites the last bytes in place.
    QByteArray wave = "RIFF" + le(36 + n, 4) + "WAVE" + "fmt " + le(16, 4) + le(1, 2) + le(1, 2) +
                      le(15625, 4) + le(15625, 4) + le(1, 2) + le(8, 2) + "data" + le(n, 4);
    for (int i = 0; i < samples; ++i) {
        // A square wave of 40 samples per period that only takes the values 168 and 88. Its level
        // of 40 out of 128 is -10.1 dBFS, the figure the rows of the assembled set show. Since
        // each sample is as loud as the loudest, a gain that clips one of them clips them all.
        wave += static_cast<char>(128 + ((i % 40) < 20 ? 40 : -40));
    }
    return wave;
}

// 21 track ends that pass every check: 1 s steps up to the stop at 18 s, then the gun track.
const QStringList kValidTracks = {"1",  "2",  "3",  "4",  "5",    "6",  "7",
                                  "8",  "9",  "10", "11", "12",   "13", "14",
                                  "15", "16", "17", "18", "18.5", "19", "19.5"};

// The same ends as a label file of 20 regions: tracks 1 to 18 from 0, the gun shoot, the
// breech back.
QStringList RegionLines() {
    // Line k + 1 holds the track that ends at kValidTracks[k] and starts where the one before it
    // ended; the first starts at 0. For k = 2 that is "2", "3" and "Track 3". The gun shoot starts
    // at 18.5 and not at the stop's end of 18, since the entry at index 18 is the beginning of the
    // gun track.
    QStringList lines;
    const QStringList names = {"Cranking", "Track 2",  "Track 3",  "Track 4",  "Track 5",
                               "Track 6",  "Track 7",  "Track 8",  "Track 9",  "Track 10",
                               "Track 11", "Track 12", "Track 13", "Track 14", "Track 15",
                               "Track 16", "Track 17", "Stop"};
    for (int k = 0; k < 18; ++k) {
        lines << (k == 0 ? QString("0") : kValidTracks[k - 1]) + '\t' + kValidTracks[k] + '\t' +
                     names[k];
    }
    lines << "18.5\t19\tGun shoot"
          << "19\t19.5\tBreech back";
    return lines;
}

QStringList PointLines(int count) {
    // A point is a label whose start and end are the same time, so the first line reads "1", "1"
    // and "End 1". With a count of 21 the file is accepted as the track ends; the scenario with 22
    // uses the same helper to go one over.
    QStringList lines;
    for (int k = 0; k < count; ++k) {
        const QString t = QString::number(k + 1);
        lines << t + '\t' + t + "\tEnd " + t;
    }
    return lines;
}

QByteArray Lines(const QStringList& lines) {
    // Each line gets its line break, the last one too, so line numbers in the messages equal the
    // index in the list plus one.
    return (lines.join('\n') + '\n').toUtf8();
}

// Maps the kind of a dialog to the place name that the rows use. The switch has no default, so a
// compiler that checks enum switches can point at a kind that was added and not mapped. Such a
// kind would end up under an empty place, where no row looks.
QString Place(ScriptedPrompter::Kind kind) {
    switch (kind) {
    case ScriptedPrompter::Kind::Message:
        return "box";
    case ScriptedPrompter::Kind::Question:
        return "question";
    case ScriptedPrompter::Kind::Error:
        return "error";
    case ScriptedPrompter::Kind::Open:
        return "open";
    case ScriptedPrompter::Kind::Save:
        return "save";
    }
    return {};
}

// A window with the module played in-process on its port. Captions are taken at every pause
// and at the module steps asked for, so that those a task shows for a while are seen too.
struct Scene : WindowFixture {
    // These members belong to the derived part and would be destroyed before the base, which holds
    // the window. The window uses the module as its port and this output as its sound, which is
    // why the destructor has to drop the window first.
    ScriptedModule module;
    FakeAudioOutput out; // what is played is pulled by the scenario, never heard
    QStringList captions;

    // The port, the sound output and the journal are put in place before Make() creates the
    // window, so that it works with the scripted module and the silent output from its first
    // moment.
    Scene() {
        port = &module;
        audio = &out;
        TakeCaptions();
        Make();
    }
    ~Scene() { form.reset(); } // the window lets go of the port before the port goes
    TForm1& f() { return *form; }

    // Every caption a module task puts up, read from the window once it shows there.
    void TakeCaptions() {
        // The journal entry only signals that a caption is up. The text is read from the window's
        // progress box itself, because the rows are about what is shown there and not about what a
        // task reports. Other entries are passed over.
        journal = [this](const std::string& entry) {
            if (entry.starts_with("Caption ")) {
                captions << form->Controls().GroupBoxProgress->title();
            }
        };
    }

    // Clicks a command and waits until a module task it started has ended.
    void Run(QAbstractButton* button) {
        // The wait turns the event loop, so a task can go on reporting to the window meanwhile. A
        // command that ends with a box and starts no task passes the wait at once. When the 30 s
        // run out, the macro marks the running row as failed and leaves only this function; the
        // scenario then carries on with its next step.
        button->click();
        QTRY_VERIFY_WITH_TIMEOUT(!form->Tasks().Running(), 30000);
    }

    // An image ready to program, and the same bytes in the module's flash.
    void Ready() {
        // The same pattern goes into the document and into the module's flash, so a verify finds
        // them equal until a scenario changes a byte. The copies do not check bounds: both targets
        // must be at least as long as the pattern. The document is then marked ready directly,
        // without a build or a file.
        const std::vector<std::uint8_t> image = PatternImage(7);
        std::ranges::copy(image, form->Document().Bytes().begin());
        std::copy(image.begin(), image.end(), module.Flash().begin());
        DocumentTestAccess::SetImageReady(form->Document(), true);
    }

    QString Write(const QString& name, const QByteArray& bytes) {
        // The path is returned even when the write fails; the warning then stands in the test
        // output and the scenario goes on with a file that may not exist, which shows up as a
        // failing row.
        const QString path = Path(name);
        if (!WriteFile(path, bytes)) {
            qWarning("cannot write %s", qPrintable(path));
        }
        return path;
    }

    // Builds from the valid track ends with these fields changed, the sound taken as loaded.
    void BuildWith(const QMap<int, QString>& changes) {
        // The build refuses to start without a sound, so the document is marked as having one
        // although no file was read. This lets a scenario reach the checks of the fields directly.
        DocumentTestAccess::SetSoundLoaded(form->Document(), true);
        for (int n = 1; n <= kFieldCount; ++n) {
            // The track fields are filled on each call, from the changes or else from the valid
            // ends. The fields after them are written only when a change names them, so otherwise
            // they keep what the window already holds. With the single change 20 to "18.7", the
            // gun shoot runs from 18.5 to 18.7 while all other ends stay valid.
            if (n <= kTrackFieldCount || changes.contains(n)) {
                SetField(*form, n, changes.value(n, kValidTracks.value(n - 1)));
            }
        }
        // The click runs the checks and, if they pass, asks for a file name. A scenario that
        // expects the save dialog must therefore tell the prompter before it calls this method.
        form->Controls().BuildFile->click();
    }

    // The answer for the file dialog is queued before the click, since the click is what opens the
    // dialog. The filter given here is the one the dialog is expected to offer.
    void ImportLabels(const QByteArray& content) {
        const QString path = Write("labels.txt", content);
        prompter.ExpectOpen("Label files|*.txt", path);
        form->Controls().Strip->Controls().ImportLabels->click();
    }

    // The demo set beside its set file; the set file's path.
    QString DemoSet() {
        // The demo sound is cut into pieces, each from its begin up to but not including its end,
        // and each is saved under the name that the set file gives it. The sounds lie in the same
        // folder as the set file, so plain names are enough to find them. The WAV bytes come from
        // sound::ModuleWave, which is the program's function and not the helper of the same name
        // above.
        const sound::DemoSound demo = sound::MakeDemoSound();
        const auto pieces = sound::DemoPieces(demo);
        for (const sound::DemoPiece& p : pieces) {
            const auto wave =
                sound::ModuleWave(std::span(demo.samples).subspan(p.begin, p.end - p.begin));
            Write(QString::fromStdString(p.fileName),
                  QByteArray(reinterpret_cast<const char*>(wave.data()),
                             static_cast<qsizetype>(wave.size())));
        }
        return Write("set.txt", QByteArray::fromStdString(sound::DemoSetFile(pieces)));
    }
    // The "Assemble…" dialog, opened by its button, with the demo set loaded.
    AssembleDialog& AssembleDemo() {
        // The steps follow the order a user has to keep: the files must exist, then the button
        // opens the dialog, and only then is there an Assembler() whose load button can be
        // clicked. The returned dialog is reached through the window, so the reference must not be
        // kept beyond it.
        const QString set = DemoSet();
        form->Controls().AssembleButton->click();
        prompter.ExpectOpen("Set files|*.txt", set);
        form->Assembler()->Controls().LoadSetButton->click();
        return *form->Assembler();
    }

    // Collects all that the window shows when the steps are over. It has to run while the scene is
    // alive, because most texts are read from live widgets. Boxes, log lines and captions come in
    // the order in which they appeared; the controls come in the order of the widget tree.
    Seen Harvest() {
        // Events that are still queued are delivered first, so that updates the last step only
        // posted are in the widgets before they are read.
        QCoreApplication::sendPostedEvents();
        const QString d = dir.path();
        Seen seen;
        for (const ScriptedPrompter::Box& box : prompter.shown) {
            Add(seen, Place(box.kind), box.text, d);
        }
        for (const QString& line : form->Log().Lines()) {
            Add(seen, "log", line, d);
        }
        for (const QString& caption : captions) {
            Add(seen, "caption", caption, d);
        }
        // The caption of this moment is added after the recorded ones. A scenario without a module
        // task has no recorded captions, and the row for "Waiting" depends on this line. After a
        // task it may repeat the last entry, which does not matter to the search.
        Add(seen, "caption", form->Controls().GroupBoxProgress->title(), d);
        Add(seen, "title", TitleText(*form), d);
        Add(seen, "shown title", ShownTitle(*form), d);
        // The search goes through all levels below the window and does not ask whether a widget is
        // visible. A row for a control therefore proves that the text exists in the window's tree,
        // in hidden panels too. One widget can add several entries, for example a button its hint
        // and its caption.
        for (const QWidget* w : form->findChildren<QWidget*>()) {
            if (!w->toolTip().isEmpty()) {
                Add(seen, "control", w->toolTip(), d);
            }
            if (const auto* b = qobject_cast<const QAbstractButton*>(w);
                b && !b->text().isEmpty()) {
                Add(seen, "control", b->text(), d);
            }
            if (const auto* g = qobject_cast<const QGroupBox*>(w); g && !g->title().isEmpty()) {
                Add(seen, "control", g->title(), d);
            }
            if (const auto* l = qobject_cast<const QLabel*>(w); l && !l->text().isEmpty()) {
                Add(seen, "control", l->text(), d);
            }
            // List entries are items and not widgets, so they are read one by one. The baud rates
            // and the ports are found this way, including a chosen port that has gone.
            if (const auto* list = qobject_cast<const QListWidget*>(w)) {
                for (int i = 0; i < list->count(); ++i) {
                    Add(seen, "control", list->item(i)->text(), d);
                }
            }
        }
        for (const QAction* action : form->findChildren<QAction*>()) {
            if (!action->text().isEmpty()) {
                Add(seen, "control", action->text(), d); // the strip's context menu
            }
        }
        // Qt keeps one tooltip for the whole application, so its text is asked for separately from
        // the widgets of the form.
        if (QToolTip::isVisible()) {
            Add(seen, "control", QToolTip::text(), d); // a seam mark's tooltip
        }
        // Several scenarios raise a question without having queued an answer, for instance the
        // plain "Clear tracks" one; the question is recorded all the same. What the prompter has
        // to say about this is filed under a place that no row names, and it is only printed along
        // with a row that fails.
        if (!prompter.Clean()) {
            seen["prompter"] << prompter.Problems();
        }
        return seen;
    }
};

} // namespace

class TestUserTexts : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test runs this slot once, before the first row. It only fills the table of scenarios with
    // functions; none of the window or tool runs happens here. Each runs when the first row that
    // names it is reached.
    void initTestCase();
    void userSeesTheText_data();
    void userSeesTheText();

  private:
    using Scenario = std::function<Seen()>;
    // Registers steps to be played in a window scene of their own. A second registration under the
    // same name replaces the first.
    void Window(const QString& name, std::function<void(Scene&)> steps);
    // Registers a function that produces its own result, without a window. The steps that prepare
    // its files belong inside the function, so that they are done right before the tool runs.
    void Tool(const QString& name, std::function<Seen()> run) { scenarios_[name] = std::move(run); }
    // oktu-cli run with these arguments ("<dir>" stands for the tool's folder); names maps what
    // the output holds to what the rows write in its place.
    Seen RunTool(QStringList arguments, const QProcessEnvironment& extra = {},
                 const QHash<QString, QString>& names = {});
    // The path that "<dir>" stands for in the tool's arguments, for the files that a scenario
    // writes or reads itself.
    QString ToolPath(const QString& name) const { return toolDir_.filePath(name); }

    // One folder serves all runs of the tool and keeps their files until the test ends. A scenario
    // whose outcome depends on a file being there or not has to write or remove it itself, as the
    // convert and demo ones do.
    QTemporaryDir toolDir_;
    QMap<QString, Scenario> scenarios_;
    QHash<QString, Seen> seen_; // each scenario runs once; its rows share what it showed
};

void TestUserTexts::Window(const QString& name, std::function<void(Scene&)> steps) {
    // Each run gets a fresh scene, so no window state passes from one scenario to the next. The
    // harvest is taken before the scene goes out of scope and takes its widgets and its folder
    // with it. The steps are moved into the stored function because they are called long after
    // this method has returned.
    scenarios_[name] = [steps = std::move(steps)] {
        Scene s;
        steps(s);
        return s.Harvest();
    };
}

Seen TestUserTexts::RunTool(QStringList arguments, const QProcessEnvironment& extra,
                            const QHash<QString, QString>& names) {
    // The arguments are a copy owned by this call, so the placeholder can be replaced in place.
    // The scenario keeps its own list with "<dir>" in it.
    const QString d = toolDir_.path();
    for (QString& a : arguments) {
        a.replace("<dir>", d);
    }
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C"); // the system's own reasons in one language
    // The extra variables are laid over the system's environment, so the tool still finds its
    // libraries and settings. Their values may hold the placeholder too, as the list of extra
    // ports does.
    for (const QString& key : extra.keys()) {
        env.insert(key, QString(extra.value(key)).replace("<dir>", d));
    }
    process.setProcessEnvironment(env);
    process.start(OKTU_CLI, arguments);
    Seen seen;
    // The wait also fails when the tool could not be started at all, so the entry covers both
    // cases. The exit code is not looked at here; the rows are only about texts. A tool that is
    // still running is ended when the process object is destroyed.
    if (!process.waitForFinished(60'000)) {
        seen["err"] << "(did not end)";
    }
    for (const auto& [where, bytes] : {std::pair{QString("out"), process.readAllStandardOutput()},
                                       std::pair{QString("err"), process.readAllStandardError()}}) {
        QString text = QString::fromUtf8(bytes);
        // Values that differ between runs, such as a checksum or a port's path, are swapped for
        // the fixed words that the rows use. The table has no defined order, so one replacement
        // must not depend on the result of another. The folder is replaced later, in Add().
        for (auto it = names.begin(); it != names.end(); ++it) {
            text.replace(it.key(), it.value());
        }
        // Exactly one final line break is dropped, since the split would otherwise add an empty
        // last entry. Blank lines before it stay and can be asked for by a row.
        if (text.endsWith('\n')) {
            text.chop(1);
        }
        // A stream on which nothing was written gets no entry at all. Looking it up later gives an
        // empty list, in which no row's text is found.
        if (!text.isEmpty()) {
            Add(seen, where, text, d);
        }
    }
    return seen;
}

void TestUserTexts::initTestCase() {
    // All tool scenarios need this folder. If it could not be made, the slot fails here, and Qt
    // Test does not go on to the rows.
    QVERIFY(toolDir_.isValid());

    // ---- The window at rest, its own commands and questions ----
    Window("start", [](Scene&) {});
    // The window's start and guide link, each in a window of its own: the browser that will not
    // start, and the demo with no room for its files.
    const auto boxes = [](std::function<void(WindowFixture&)> steps) {
        // These scenarios use the plain fixture and not a scene, because the browser hook has to
        // be in place before Make(). They return only the boxes that came up, so rows for them can
        // ask for "box", "question" or "error" but not for log lines or controls.
        return [steps = std::move(steps)] {
            WindowFixture w;
            w.openUrl = [](const QUrl&) { return false; };
            w.Make();
            steps(w);
            Seen seen;
            for (const ScriptedPrompter::Box& box : w.prompter.shown) {
                Add(seen, Place(box.kind), box.text, w.dir.path());
            }
            return seen;
        };
    };
    scenarios_["guide link, no browser"] = boxes([](WindowFixture& w) { w.form->Label29Click(); });
    // The target folder was never made, so writing the demo files fails. The call goes through
    // Guarded(), and the row expects the failure to be shown as an error box rather than to leave
    // the window's code.
    scenarios_["demo, no room"] = boxes([](WindowFixture& w) {
        w.form->Guarded([&] { w.form->OpenAtStart(WriteDemoFiles(w.Path("missing"))); });
    });
    // No answer is queued for the question. Its text is recorded when it is asked, and that is all
    // the row needs.
    Window("Clear tracks", [](Scene& s) { s.f().Controls().ClearButton->click(); });
    // Two clicks go through both states, off and then on again. Each state writes a log line and
    // shows a box, and the rows look at all four texts.
    Window("tests switch off and on", [](Scene& s) {
        s.f().Controls().CheckBox1->click();
        s.f().Controls().CheckBox1->click();
    });
    Window("ports come and go", [](Scene& s) {
        // An adapter plugged in and chosen, then unplugged; the other ports go meanwhile.
        s.ports = {{"COM1", ""}, {"ttyUSB0", "FT232R USB UART"}};
        // The first refresh compares the new list with the one the window started with, so COM2 is
        // reported as removed and the adapter as added. The adapter, now row 1, is chosen before
        // the second refresh takes it away. A chosen port stays in the list marked as gone, which
        // is why the choice has to come in between.
        s.f().Ports().Refresh();
        s.f().Controls().cmbPort->setCurrentRow(1);
        s.ports = {{"COM1", ""}};
        s.f().Ports().Refresh();
    });
    // Files named to the window (its command line, a drop, the recent list) that cannot open.
    Window("files that cannot open", [](Scene& s) {
        // The file exists but has an ending that is none of the accepted ones, so it gets another
        // message than the name that does not exist. Both names are passed in one call, and the
        // two boxes are queued in the order of the names.
        const QString notes = s.Write("notes.odt", "PK\3\4 zipped");
        s.prompter.ExpectMessage(s.Path("gone.wav") + ": there is no such file");
        s.prompter.ExpectMessage(notes + " is none of the files OKTU opens: a sound, an image "
                                         "(.bin), a label file or a set file");
        s.f().OpenFiles({s.Path("gone.wav"), notes});
    });
    Window("recent list, empty", [](Scene& s) { s.f().RecentList().Show(); });
    // A sound has to be opened first so that the list has an entry. The demo files lie in the
    // scene's own folder, which the entry shows in brackets after the name.
    Window("recent list", [](Scene& s) {
        s.f().OpenFiles({WriteDemoFiles(s.dir.path()).sound});
        s.f().RecentList().Show();
    });
    // The changed field makes the document count as modified, and closing then asks about saving.
    // The question stays without a queued answer.
    Window("closing after an edit", [](Scene& s) {
        SetField(s.f(), 22, "11");
        s.f().close();
    });
    // ---- The undo steps, named in the Undo and Redo commands ----
    const auto type = [](Scene& s, int n, const QString& keys) {
        // The keys go to the line edit one by one as a user's would, and Return completes the
        // edit. The undo step that results is called an "edit" of the field, whereas a value set
        // by SetField() is called a "change"; the rows tell the two apart.
        QLineEdit* edit = s.f().Controls().Edit(n);
        edit->setFocus();
        QTest::keyClicks(edit, keys);
        QTest::keyClick(edit, Qt::Key_Return);
    };
    Window("Edit5 typed", [type](Scene& s) { type(s, 5, "5"); });
    Window("Edit23 typed, then undone", [type](Scene& s) {
        type(s, 23, "1");
        s.f().Keys().Action(WindowCommand::Undo)->trigger();
    });
    Window("gun track's end set by a program", [](Scene& s) { SetField(s.f(), 21, "20"); });
    // The strip's signals are sent directly instead of dragging with the mouse. The placing comes
    // first and carries the new time, and the end of the drag follows, after which one undo step
    // for the move is expected.
    Window("marker of Edit5 moved", [](Scene& s) {
        emit s.f().Controls().Strip->markerPlaced(5, "5.5");
        emit s.f().Controls().Strip->markerDragFinished(5);
    });
    // A field is filled before the command, so that clearing has something to take away and the
    // Undo command has a step to name.
    Window("Clear tracks, Yes", [](Scene& s) {
        SetField(s.f(), 1, "1");
        s.prompter.ExpectQuestion("Do you really want to clear all data tracks", Answer::Yes);
        s.f().Controls().ClearButton->click();
    });
    // With these two ends the summary shows 1.5 s for the cranking, which starts at 0, and 2.2 -
    // 1.5 = .7 s for track 2. The ends after them are empty, so their lines appear without a
    // number.
    Window("duration summary", [](Scene& s) {
        SetField(s.f(), 1, "1.5");
        SetField(s.f(), 2, "2.2");
    });

    // ---- Field checks and warnings ----
    Window("1,5 typed in Edit1", [](Scene& s) { SetField(s.f(), 1, "1,5"); });
    Window("65.5 typed in Edit11", [](Scene& s) { SetField(s.f(), 11, "65.5"); });
    Window("61 typed in Edit10", [](Scene& s) { SetField(s.f(), 10, "61"); });
    Window("21 typed in Edit22", [](Scene& s) { SetField(s.f(), 22, "21"); });

    // ---- The checks of a build ----
    Window("build, nothing loaded", [](Scene& s) { s.f().Controls().BuildFile->click(); });
    // With a sound taken as loaded the build gets past its first check and stops at a field that
    // is empty. The row expects the empty text between the quotes.
    Window("build, fields empty", [](Scene& s) {
        DocumentTestAccess::SetSoundLoaded(s.f().Document(), true);
        s.f().Controls().BuildFile->click();
    });
    // Each entry changes as few ends as it takes to make one check speak. Track 3 starts at 2 s,
    // so an end of 2.4 gives 0.4 s and one of 8.5 gives 6.5 s. The gun shoot starts at 18.5, so
    // 24.6 gives 6.1 s; the breech back's end then moves to 25 to stay behind it. The breech back
    // starts at 19, so 25.6 gives 6.6 s.
    const QMap<QString, QMap<int, QString>> refusedBuilds = {
        {"build, cranking 0.4 s", {{1, "0.4"}}},
        {"build, track 5 ends where track 4 ends", {{5, "4"}}},
        {"build, track 3 of 0.4 s", {{3, "2.4"}}},
        {"build, track 3 of 6.5 s", {{3, "8.5"}}},
        {"build, gun track before the stop", {{19, "17.9"}}},
        {"build, gun shoot of 0.2 s", {{20, "18.7"}}},
        {"build, breech back of 0.2 s", {{21, "19.2"}}},
        {"build, gun shoot of 6.1 s", {{20, "24.6"}, {21, "25"}}},
        {"build, breech back of 6.6 s", {{21, "25.6"}}},
        {"build, ESC init 1.5 s", {{22, "1.5"}}},
        {"build, stop delay 0.04 s", {{23, "0.04"}}},
        {"build, cranking filter 0.005 s", {{24, "0.005"}}},
    };
    for (auto it = refusedBuilds.begin(); it != refusedBuilds.end(); ++it) {
        // The changes are copied into the step. The map is local to this slot and is gone by the
        // time the scenario runs.
        Window(it.key(), [changes = it.value()](Scene& s) { s.BuildWith(changes); });
    }

    // ---- Files ----
    Window("sound import", [](Scene& s) {
        s.prompter.ExpectOpen(kSoundFilterText, s.Write("engine.wav", SoundBytes(2000)));
        s.f().Controls().OpenWave->click();
    });
    // 800 samples at 8000 Hz give the 0.10 s of the first question. Answering No there leads to a
    // second question, because the file's bytes are not plain samples as those of a WAV file are.
    // Both answers are queued before the click, in the order in which the questions come.
    Window("sound import, FLAC, No", [](Scene& s) {
        const QString path = s.Path("engine.flac");
        WriteSound(path.toStdString(), SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 8000, 1, 800,
                   Sine(1000, 0.5, 8000));
        s.prompter.ExpectOpen(kSoundFilterText, path);
        s.prompter.ExpectQuestion("engine.flac: 8000 Hz, 16-bit, 1 channel, 0.10 s. The module "
                                  "plays 15625 Hz 8-bit mono. Convert it?",
                                  Answer::No);
        s.prompter.ExpectQuestion("engine.flac is no WAV file: its bytes taken as they are would "
                                  "play as noise. Convert it, or cancel?",
                                  Answer::Cancel);
        s.f().Controls().OpenWave->click();
    });
    Window("sound import, missing file", [](Scene& s) {
        s.prompter.ExpectOpen(kSoundFilterText, s.Path("missing.wav"));
        s.f().Controls().OpenWave->click();
    });
    // A pipe exists and can be named in the dialog, but opening one that nobody writes to would
    // block. The scenario therefore only ends if the program looks at the kind of file before it
    // reads.
    Window("sound import, a pipe", [](Scene& s) {
        const QString pipe = s.Path("pipe");
        ::mkfifo(QFile::encodeName(pipe).constData(), 0600);
        s.prompter.ExpectOpen(kSoundFilterText, pipe);
        s.f().Controls().OpenWave->click();
    });
    // 4410 samples of 16 bits are 8820 bytes. Keeping the header's 44 bytes and 4410 more leaves
    // exactly half the sound, while the header still claims the whole. The message quotes both
    // numbers, 8820 and 4410.
    Window("sound import, a WAV cut in half", [](Scene& s) {
        const QString whole = s.Path("whole.wav");
        WriteSound(whole.toStdString(), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, 4410,
                   Sine(1000, 0.5, 44100));
        const QByteArray bytes = FileBytes(whole);
        s.prompter.ExpectOpen(kSoundFilterText, s.Write("half.wav", bytes.left(44 + 4410)));
        s.f().Controls().OpenWave->click();
    });
    // 0xFFF00 bytes are only 256 short of the whole 1 MiB image, more than the module can take as
    // sound.
    Window("sound import, too long", [](Scene& s) {
        s.prompter.ExpectOpen(kSoundFilterText, s.Write("long.wav", SoundBytes(0xFFF00)));
        s.f().Controls().OpenWave->click();
    });
    // The empty map of changes means that the valid ends are used as they are, so all checks pass
    // and the save dialog comes up.
    Window("build and save", [](Scene& s) {
        s.prompter.ExpectSave("Fichier bin|*.bin", s.Path("engine.bin"));
        s.BuildWith({});
    });
    Window("save into a missing folder", [](Scene& s) {
        s.prompter.ExpectSave("Fichier bin|*.bin", s.Path("missing/engine.bin"));
        s.BuildWith({});
    });
    // The size limit is held in a local object while the image is built and saved. The image has 1
    // MiB and the limit is 4096 bytes, so the file can be created but not written in full. This is
    // another path than the folder that does not exist, where creating the file already fails, and
    // it has another text.
    Window("save, the disk refuses the bytes", [](Scene& s) {
        s.prompter.ExpectSave("Fichier bin|*.bin", s.Path("old.bin"));
        const FileSizeLimit limit(4096);
        s.BuildWith({});
    });
    Window("image open", [](Scene& s) {
        s.prompter.ExpectOpen("Fichier bin|*.*bin", s.Write("image.bin", SignedImage()));
        s.f().Controls().OpenBin->click();
    });
    // 0xFFFFF bytes are one fewer than the 0x100000 of an image. The signature is in place, so the
    // size is the only thing that can be refused.
    Window("image open, one byte short", [](Scene& s) {
        s.prompter.ExpectOpen("Fichier bin|*.*bin",
                              s.Write("short.bin", SignedImage().left(0xFFFFF)));
        s.f().Controls().OpenBin->click();
    });
    // All bytes are zero but the size is right, so the check of the signature is the one that
    // speaks.
    Window("image open, no signature", [](Scene& s) {
        s.prompter.ExpectOpen("Fichier bin|*.*bin",
                              s.Write("unsigned.bin", QByteArray(0x100000, '\0')));
        s.f().Controls().OpenBin->click();
    });

    // ---- Loop seams ----
    const auto toneWithValidEnds = [](Scene& s) {
        // The filter is the program's own constant here because it only serves to get the file
        // opened. How it is spelt is checked by the row for "sound import", which writes it out.
        s.prompter.ExpectOpen(QString(text::kWaveFilter), s.Write("engine.wav", ToneFile()));
        s.f().Controls().OpenWave->click();
        for (int n = 1; n <= kTrackFieldCount; ++n) {
            SetField(s.f(), n, kValidTracks.value(n - 1));
        }
    };
    // With the valid ends track 2 lasts 156.25 periods of the tone, so its loop jumps by a quarter
    // period, 25 samples or 1.6 ms. Smoothing moves its end from 2 s to 1.9981 s, close to a whole
    // number of periods, and its seam goes from bad to good.
    Window("loops smoothed", [toneWithValidEnds](Scene& s) {
        toneWithValidEnds(s);
        s.f().Controls().Strip->Controls().SmoothLoops->click();
        s.f().show();
        // The window has to be on the screen first, since the position of the seam mark comes from
        // the laid-out view.
        QVERIFY(QTest::qWaitForWindowExposed(&s.f()));
        WaveformView* v = s.f().Controls().Strip->Controls().View;
        const QPoint mark = v->SeamMarkRect(2).center();
        // The tooltip event is built by hand at the middle of the mark of track 2, in the view's
        // own and in screen coordinates, so no mouse has to rest there. The wait then makes sure
        // that the tip is up before the harvest reads it.
        QHelpEvent tip(QEvent::ToolTip, mark, v->mapToGlobal(mark));
        QApplication::sendEvent(v, &tip);
        QTRY_VERIFY(QToolTip::isVisible());
    });
    Window("loops smoothed, Edit7 not a time", [toneWithValidEnds](Scene& s) {
        toneWithValidEnds(s);
        // The text goes straight into the model. The end of track 7 is also the start of track 8,
        // so the rows expect both tracks to be reported, each naming Edit7.
        s.f().Model().Set(FieldOrigin::Typed, {{7, "x7"}});
        s.f().Controls().Strip->Controls().SmoothLoops->click();
    });
    Window("loops smoothed within 0 ms", [toneWithValidEnds](Scene& s) {
        toneWithValidEnds(s);
        // With a range of 0 ms no end may move at all, so the seams can be measured but not
        // improved, and the log says so with the range it used.
        s.f().Controls().Strip->Controls().LoopRange->setValue(0);
        s.f().Controls().Strip->Controls().SmoothLoops->click();
    });
    Window("loops smoothed, no sound",
           [](Scene& s) { s.f().Controls().Strip->Controls().SmoothLoops->click(); });
    Window("loops smoothed, sound too short", [](Scene& s) {
        // Of the 2127 bytes 127 are skipped, which leaves 2000 samples or 0.128 s. Track 2 starts
        // at 1 s, beyond that end, so none of the running tracks can be measured.
        s.prompter.ExpectOpen(QString(text::kWaveFilter), s.Write("short.wav", SoundBytes(2127)));
        s.f().Controls().OpenWave->click();
        for (int n = 1; n <= kTrackFieldCount; ++n) {
            SetField(s.f(), n, kValidTracks.value(n - 1));
        }
        s.f().Controls().Strip->Controls().SmoothLoops->click();
    });
    Window("a marker's menu", [toneWithValidEnds](Scene& s) {
        toneWithValidEnds(s);
        WaveformView* v = s.f().Controls().Strip->Controls().View;
        // The menu is asked for at the x position of sample 5 x 15625, the 5 s mark, without a
        // mouse click. Its entries are actions below the window, and the harvest finds them there.
        emit v->customContextMenuRequested(QPoint(static_cast<int>(v->XOf(5 * 15625.0)), 40));
    });

    // ---- Label files ----
    Window("labels imported", [](Scene& s) { s.ImportLabels(Lines(PointLines(21))); });
    const auto region = [](int line, const QString& text) {
        QStringList lines = RegionLines();
        lines[line - 1] = text;
        return Lines(lines);
    };
    // Each content breaks one rule of the label file and is otherwise valid, so the message and
    // its line number are certain. The 19 regions are the valid ones without the last, the breech
    // back. The overlap uses a label without a name, which the message then has to call by its
    // line. The last file is one byte over 1 MiB.
    const QMap<QString, QByteArray> refusedLabels = {
        {"labels, empty file", QByteArray()},
        {"labels, a comma", region(3, "2,5\t3\tTrack 3")},
        {"labels, a word for a time", region(7, "6\tseven\tTrack 7")},
        {"labels, no tab", region(4, "3 4 Track 4")},
        {"labels, 22 points", Lines(PointLines(22))},
        {"labels, 19 regions", Lines(RegionLines().mid(0, 19))},
        {"labels, a point that is a region",
         [] {
             // The ninth of 21 points gets an end of 9.1 s. The number of labels still says
             // points, so the message has to say that this one does not end where it starts.
             QStringList lines = PointLines(21);
             lines[8] = "9\t9.1\tEnd 9";
             return Lines(lines);
         }()},
        {"labels, first region after 0", region(1, "0.001\t1\tCranking")},
        {"labels, a gap", region(3, "2.01\t3\tTrack 3")},
        {"labels, an overlap with an unnamed label", region(3, "1.99\t3")},
        {"labels, too large", QByteArray(1024 * 1024 + 1, '\n')},
    };
    for (auto it = refusedLabels.begin(); it != refusedLabels.end(); ++it) {
        // The content is copied into the step for the same reason as the build changes: the map
        // does not outlive this slot.
        Window(it.key(), [content = it.value()](Scene& s) { s.ImportLabels(content); });
    }

    // ---- The Drive panel over the tone with the valid ends ----
    const auto driveOverTone = [toneWithValidEnds](Scene& s) -> DrivePanel& {
        // The sound and its ends are loaded before the panel is opened with its key command, so
        // that its seam figures are worked out from the tone. The panel belongs to the window.
        toneWithValidEnds(s);
        s.f().Drive().KeyPressed();
        return s.f().Drive();
    };
    // Pulls what the output would play, then lets the panel show what is heard.
    const auto hear = [](Scene& s, double seconds) {
        // Time in the panel passes by the samples taken from the output and not by the clock: 0.5
        // s are 7812 samples at 15,625 per second, the fraction being cut off. The short wait
        // afterwards lets the event loop bring the panel up to date.
        s.out.Pull(static_cast<qint64>(seconds * oktu::kModuleRate));
        QTest::qWait(100);
    };
    Window("drive shown", [driveOverTone](Scene& s) { driveOverTone(s); });
    Window("drive, no sound", [](Scene& s) {
        s.f().Drive().KeyPressed();
        s.f().Drive().StartClick();
    });
    // The text with a comma is set in the model after the panel is open, so it is the panel's own
    // start that has to name the track and the value.
    Window("drive, Edit5 not a number", [driveOverTone](Scene& s) {
        driveOverTone(s);
        s.f().Model().Set(FieldOrigin::Typed, {{5, "5,1"}});
        s.f().Drive().StartClick();
    });
    // The end of track 5 now lies at 3.5 s, before that of track 4 at 4 s. Both are valid numbers,
    // so the refusal comes from the order of the track table.
    Window("drive, ends out of order", [driveOverTone](Scene& s) {
        driveOverTone(s);
        s.f().Model().Set(FieldOrigin::Typed, {{5, "3.5"}});
        s.f().Drive().StartClick();
    });
    // The output is made unavailable before Start is clicked. The text is expected both in the
    // panel and in the log.
    Window("drive, no sound output", [driveOverTone](Scene& s) {
        s.out.available = false;
        driveOverTone(s).StartClick();
    });
    Window("drive, cranking", [driveOverTone, hear](Scene& s) {
        driveOverTone(s).StartClick();
        hear(s, 0.5);
    });
    // The throttle is put to 100 % before the start, but it reads as 0 % until the ESC is ready
    // after 10 s. Pulling 12 s goes past that time and past the end of the running loop, so the
    // panel has switched from track 2 to track 17.
    Window("drive, full speed", [driveOverTone, hear](Scene& s) {
        DrivePanel& d = driveOverTone(s);
        d.Controls().Throttle->setValue(100);
        d.StartClick();
        hear(s, 12);
    });
    Window("drive, a course", [driveOverTone, hear](Scene& s) {
        driveOverTone(s).CourseClick();
        hear(s, 1);
    });

    // ---- Sets of one file per track ----
    Window("set assembled", [](Scene& s) { s.AssembleDemo().Controls().AssembleButton->click(); });
    Window("set file read", [](Scene& s) { s.AssembleDemo(); });
    Window("set file written", [](Scene& s) {
        AssembleDialog& d = s.AssembleDemo();
        s.prompter.ExpectSave("Set files|*.txt", s.Path("mine.txt"), "txt");
        d.Controls().SaveSetButton->click();
    });
    Window("set file not written", [](Scene& s) {
        AssembleDialog& d = s.AssembleDemo();
        s.prompter.ExpectSave("Set files|*.txt", s.Path("no/mine.txt"), "txt");
        d.Controls().SaveSetButton->click();
    });
    Window("set, nothing to save", [](Scene& s) {
        s.f().Controls().AssembleButton->click();
        s.f().Assembler()->Controls().SaveSetButton->click();
    });
    // Rows of the dialog count from 0, so row 4 is track 5, the track that the message names. An
    // empty file name clears the row.
    Window("set, a track without a file", [](Scene& s) {
        AssembleDialog& d = s.AssembleDemo();
        d.SetFile(4, QString());
        d.Controls().AssembleButton->click();
    });
    // The file holds only four bytes and is no playable sound. The scenario is about the filter of
    // the dialog, and the row asks for nothing else.
    Window("set, a file chosen", [](Scene& s) {
        s.f().Controls().AssembleButton->click();
        s.prompter.ExpectOpen(
            "Sound files|*.wav *.flac *.ogg *.oga *.opus *.mp3 *.aif *.aiff *.aifc",
            s.Write("idle.wav", QByteArray("RIFF")));
        s.f().Assembler()->ChooseFile(1);
    });
    // The demo set already gives the gun shoot and the breech back as two files. Naming a file for
    // the whole gun track as well brings up the rule that these exclude each other.
    Window("set, gun and its parts", [](Scene& s) {
        AssembleDialog& d = s.AssembleDemo();
        d.SetFile(sound::kGunSlot, s.Path("track01.wav"));
        d.Controls().AssembleButton->click();
    });
    // The first range keeps its preset of tracks 2 to 17 and only gets a recording. The demo set's
    // rows still name files for these tracks, so the range overlaps the first of them, track 2.
    Window("set, a range over track rows", [](Scene& s) {
        AssembleDialog& d = s.AssembleDemo();
        d.SetRangeFile(0, s.Path("track02.wav"));
        d.Controls().AssembleButton->click();
    });
    Window("set, a range's speeds running down", [](Scene& s) {
        AssembleDialog& d = s.AssembleDemo();
        // Rows 1 to 16 are tracks 2 to 17. They are cleared so that the range overlaps none of
        // them and the check of the speeds is reached, where 2.0 down to 1.5 is refused.
        for (std::size_t slot = 1; slot <= 16; ++slot) {
            d.SetFile(slot, QString());
        }
        d.SetRange(0, {1, 16, 2.0, 1.5, 1.0});
        d.SetRangeFile(0, s.Path("track02.wav"));
        d.Controls().AssembleButton->click();
    });
    // Pieces of unrelated tones, each running track's with a quarter period too many: every join
    // between running tracks is heard, and smoothing keeps the ends on them.
    Window("assembled loops smoothed", [](Scene& s) {
        QByteArray set;
        for (int k = 1; k <= 19; ++k) {
            // Worked through for k = 2: the period is 41 samples, the whole-number division gives
            // 266 periods, and the quarter added makes 266.25 x 41, rounded to 10916 samples.
            // Tracks 2 to 17 get the quarter; the cranking, the stop and the gun track keep whole
            // periods.
            const int period = 37 + 2 * k;
            const double periods = 10937 / period + (k >= 2 && k <= 17 ? 0.25 : 0.0);
            const auto length = static_cast<int>(std::lround(periods * period));
            QByteArray wave = ModuleWave(length);
            for (int n = 0; n < length; ++n) {
                // The phase grows with the square of k and the period with k, so neighbouring
                // pieces do not fit together at their joins.
                const double v =
                    128.0 + 90.0 * std::sin(2 * 3.14159265358979 * n / period + 0.9 * k * k);
                // Only the samples at the end of the file are overwritten. The header in front of
                // them was made for this length and stays valid.
                wave[wave.size() - length + n] = static_cast<char>(std::lround(v));
            }
            const QString name = QString("t%1.wav").arg(k, 2, 10, QChar('0'));
            s.Write(name, wave);
            set +=
                (k <= 18 ? QByteArray::number(k) : QByteArray("gun")) + ' ' + name.toUtf8() + '\n';
        }
        s.f().Controls().AssembleButton->click();
        s.prompter.ExpectOpen("Set files|*.txt", s.Write("set.txt", set));
        AssembleDialog& d = *s.f().Assembler();
        d.Controls().LoadSetButton->click();
        // The trim has to be off before the set is assembled, since it would cut each piece where
        // it loops cleanly, and the loops would then have nothing wrong with them.
        d.Controls().Trim->setChecked(false);
        d.Controls().AssembleButton->click();
        // The log is emptied after the assembling, so that what the harvest finds there comes from
        // Smooth loops alone.
        s.f().Log().Clear();
        s.f().Controls().Strip->Controls().SmoothLoops->click();
    });
    // The set is to be saved under the name of a sound that it lists itself. Writing it would
    // destroy that sound, so the row expects a refusal with the name of the file.
    Window("set file over one of its sounds", [](Scene& s) {
        AssembleDialog& d = s.AssembleDemo();
        s.prompter.ExpectSave("Set files|*.txt", s.Path("track03.wav"), "txt");
        d.Controls().SaveSetButton->click();
    });
    // The file of this row does not exist. That only comes out when the row is played, and the
    // text is expected in the dialog and not in a box.
    Window("set, a row that cannot be played", [](Scene& s) {
        AssembleDialog& d = s.AssembleDemo();
        d.SetFile(3, s.Path("gone.wav"));
        d.TogglePlay(3);
    });

    // ---- Module commands ----
    Window("program", [](Scene& s) {
        s.Ready();
        s.Run(s.f().Controls().ProgramFlash);
    });
    // Each entry makes the module answer wrongly at one step of the programming: the first
    // contact, the erase command, a step of the erasing, the programming command, a page, a step
    // of the check. The text depends on how far the task had come, which is why the failures need
    // a row each.
    const QMap<QString, std::pair<Step, Fault>> programFaults = {
        {"program, ACK wrong", {Step::Ack(), Fault::Wrong}},
        {"program, ERASE wrong", {Step::Erase(), Fault::Wrong}},
        {"program, erase step 1 wrong", {Step::EraseStep(1), Fault::Wrong}},
        {"program, PROG wrong", {Step::Prog(), Fault::Wrong}},
        {"program, page 0 wrong", {Step::Page(0), Fault::Wrong}},
        {"program, check step 1 wrong", {Step::Check(1), Fault::Wrong}},
    };
    for (auto it = programFaults.begin(); it != programFaults.end(); ++it) {
        Window(it.key(), [fault = it.value()](Scene& s) {
            s.Ready();
            // The fault is set before the button is clicked, because the task starts talking to
            // the module as soon as it runs.
            s.module.FailAt(fault.first, fault.second);
            s.Run(s.f().Controls().ProgramFlash);
        });
    }
    // The module goes through all steps but returns its checksum with the two bytes the wrong way
    // round. The rows expect the failure in the caption and the log.
    Window("program, checksum bytes swapped", [](Scene& s) {
        s.Ready();
        s.module.SwapChecksum();
        s.Run(s.f().Controls().ProgramFlash);
    });
    Window("program, nothing ready", [](Scene& s) { s.Run(s.f().Controls().ProgramFlash); });
    // The image is ready but marked as changed, so the command stops with a question before any
    // task starts, and the wait in Run() ends at once.
    Window("program, fields modified", [](Scene& s) {
        s.Ready();
        DocumentTestAccess::SetModified(s.f().Document(), true);
        s.Run(s.f().Controls().ProgramFlash);
    });
    Window("program, aborted", [](Scene& s) {
        s.Ready();
        TForm1& f = s.f();
        // The abort comes in the middle of the writing, when the module has reached page 40. The
        // click is handed to the window's thread, since widgets must not be used from another one.
        // The answer is queued right before the click that raises the question. The references
        // stay valid because Run() does not return before the task has ended.
        s.module.At(Step::Page(40), [&s, &f] {
            s.OnWindowThread([&s, &f] {
                s.prompter.ExpectQuestion("Do you really want to abort the task ?", Answer::Yes);
                f.Controls().AbortButton->click();
            });
        });
        s.Run(f.Controls().ProgramFlash);
    });
    // The numbers are rows of the port list and of the baud rate list, both from 0: {1, 0} is COM2
    // at 38400. The module stays silent, because the line about the connection is written before
    // it has to answer and the rows need no more than that from two of these.
    const QMap<QString, std::pair<int, int>> silentReads = {
        {"read, COM2 at 38400, silent module", {1, 0}},
        {"read, COM3 at 56000, silent module", {2, 1}},
        {"read, COM1 at 57600, silent module", {0, 2}},
    };
    for (auto it = silentReads.begin(); it != silentReads.end(); ++it) {
        Window(it.key(), [choice = it.value()](Scene& s) {
            s.f().Controls().cmbPort->setCurrentRow(choice.first);
            s.f().Controls().lstBaudRate->setCurrentRow(choice.second);
            s.module.SetSilent();
            s.Run(s.f().Controls().ReadFlash);
        });
    }
    Window("read", [](Scene& s) {
        s.Ready();
        s.Run(s.f().Controls().ReadFlash);
    });
    // Block 9 arrives with fewer bytes than a block has. The message for it differs from the one
    // for a module that does not answer at all.
    Window("read, block 9 short", [](Scene& s) {
        s.module.FailAt(Step::Block(9), Fault::Short);
        s.Run(s.f().Controls().ReadFlash);
    });
    // One byte more than block 0 holds is sent. It would shift all that follows, so the reading is
    // expected to stop with a message of its own.
    Window("read, a byte more after block 0", [](Scene& s) {
        s.module.FailAt(Step::Block(0), Fault::ExtraByte);
        s.Run(s.f().Controls().ReadFlash);
    });
    Window("read, no RTS line", [](Scene& s) {
        s.module.SetRtsUnavailable();
        s.module.SetSilent();
        s.Run(s.f().Controls().ReadFlash);
    });
    // The list of ports is emptied and the form is set up again, so that the window takes in that
    // there is none before the command is clicked.
    Window("read, no port listed", [](Scene& s) {
        s.ports.clear();
        s.f().InitForm();
        s.Run(s.f().Controls().ReadFlash);
    });
    // A folder with the name of the settings file stands in its place, so the file cannot be
    // opened. The silent module only serves to end the command.
    Window("read, the settings file is a folder", [](Scene& s) {
        QDir(s.dir.path()).mkdir("OKTU.ini");
        s.module.SetSilent();
        s.Run(s.f().Controls().ReadFlash);
    });
    Window("verify, equal", [](Scene& s) {
        s.Ready();
        s.Run(s.f().Controls().VerifyFlashClick);
    });
    Window("verify, differs at 0x00100", [](Scene& s) {
        s.Ready();
        // One bit of the module's flash is flipped after both copies were made equal. The address
        // in the expected text, 0x00100, is the place of this byte.
        s.module.Flash()[0x100] ^= 0x01;
        s.Run(s.f().Controls().VerifyFlashClick);
    });
    Window("verify, nothing ready", [](Scene& s) { s.Run(s.f().Controls().VerifyFlashClick); });

    // ---- oktu-cli ----
    const QString tracks = kValidTracks.join(',');
    const QStringList sound = {"--sound", "<dir>/engine.raw", "--raw"};
    // Written once, here, because most of the tool scenarios read it. Of the 20,000 bytes the raw
    // import skips 127, which leaves 19,873 samples or 1.271872 s, the length that the seam
    // messages quote.
    QVERIFY(WriteFile(ToolPath("engine.raw"), SoundBytes(20000)));
    // Registers one plain run of the tool with the given arguments. It serves for wrong usage as
    // well as for runs that succeed; the arguments are copied, since the run comes later.
    const auto usage = [this](const QString& name, const QStringList& arguments) {
        Tool(name, [this, arguments] { return RunTool(arguments); });
    };
    usage("cli --help", {"--help"});
    usage("cli --version", {"--version"});
    usage("cli, no command", {});
    usage("cli, unknown command", {"flash", "x.bin"});
    usage("cli, option before the command", {"--port", "program"});
    usage("cli, one file too many", {"info", "x.bin", "y.bin"});
    // The files named in these wrong command lines need not exist. The rows expect the complaint
    // about the options, so the tool has to find it before it opens anything.
    usage("cli, --sound twice",
          {"build", "--sound", "a", "--sound", "b", "--tracks", tracks, "-o", "x.bin"});
    usage("cli, no file", {"verify", "--port", "p"});
    usage("cli, --sound and --image",
          {"build", "--sound", "a", "--image", "b", "--tracks", tracks, "-o", "x.bin"});
    usage("cli, no source", {"build", "--tracks", tracks, "-o", "x.bin"});
    usage("cli, --raw with --image",
          {"build", "--image", "b", "--raw", "--tracks", tracks, "-o", "x.bin"});
    usage("cli, convert without OUT.wav", {"convert", "in.wav"});
    usage("cli, no tracks", {"build", "--sound", "a", "-o", "x.bin"});
    usage("cli, --tracks and --labels",
          {"build", "--sound", "a", "--labels", "l.txt", "--tracks", tracks, "-o", "x.bin"});
    usage("cli, --json and --labels", {"info", "x.bin", "--json", "--labels"});
    usage("cli, no output", {"build", "--sound", "a", "--tracks", tracks});
    // Leaving out the first of the 21 ends gives a list of 20, one too few.
    usage("cli, 20 tracks",
          {"build", "--sound", "a", "--tracks", kValidTracks.mid(1).join(','), "-o", "x.bin"});
    usage("cli, 4 parameters", {"build", "--sound", "a", "--tracks", tracks, "--params",
                                "10,0.5,0.02,1", "-o", "x.bin"});
    usage("cli, no port", {"program", "x.bin"});
    usage("cli, baud 9600", {"read", "x.bin", "--port", "p", "--baud", "9600"});

    // Gives the valid ends with the end of track n, counted from 1 as the fields are, replaced.
    // The result is one comma-separated argument.
    const auto withTrack = [](int n, const QString& text) {
        QStringList t = kValidTracks;
        t[n - 1] = text;
        return t.join(',');
    };
    usage("cli build",
          QStringList{"build"} + sound + QStringList{"--tracks", tracks, "-o", "<dir>/cli.bin"});
    usage("cli build, x in Edit3",
          QStringList{"build"} + sound +
              QStringList{"--tracks", withTrack(3, "x"), "-o", "<dir>/x.bin"});
    usage("cli build, cranking 0.4 s",
          QStringList{"build"} + sound +
              QStringList{"--tracks", withTrack(1, "0.4"), "-o", "<dir>/x.bin"});
    usage("cli build into a missing folder",
          QStringList{"build"} + sound +
              QStringList{"--tracks", tracks, "-o", "<dir>/no/dir/x.bin"});
    // The image is built first, and the output of that run is not kept. The checksum is then
    // worked out with a separate, bitwise method over the first 0xFFFFE bytes, which leaves out
    // the last two. Both numbers that the tool prints have to equal it, or they do not turn into
    // "<sum>" and the row fails.
    Tool("cli info", [this, sound, tracks] {
        RunTool(QStringList{"build"} + sound +
                QStringList{"--tracks", tracks, "-o", "<dir>/info.bin"});
        // The checksum as the bitwise rule gives it, written "<sum>" in the rows.
        const QByteArray image = FileBytes(ToolPath("info.bin"));
        const std::uint16_t sum =
            image.size() == 0x100000
                ? BitwiseChecksum(reinterpret_cast<const std::uint8_t*>(image.constData()), 0xFFFFE)
                : 0;
        return RunTool({"info", "<dir>/info.bin"}, {},
                       {{QString::asprintf("0x%04X", sum), "<sum>"}});
    });
    // The first label lies at 0.001 s, about 15 samples into the sound, and the others at 0.040 s,
    // 0.080 s and so on up to 0.800 s. The import skips 127 bytes of the file; 44 of them are the
    // header, so 83 samples are lost, which is about 5 ms. Only the first label falls into that
    // part.
    Tool("cli build, a label in the skipped part", [this] {
        WriteFile(ToolPath("module.wav"), ModuleWave(15625));
        QByteArray labels;
        for (int k = 0; k < 21; ++k) {
            const QByteArray t = k == 0 ? "0.001" : QByteArray::number(0.04 * k, 'f', 3);
            labels += t + '\t' + t + "\tend\n";
        }
        WriteFile(ToolPath("skipped.txt"), labels);
        return RunTool({"build", "--sound", "<dir>/module.wav", "--labels", "<dir>/skipped.txt",
                        "-o", "<dir>/x.bin"});
    });
    // Without --raw the tool has to find out for itself that the file is no known sound. The build
    // goes on, and the row expects a note on the output.
    usage("cli build, bytes that are no sound",
          {"build", "--sound", "<dir>/engine.raw", "--tracks", tracks, "-o", "<dir>/nr.bin"});
    usage("cli, an empty file name", {"build", "--set", "", "-o", "<dir>/x.bin"});
    Tool("cli info, a missing file", [this] { return RunTool({"info", "<dir>/none.bin"}); });
    Tool("cli info, no signature", [this] {
        WriteFile(ToolPath("zeros.bin"), QByteArray(0x100000, '\0'));
        return RunTool({"info", "<dir>/zeros.bin"});
    });
    Tool("cli ports", [this] {
        QProcessEnvironment env;
        // The path is only passed on to the tool as the name of one more port to list; the file
        // behind it need not exist.
        env.insert("OKTU_EXTRA_PORTS", "<dir>/port-a");
        return RunTool({"ports"}, env);
    });
    Tool("cli read, no such port", [this] {
        // What follows the colon is the system's reason.
        return RunTool({"read", "<dir>/read.bin", "--port", "<dir>/no-such-port"}, {},
                       {{"': No such file or directory", "': <reason>"}});
    });
    Tool("cli program, the line goes dead", [this] {
        WriteFile(ToolPath("signed.bin"), SignedImage());
        // The simulator plays the module on a port of its own and breaks the line at page 100. Its
        // path is new on each run and is therefore replaced by "<port>". It lives until the tool
        // has ended. If it cannot be started, the entry says so, and the row fails with that text
        // in its message.
        SimProcess sim;
        if (!sim.Start({"--hangup-at", "page:100"})) {
            return Seen{{"err", {"(no simulator)"}}};
        }
        return RunTool({"program", "<dir>/signed.bin", "--port", sim.PortPath(), "--quiet"}, {},
                       {{sim.PortPath(), "<port>"}});
    });
    usage("cli seams, loop range -1",
          QStringList{"seams"} + sound + QStringList{"--tracks", tracks, "--loop-range", "-1"});
    usage("cli build, --loop-range alone",
          QStringList{"build"} + sound +
              QStringList{"--tracks", tracks, "--loop-range", "5", "-o", "<dir>/x.bin"});
    // Ends of tracks 2 to 16 in the sound's 1.27 s; #4 not a number, #13 one sample long, #17
    // past the sound. Tracks this short stay, as the build's checks want 0.5 s.
    usage("cli seams", QStringList{"seams"} + sound +
                           QStringList{"--tracks", "0.1,0.2,0.3,x,0.5,0.6,0.7,0.8,0.9,1.0,1.1,1.2,"
                                                   "1.2001,1.25,1.26,1.27,2,3,3.5,4,4.5"});
    // Track 4 would end at 0.25 s although it starts at 0.3 s. All ends are numbers, and only
    // their order is wrong.
    usage("cli seams, ends in the wrong order",
          QStringList{"seams"} + sound +
              QStringList{"--tracks", "0.1,0.2,0.3,0.25,0.5,0.6,0.7,0.8,0.9,1.0,1.1,1.2,1.21,1.22,"
                                      "1.23,1.24,1.25,3,3.5,4,4.5"});
    Tool("cli seams, the cranking's end moves", [this] {
        // The folder is emptied first, since the tool does not replace files that are there unless
        // it is told to. The first run only writes the demo, and the second one is the run whose
        // output counts.
        QDir(ToolPath("seamdemo")).removeRecursively();
        QDir().mkpath(ToolPath("seamdemo"));
        RunTool({"demo", "<dir>/seamdemo/demo.wav", "--labels", "<dir>/seamdemo/demo.txt"});
        return RunTool(
            {"seams", "--sound", "<dir>/seamdemo/demo.wav", "--labels", "<dir>/seamdemo/demo.txt"});
    });
    Tool("cli seams, empty sound", [this, tracks] {
        // 100 bytes are fewer than the 127 that a raw import skips, so no sample is left and the
        // sound counts as empty.
        WriteFile(ToolPath("empty.raw"), SoundBytes(100));
        return RunTool({"seams", "--sound", "<dir>/empty.raw", "--raw", "--tracks", tracks});
    });
    Tool("cli demo", [this] {
        QDir(ToolPath("demo")).removeRecursively();
        return RunTool({"demo", "<dir>/demo/demo.wav", "--labels", "<dir>/demo/demo.txt", "--set",
                        "<dir>/demo/set"});
    });
    Tool("cli convert", [this] {
        WriteFile(ToolPath("module.wav"), ModuleWave(15625));
        // A leftover file would make the tool refuse to write, so it is removed before the run.
        // The scenario further down writes such a file on purpose.
        QFile::remove(ToolPath("out.wav"));
        return RunTool({"convert", "<dir>/module.wav", "<dir>/out.wav"});
    });
    Tool("cli doctor, a plain file", [this] {
        WriteFile(ToolPath("notes.txt"), "notes");
        return RunTool({"doctor", "<dir>/notes.txt"});
    });
    Tool("cli convert over a file", [this] {
        WriteFile(ToolPath("module.wav"), ModuleWave(15625));
        WriteFile(ToolPath("there.wav"), "RIFF");
        return RunTool({"convert", "<dir>/module.wav", "<dir>/there.wav"});
    });

    // ---- oktu-cli assemble: a set file of the module's own WAVs, half a second each ----
    // A set file naming tN.wav for every track; other names where given.
    const auto writeSet = [this](const QString& name, const QByteArray& extra,
                                 const QHash<QString, QString>& other = {}) {
        QByteArray set = "# the set\n";
        for (const char* key : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13",
                                "14", "15", "16", "17", "18", "gun"}) {
            const QString file = other.value(key, QString("t%1.wav").arg(key));
            // A sound is written only for the usual names. Where a scenario gives another name, it
            // decides itself whether that is a file, a folder or nothing.
            if (!other.contains(key)) {
                WriteFile(ToolPath("set/" + file), ModuleWave(7813));
            }
            set += QByteArray(key) + " " + file.toUtf8() + "\n";
        }
        WriteFile(ToolPath("set/" + name), set + extra);
    };
    // The folder must exist before any scenario writes into it, so it is made here and not in the
    // scenarios.
    QDir(toolDir_.path()).mkpath("set");
    usage("cli assemble without -o", {"assemble", "s.txt"});
    usage("cli --peak of words", {"assemble", "s.txt", "--peak", "loud", "-o", "x.wav"});
    usage("cli --set with --sound", {"build", "--set", "s.txt", "--sound", "a", "-o", "x.bin"});
    usage("cli --peak without --set",
          {"build", "--sound", "a", "--tracks", tracks, "--peak", "-3", "-o", "x.bin"});
    // The 19 files of 7813 samples make 148,447 samples. Each of the 16 running tracks loses 12
    // samples, or 0.8 ms, for its loop, which leaves the 148,255 samples and 9.49 s of the row.
    // The level goes from -10.1 to -1.0 dBFS with a gain of 9.1 dB.
    Tool("cli assemble", [this, writeSet] {
        writeSet("set.txt", {});
        return RunTool({"assemble", "<dir>/set/set.txt", "-o", "<dir>/set.wav", "--labels",
                        "<dir>/set-labels.txt"});
    });
    // Nothing is trimmed, so all 148,447 samples stay. From -10.1 to +6 dBFS takes a gain of 16.1
    // dB, and as the sound is a square wave, all of them go over the limit and count as clipped.
    Tool("cli assemble, untrimmed at +6 dBFS", [this, writeSet] {
        writeSet("loud.txt", {});
        return RunTool(
            {"assemble", "<dir>/set/loud.txt", "--no-trim", "--peak", "6", "-o", "<dir>/l.wav"});
    });
    Tool("cli assemble, an unknown track", [this, writeSet] {
        writeSet("unknown.txt", "idle t1.wav\n");
        return RunTool({"assemble", "<dir>/set/unknown.txt", "-o", "<dir>/x.wav"});
    });
    Tool("cli assemble, a track twice", [this, writeSet] {
        writeSet("twice.txt", "3 t1.wav\n");
        return RunTool({"assemble", "<dir>/set/twice.txt", "-o", "<dir>/x.wav"});
    });
    Tool("cli assemble, gun and shoot", [this, writeSet] {
        writeSet("gun.txt", "shoot t1.wav\n");
        return RunTool({"assemble", "<dir>/set/gun.txt", "-o", "<dir>/x.wav"});
    });
    Tool("cli assemble, no path", [this, writeSet] {
        writeSet("nopath.txt", "5\n");
        return RunTool({"assemble", "<dir>/set/nopath.txt", "-o", "<dir>/x.wav"});
    });
    // Only the cranking and the stop are named. The rule that a set needs a running track is
    // broken whatever the sound files are.
    Tool("cli assemble, no running track", [this] {
        WriteFile(ToolPath("set/idle.txt"), "1 t1.wav\n18 t18.wav\n");
        return RunTool({"assemble", "<dir>/set/idle.txt", "-o", "<dir>/x.wav"});
    });
    // Giving the gun shoot without the breech back leaves the gun track incomplete. The message
    // has to list this after the tracks 3 to 18 that have no file.
    Tool("cli assemble, tracks without a file", [this] {
        WriteFile(ToolPath("set/few.txt"), "1 t1.wav\n2 t2.wav\nshoot t3.wav\n");
        return RunTool({"assemble", "<dir>/set/few.txt", "-o", "<dir>/x.wav"});
    });
    Tool("cli build --set, a missing file", [this, writeSet] {
        writeSet("files.txt", {}, {{"4", "none.wav"}});
        return RunTool({"build", "--set", "<dir>/set/files.txt", "-o", "<dir>/x.bin"});
    });
    Tool("cli assemble, a folder", [this, writeSet] {
        // A folder carries the name of a sound file. It exists, so the message has to speak of its
        // kind and not of a file that is not there.
        QDir(toolDir_.path()).mkpath("set/folder.wav");
        writeSet("folder.txt", {}, {{"5", "folder.wav"}});
        return RunTool({"assemble", "<dir>/set/folder.txt", "-o", "<dir>/x.wav"});
    });
    Tool("cli assemble, not a sound", [this, writeSet] {
        WriteFile(ToolPath("set/text.wav"), QByteArray(3000, 'x'));
        writeSet("text.txt", {}, {{"6", "text.wav"}});
        return RunTool({"assemble", "<dir>/set/text.txt", "-o", "<dir>/x.wav"});
    });
    // The output has the path of a sound that the set reads. Writing it would destroy an input, so
    // the row expects the tool to refuse and to name both.
    Tool("cli assemble over a file of its set", [this, writeSet] {
        writeSet("over.txt", {});
        return RunTool({"assemble", "<dir>/set/over.txt", "-o", "<dir>/set/t5.wav"});
    });
    Tool("cli assemble, a set file too large", [this] {
        // 70 KiB are more than the 64 KiB allowed for a set file. The content would otherwise pass
        // as one long comment.
        WriteFile(ToolPath("set/large.txt"), QByteArray(70 * 1024, '#'));
        return RunTool({"assemble", "<dir>/set/large.txt", "-o", "<dir>/x.wav"});
    });

    // ---- oktu-cli assemble: running tracks made from one recording of an engine ----
    // 2 s of a 25 Hz engine at 22.05 kHz, and recordings that hold none; a set of module WAVs
    // with `lines` in place of its running tracks.
    const auto writeRangeSet = [this](const QString& name, const QByteArray& lines) {
        constexpr int kRate = 22050;
        // Two engines of the same speed are subtracted, one with a second argument of 0.8 and one
        // with 0. What they have in common cancels out, so no steady period is left in the
        // recording.
        const auto noise = [](std::int64_t f, int c) {
            return Engine(25, 0.8, kRate)(f, c) - Engine(25, 0, kRate)(f, c);
        };
        // Four recordings for the ranges: an engine of 2 s, noise, silence, and a piece of the
        // same engine of 0.03 s, which is 661 samples and shorter than one period of 40 ms. All
        // are written on each call, so a scenario does not depend on another one.
        for (const auto& [file, seconds, sample] :
             {std::tuple{"engine.wav", 2.0, Engine(25, 0.05, kRate)},
              std::tuple{"noise.wav", 1.0, SampleFunction(noise)},
              std::tuple{"silence.wav", 1.0, SampleFunction([](std::int64_t, int) { return 0.0; })},
              std::tuple{"blip.wav", 0.03, Engine(25, 0.05, kRate)}}) {
            WriteSound(ToolPath("range/" + QString(file)).toStdString(),
                       SF_FORMAT_WAV | SF_FORMAT_PCM_16, kRate, 1,
                       static_cast<std::int64_t>(seconds * kRate), sample);
        }
        // The range supplies the running tracks, so only the tracks around it need files, and
        // track 5 for the two scenarios in which it collides with the range.
        for (const char* key : {"1", "5", "18", "gun"}) {
            WriteFile(ToolPath(QString("range/t%1.wav").arg(key)), ModuleWave(7813));
        }
        WriteFile(ToolPath("range/" + name), "1 t1.wav\n" + lines + "\n18 t18.wav\ngun tgun.wav\n");
        return RunTool({"assemble", "<dir>/range/" + name, "-o", "<dir>/range.wav"});
    };
    QDir(toolDir_.path()).mkpath("range");
    // Each line breaks one rule of a range, apart from the first, which is valid. There a length
    // of 0.5 s is 12.5 periods of 40 ms, and the nearest whole number, 13, gives the 0.520 s of
    // its row.
    for (const auto& [scenario, lines] :
         {std::pair{"cli assemble, a range", "2-17 engine.wav @1.0-2.0 0.5s"},
          std::pair{"cli range beyond the running tracks", "2-18 engine.wav"},
          std::pair{"cli range backwards", "9-2 engine.wav"},
          std::pair{"cli range that is none", "2-x engine.wav"},
          std::pair{"cli range over a track", "5 t5.wav\n2-17 engine.wav"},
          std::pair{"cli track in a range", "2-17 engine.wav\n5 t5.wav"},
          std::pair{"cli range, one speed", "2-17 engine.wav @1.5"},
          std::pair{"cli range, a speed of zero", "2-17 engine.wav @0-2"},
          std::pair{"cli range, speeds running down", "2-17 engine.wav @2-1"},
          std::pair{"cli range, no length", "2-17 engine.wav 1.2.3s"},
          std::pair{"cli range, a length too long", "2-17 engine.wav 7s"},
          std::pair{"cli range, speeds twice", "2-17 engine.wav @1-2 @1-3"},
          std::pair{"cli range, a length twice", "2-17 engine.wav 1s 2s"},
          std::pair{"cli range of noise", "2-17 noise.wav"},
          std::pair{"cli range of silence", "2-17 silence.wav"},
          std::pair{"cli range of 30 ms", "2-17 blip.wav"},
          std::pair{"cli range needing more sound", "2-17 engine.wav @1-5"},
          std::pair{"cli range of periods too long", "2-17 engine.wav @0.005-0.01"}}) {
        // The file is named after the scenario with hyphens for blanks, as in
        // "cli-range-over-a-track.txt". The helper for the rows builds the same name, so both
        // places have to change together. Name and lines are captured as objects of their own.
        Tool(scenario, [writeRangeSet, name = QString(scenario).replace(' ', '-') + ".txt",
                        lines = QByteArray(lines)] { return writeRangeSet(name, lines); });
    }

    // ---- oktu-cli drive: an image of the valid ends over the tone's 1.28 s ----
    const auto driveRun = [this, sound, tracks](const QStringList& options) {
        // The image is built again for each of these runs, so that they can run in any order. The
        // output of the build is dropped, and the one of the drive is returned.
        RunTool(QStringList{"build"} + sound +
                QStringList{"--tracks", tracks, "-o", "<dir>/drive.bin"});
        return RunTool(QStringList{"drive", "<dir>/drive.bin", "-o", "<dir>/run.wav"} + options);
    };
    Tool("cli drive", [driveRun] {
        // Two points at the same time make a step: the throttle stays at 0 % up to 10 s, jumps to
        // 10 % and falls back at 12 s. Bands of a sixteenth, 6.25 %, put 10 % on track 3, the
        // second running track. The run of 14 s gives the 218,750 samples that the row expects.
        return driveRun({"--throttle", "0:0,10:0,10:10,12:10,12:0", "--length", "14"});
    });
    Tool("cli drive, crossfade", [driveRun] {
        // The throttle rises to 50 %, which selects track 10, but it reads as 0 % until the ESC
        // wait of 10 s is over. The crossfade does not wait for the end of a loop, so the switch
        // is expected at exactly 10 s.
        return driveRun({"--switch", "crossfade:10", "--throttle", "0:0,10:50", "--length", "11"});
    });
    // Signed images whose track table cannot be played: entry k at 128 + 1000 k unless changed.
    const auto table = [this](const QString& name, const QHash<int, int>& changed) {
        QByteArray image = SignedImage();
        for (int k = 0; k < 22; ++k) {
            // An entry is an address, and the sound begins at 128, so a time is the address less
            // 128, divided by 15,625. Address 0 for entry 0 gives -0.008192 s. Entry 5 at 4128
            // falls on entry 4, both at 0.256 s. Entry 20 at 18128 is 1.152 s, before entry 19 at
            // 1.216 s.
            const int address = changed.value(k, 128 + 1000 * k);
            for (int b = 0; b < 3; ++b) {
                // Three bytes per entry with the highest first, so entry 5 with address 5128, or
                // 0x1408, is stored as 00 14 08 at offset 15.
                image[3 * k + b] = static_cast<char>(address >> (8 * (2 - b)));
            }
        }
        WriteFile(ToolPath(name), image);
        return RunTool({"drive", "<dir>/" + name, "--throttle", "0:0", "--length", "1", "-o",
                        "<dir>/run.wav"});
    };
    Tool("cli drive, no table", [table] { return table("table0.bin", {{0, 0}}); });
    Tool("cli drive, #5 not after #4", [table] { return table("table5.bin", {{5, 4128}}); });
    Tool("cli drive, breech back first", [table] { return table("table20.bin", {{20, 18128}}); });
    Tool("cli drive, end of shoot first", [table] { return table("table21.bin", {{21, 19128}}); });
    // A valid course for the scenarios in which another option is the wrong one.
    const QStringList course = {"--throttle", "0:0,2:50"};
    const auto drive = [&usage](const QString& name, const QStringList& options) {
        // The image and the output are named in each of these runs, so that the only thing left to
        // complain about is the option under test.
        usage(name, QStringList{"drive", "<dir>/drive.bin", "-o", "<dir>/x.wav"} + options);
    };
    drive("cli drive, no course", {"--length", "2"});
    drive("cli drive, an empty course", {"--throttle", ""});
    drive("cli drive, a point of words", {"--throttle", "0:idle"});
    drive("cli drive, 120 %", {"--throttle", "0:0,4:120"});
    drive("cli drive, an hour", {"--throttle", "0:0,3600:50"});
    drive("cli drive, time going back", {"--throttle", "0:0,5:50,3:20"});
    QStringList points;
    // The loop includes its last value and gives 10,001 points, one over the limit. At steps of
    // 0.01 s the last lies at 100 s, well inside the 600 s allowed, so the number of points is
    // what is refused.
    for (int i = 0; i <= 10'000; ++i) {
        points << QString("%1:0").arg(i * 0.01);
    }
    drive("cli drive, 10001 points", {"--throttle", points.join(',')});
    drive("cli drive, a stop of words", course + QStringList{"--stop-at", "soon"});
    drive("cli drive, a shot at -2 s", course + QStringList{"--gun-at", "1,-2"});
    drive("cli drive, a switch rule of words", course + QStringList{"--switch", "smooth"});
    drive("cli drive, length 0", course + QStringList{"--length", "0"});
    // The single point lies at time 0 and no length is given, so the run has no end to take from
    // its options and would last 0 s.
    drive("cli drive, nothing to play", {"--throttle", "0:30"});
    usage("cli drive, no output", QStringList{"drive", "<dir>/drive.bin"} + course);
}

void TestUserTexts::userSeesTheText_data() {
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("text");
    const auto row = [](const QString& scenario, const QString& where, const QString& text) {
        // The name of a row in the test output is its place and the first 72 characters of its
        // text. Tabs and line breaks are written as escapes to keep it on one line. The scenario
        // is not part of it; the message of a failing row names it.
        QString name = text.left(72);
        name.replace('\t', "\\t").replace('\n', "\\n");
        QTest::addRow("%s: %s", qPrintable(where), qPrintable(name)) << scenario << where << text;
    };

    // ---- The window at rest ----
    row("start", "title", "OKTU V1.0");
    row("start", "caption", "Waiting");
    row("start", "control", "Clear all data tracks (Ctrl+N)");
    row("start", "control", "Program flash (Ctrl+P)");
    row("start", "control", "Read flash (Ctrl+R)");
    row("start", "control", "Verify program (Ctrl+Shift+V)");
    row("start", "control", "Open a sound file (Ctrl+O)");
    row("start", "control", "Build and save the image file (Ctrl+S)");
    row("start", "control", "Open an image file (Ctrl+Shift+O)");
    row("start", "control", "Abort the task (Esc)");
    row("start", "control", "Tests on or off (Ctrl+T)");
    row("start", "control", "Read the track ends from a label file (Ctrl+L)");
    row("start", "control", "Write the track ends as a label file (Ctrl+Shift+L)");
    row("start", "control", "User guide (F1)");
    row("start", "control", "Undo");
    row("start", "control", "Redo");
    row("start", "control", "Tests  On /Off");
    row("start", "control", "FLASH ");
    row("start", "control", "Port");
    row("start", "control", "Baud rate");
    row("start", "control", "38400");
    row("start", "control", "56000");
    row("start", "control", "57600");
    row("start", "control", "115200");
    row("start", "control", "Cranking");
    row("start", "control", "Track");
    row("start", "control", "Stop");
    row("start", "control", "Beginning  ");
    row("start", "control", "Breech Back ");
    row("start", "control", "End of Shoot  ");
    row("start", "control", "Waiting for ESC Init");
    row("start", "control", "2 to 20 sec");
    row("start", "control", "Engine Stop Delay");
    row("start", "control", "0.05 to 2 sec");
    row("start", "control", "Cranking Filter");
    row("start", "control", "0.01 to 0.1 sec");
    row("start", "control", "Import labels…");
    row("start", "control", "Export labels…");
    row("start", "control", "Fit");
    row("start", "control", "+");
    row("start", "control", "−");
    row("start", "control", "Show the whole sound (0)");
    row("start", "control", "Zoom in (+, Ctrl+wheel)");
    row("start", "control", "Zoom out (-, Ctrl+wheel)");
    row("start", "control",
        "Click a track to hear it; drag a marker (Shift: to a rising zero crossing)");

    // The path depends on where the test program lies, so it is worked out here in the form the
    // platform writes it. The fixed words around it are still written out.
    row("guide link, no browser", "box",
        "No web browser could be started for the user guide. Open this file in one:\n" +
            QDir::toNativeSeparators(GuideFile(QCoreApplication::applicationDirPath())));
    row("demo, no room", "error", "The demo sound could not be written in <dir>/missing.");

    // ---- Questions, the tests switch, the duration summary ----
    row("Clear tracks", "question", "Do you really want to clear all data tracks");
    row("tests switch off and on", "log", "WARNING Alls tests disabled");
    row("tests switch off and on", "box", "WARNING All tests disabled");
    row("tests switch off and on", "log", "All tests enabled");
    row("tests switch off and on", "box", "All tests enabled");
    row("ports come and go", "log", "Port removed: COM2");
    row("ports come and go", "log", "Port added: ttyUSB0 – FT232R USB UART");
    row("ports come and go", "log", "Port removed: ttyUSB0 – FT232R USB UART");
    // The chosen adapter stays in the list with a mark in front after it was unplugged; COM2,
    // which was not chosen, only appears in the log as removed.
    row("ports come and go", "control", "(gone) ttyUSB0 – FT232R USB UART");
    row("files that cannot open", "box", "<dir>/gone.wav: there is no such file");
    row("files that cannot open", "box",
        "<dir>/notes.odt is none of the files OKTU opens: a sound, an image (.bin), a label file "
        "or a set file");
    row("recent list, empty", "control", "Open a recent sound, image or set file (Ctrl+Shift+R)");
    row("recent list, empty", "control", "No recent files");
    row("recent list", "control", "&1  oktu-demo.wav   (<dir>)");
    row("recent list", "control", "Clear the list");
    row("closing after an edit", "question",
        "File modified : do you want to save it before programing ?");
    row("duration summary", "log", "Tracks \t\t\t Duration");
    // Numbers below 1 are shown without their leading zero, so track 2 reads ".7". A track with an
    // end that is not filled in has nothing between its tabs.
    row("duration summary", "log", "Cranking \t# 1  \t= \t1.5\tsec");
    row("duration summary", "log", "Track \t# 2 \t= \t.7\tsec");
    row("duration summary", "log", "Track \t# 17 \t= \t\tsec");
    row("duration summary", "log", "Engine Stop  \t= \t\tsec");
    row("duration summary", "log", "Gun shoot \t=\t\tsec");
    row("duration summary", "log", "Breech back \t= \t\tsec");

    // ---- Field checks and warnings ----
    row("1,5 typed in Edit1", "error", "'1,5' is not a valid floating point value.");
    row("65.5 typed in Edit11", "box", "ERROR Track is over memory size");
    row("61 typed in Edit10", "box", "ERROR Track is greater than maximum range");
    row("21 typed in Edit22", "box", "ERROR Time over limits");

    // ---- The checks of a build ----
    row("build, nothing loaded", "box", "Before Saving Please Open an Original Sound");
    row("build, fields empty", "error", "'' is not a valid floating point value.");
    row("build, cranking 0.4 s", "box", "ERROR Track1 is too short");
    row("build, track 5 ends where track 4 ends", "box", "ERROR Track 5 is not valid");
    row("build, track 3 of 0.4 s", "box", "ERROR Track 3 is too short");
    row("build, track 3 of 6.5 s", "box", "ERROR Track 3 is too long");
    row("build, gun track before the stop", "box",
        "ERROR Beginning of gun track must be greateror equal to track 22");
    row("build, gun shoot of 0.2 s", "box", "ERROR Gun shoot too short");
    row("build, breech back of 0.2 s", "box", "ERROR Breech back too short");
    row("build, gun shoot of 6.1 s", "box", "ERROR Gun shoot too long");
    row("build, breech back of 6.6 s", "box", "ERROR Breech back too long");
    row("build, ESC init 1.5 s", "box", "ERROR Waiting for ESC Init it too short");
    row("build, stop delay 0.04 s", "box", "ERROR Engine Stop Delay it too short");
    row("build, cranking filter 0.005 s", "box", "ERROR Cranking Delay it too short");

    // ---- Files ----
    row("sound import", "open", kSoundFilterText);
    row("sound import", "log", " Wave File Opened :\n<dir>/engine.wav");
    row("sound import", "log", "Now FILL ALL FIELDS with APPROPRIATE values");
    row("sound import", "log", "When done Press  'Build and Save File'  button");
    row("sound import, missing file", "box",
        "The file could not be opened check if not already opened by an other program");
    row("sound import, a pipe", "log",
        "Not a regular file (a folder, a device or a pipe): <dir>/pipe");
    row("sound import", "log",
        "engine.wav is no sound file OKTU recognises: its bytes were taken as they are");
    row("sound import, a WAV cut in half", "box",
        "Cannot decode half.wav: it is cut, or its header claims more sound than it holds "
        "(libsndfile: data : 8820 (should be 4410))");
    row("sound import, too long", "box", "ERROR : File is greater than allowed duration");
    row("sound import, FLAC, No", "question",
        "engine.flac is no WAV file: its bytes taken as they are would play as noise. Convert it, "
        "or cancel?");
    row("build and save", "save", "Fichier bin|*.bin");
    row("build and save", "log", "File : <dir>/engine.bin is built and saved");
    row("build and save", "title", "OKTU V1.0  -  <dir>/engine.bin");
    row("build and save", "shown title", "OKTU V1.0  -  <dir>/engine.bin");
    // The star marks a document that is not saved: an imported sound has one, while the image just
    // built and saved has none in the row above.
    row("sound import", "shown title", "OKTU V1.0  -  <dir>/engine.wav*");
    row("start", "shown title", "OKTU V1.0");
    row("Edit5 typed", "control", "Undo edit of track 5");
    row("Edit23 typed, then undone", "control", "Redo edit of Engine Stop Delay");
    row("gun track's end set by a program", "control", "Undo change of end of shoot");
    row("marker of Edit5 moved", "control", "Undo marker move of track 5");
    row("Clear tracks, Yes", "control", "Undo Clear tracks");
    row("labels imported", "control", "Undo label import");
    row("loops smoothed", "control", "Undo Smooth loops");
    row("set assembled", "control", "Undo assembled track ends");
    row("set assembled", "shown title", "OKTU V1.0  -  <dir>/set.txt*");
    row("save into a missing folder", "question",
        "The file could not be writed, please check if not already opened");
    row("save, the disk refuses the bytes", "box",
        "ERROR during wrinting or corrupted File                        File not saved: "
        "<dir>/old.bin");
    row("image open", "open", "Fichier bin|*.*bin");
    row("image open, one byte short", "box", "ERROR : Bad flash size ! : <dir>/short.bin");
    row("image open, no signature", "box",
        "<dir>/unsigned.bin : Is corrupted or not an Orvalen file");

    // ---- Label files ----
    const QString labels = "<dir>/labels.txt";
    // The end of the message for a wrong number of labels is the same for too many and too few, so
    // the two rows share it. The folder's file name stands in front of each of the label messages.
    const QString kinds = "a label file holds 20 regions (the 18 tracks back to back from 0, the "
                          "gun shoot, the breech back) or 21 points (the 21 track ends)";
    row("labels imported", "open", "Label files|*.txt");
    row("labels imported", "log", "Track ends read from the label file " + labels);

    // ---- Loop seams ----
    row("start", "control", "Smooth loops");
    row("start", "control",
        "Move the running tracks' ends to where they loop most smoothly (Ctrl+M)");
    row("start", "control", "How far each track end may move to loop more smoothly");
    // The measures in brackets come from the tone file. Whoever changes its amplitude or period,
    // or the valid ends, has to expect new numbers here and in the rows of the Drive panel.
    row("loops smoothed", "log",
        "Track 2: from 1 s to 2 s, now from 1 s to 1.9981 s, seam bad (116.681) to good (0.545)");
    row("loops smoothed", "control", "Loop seam of track 2: good (measure 0.545)");
    row("loops smoothed, Edit7 not a time", "log",
        "track 7: 'x7' is not a valid floating point value (Edit7)");
    row("loops smoothed, Edit7 not a time", "log",
        "track 8: 'x7' is not a valid floating point value (Edit7)");
    row("loops smoothed within 0 ms", "log",
        "Smooth loops: no end moved, the seams are at their best within 0.0 ms");
    row("loops smoothed, no sound", "log",
        "Smooth loops: there is no sound to measure the seams of");
    row("loops smoothed, sound too short", "log",
        "track 2: from 1.000000 s to 2.000000 s lies outside the sound, which is 0.128000 s long");
    row("loops smoothed, sound too short", "log",
        "Smooth loops: no running track could be measured");
    row("a marker's menu", "control", "Smooth this loop");
    row("labels, empty file", "box", labels + ": the file holds no labels");
    row("labels, a comma", "box",
        labels + ": line 3: '2,5' is not a time in seconds; the decimal mark is \".\"");
    row("labels, a word for a time", "box", labels + ": line 7: 'seven' is not a time in seconds");
    row("labels, no tab", "box",
        labels + ": line 4: not a label; a label is a start time, a tab, an end time, a tab and "
                 "a name");
    row("labels, 22 points", "box", labels + ": line 22: a 22nd label; " + kinds);
    row("labels, 19 regions", "box", labels + ": line 19: the file ends after 19 labels; " + kinds);
    row("labels, a point that is a region", "box",
        labels + ": line 9: 21 labels are the 21 track ends, and this one does not end where it "
                 "starts");
    row("labels, first region after 0", "box",
        labels + ": line 1: the first region, \"Cranking\" (line 1), starts at 0.001 s; the "
                 "cranking starts at 0");
    // The gap is 2.01 - 2.00 s, or 10 ms, twenty times the 0.5 ms within which two regions count
    // as meeting.
    row("labels, a gap", "box",
        labels + ": line 3: a gap of 10.000 ms between \"Track 2\" (line 2) and \"Track 3\" "
                 "(line 3); regions that follow each other must meet within 0.5 ms");
    row("labels, an overlap with an unnamed label", "box",
        labels + ": line 3: \"Track 2\" (line 2) and the label on line 3 overlap by 10.000 ms; "
                 "regions that follow each other must meet within 0.5 ms");
    row("labels, too large", "box", labels + ": larger than 1 MiB, not a label file");

    // ---- The Drive panel ----
    row("start", "control", "Drive");
    row("start", "control",
        "Hear the sound as the module plays it, from the fields as they stand (Ctrl+D)");
    row("start", "control", "&Start");
    row("start", "control", "Start the engine: the cranking, then idle (Alt+S)");
    row("start", "control", "St&op");
    row("start", "control", "Stop the engine: the stop track after the Engine Stop Delay (Alt+O)");
    row("start", "control", "&Gun");
    row("start", "control", "Fire the gun: the gun shoot, then the breech back (Alt+G)");
    row("start", "control", "Play a &course");
    row("start", "control",
        "Start, idle until the engine is ready, up to full speed in 8 s, 4 s there, back to idle "
        "in 8 s, then stop (Alt+C)");
    row("start", "control", "&Throttle");
    row("start", "control",
        "Up / Down: one band, one running track; Page Up / Page Down: four; Home: idle; End: "
        "full speed");
    row("start", "control", "0 %: Track 2");
    row("start", "control", "S&witch");
    row("start", "control", "When the playing track hands over to the one the throttle selects");
    row("start", "control", "Engine off: Alt+S starts it, Alt+C plays a course");
    row("start", "control", "Steps down at the loop's end:");
    row("start", "control",
        "How each step down by one band will be heard; a step up runs on into the next track, "
        "with no jump");
    // The tone's period is 100 samples and a track 15,625: the steps alternate between a
    // quarter and three quarters of a period off.
    row("drive shown", "control", "Track 3 to Track 2: bad (477.272)");
    row("drive shown", "control", "Track 4 to Track 3: audible (7.501)");
    row("drive shown", "control", "Track 2 to Stop: bad (116.681)");
    row("drive, no sound", "control",
        "There is no sound to play: open a sound file or an image first");
    row("drive, Edit5 not a number", "control",
        "track 5: '5,1' is not a valid floating point value");
    // 3.5 s is not a whole number of samples: 3.5 x 15,625 is 54,687.5, cut to 54,687, which reads
    // back as 3.499968 s. The end at 4 s falls on a sample and stays exact.
    row("drive, ends out of order", "control",
        "the track table cannot be played: the end of track #5 (3.499968 s) is not after the end "
        "of track #4 (4.000000 s)");
    row("drive, no sound output", "control", "No sound output available");
    row("drive, no sound output", "log", "No sound output available");
    // The wait of 10 s less the 0.5 s already pulled leaves 9.5 s. The course below was pulled for
    // 1 s and shows 9.0 s.
    row("drive, cranking", "control",
        "Playing: Cranking\nThe ESC is not ready: the throttle reads 0 % for 9.5 s more");
    row("drive, full speed", "control", "100 %: Track 17");
    row("drive, full speed", "control", "Playing: Track 17");
    row("drive, full speed", "control", "Last switch: Track 2 to Track 17: audible (7.501)");
    row("drive, a course", "control",
        "Playing: Cranking, on the course\nThe ESC is not ready: the throttle reads 0 % for 9.0 "
        "s more");

    // ---- Sets of one file per track ----
    row("start", "control", "Assemble…");
    row("start", "control", "Assemble a sound from one file per track (Ctrl+Shift+A)");
    row("set file read", "open", "Set files|*.txt");
    row("set file read", "control", "Set file read: <dir>/set.txt");
    // One row for each text of the dialog, all from the same scenario, so the set is only loaded
    // once for them.
    for (const char* control :
         {"Load set…", "Save set…", "Assemble", "Close", "Choose…", "Play", "Clear",
          "Peak (dBFS):", "Trim each running track to its smoothest loop within (ms):",
          "Drop sound files onto the rows, or choose each; the gun track is one file (the gun "
          "track) or two (the gun shoot and the breech back)."}) {
        row("set file read", "control", control);
    }
    row("set assembled", "title", "OKTU V1.0  -  <dir>/set.txt");
    row("set assembled", "log", "<dir>/set.txt");
    // The demo set gives the gun track as two files, which makes 20 pieces with the 18 tracks. The
    // 360,486 samples divided by 15,625 are the 23.07 s.
    row("set assembled", "log",
        "Assembled 20 pieces: 360486 samples, 23.07 s of the module's 67.08 s");
    row("set file written", "save", "Set files|*.txt");
    row("set file written", "control", "Set file written: <dir>/mine.txt");
    row("set file not written", "box", "The set file could not be written: <dir>/no/mine.txt");
    row("set, nothing to save", "box", "The set names no file yet: there is nothing to save");
    row("set file over one of its sounds", "box",
        "The set file was not written: <dir>/track03.wav is a sound that the set names; choose "
        "another name");
    // A row changed in the dialog is to blame, not the set file.
    row("set, a track without a file", "box", "no file for track 5");
    row("set, a track without a file", "control", "no file for track 5");
    row("set, gun and its parts", "box",
        "gun and shoot exclude each other: the gun track is one file (gun) or two (shoot and "
        "breech)");
    row("set, a range over track rows", "box", "the range 2-17 overlaps track 2");
    row("set, a range's speeds running down", "box",
        "the range 2-17: the speeds @2-1.5 run down; write the lower first");
    for (const char* control :
         {"In the table: Enter chooses a row's file, Space plays it, Delete clears it.",
          "Running tracks from one recording",
          "Tracks A to B play one recording of the engine running steadily at speeds rising in "
          "equal steps, each cut at whole periods of the engine.",
          "Tracks", "Recording", "Speeds", "Length", "to", "Add range",
          "The range's first running track", "The range's last running track",
          "The speed of the first track: 1 plays the recording as it is, 2 an octave higher",
          "The speed of the last track",
          "About how long each track lasts: the whole number of the engine's periods nearest it",
          "Hear the range's tracks one after the other"}) {
        row("set file read", "control", control);
    }
    row("assembled loops smoothed", "log",
        "Smooth loops: the sound is assembled from 19 pieces: no end leaves a join where that "
        "would take the join inside a loop");
    row("assembled loops smoothed", "log",
        "Track 3: kept on the joins of its piece, seam bad (170.381): its piece does not loop "
        "cleanly "
        "on itself, and an end moved off a join would take the join's click into the next loop");
    row("assembled loops smoothed", "log",
        "Smooth loops: Assemble… with the trim on cuts each running track's piece where it loops "
        "cleanly");
    row("set, a file chosen", "open",
        "Sound files|*.wav *.flac *.ogg *.oga *.opus *.mp3 *.aif *.aiff *.aifc");
    row("set, a row that cannot be played", "control",
        "<dir>/gone.wav cannot be played: there is no such file");

    // ---- Programming ----
    row("program", "log", "Connected to: COM1 at: 115200 Bauds");
    row("program", "log", "Erasing flash in progress");
    row("program", "caption", "Erasing flash");
    row("program", "log", "Erasing flash is done");
    row("program", "log", "Programming Flash");
    // This caption only stands while the task is running. It is found because captions are
    // recorded as they come up and not just at the end.
    row("program", "caption", "Programming page # 16");
    row("program", "log", "Checking flash in progress");
    row("program", "caption", "Checking flash in progress");
    row("program", "log", "Flash Programming successful");
    row("program", "caption", "Flash Programming successful");
    row("program", "log", "Disconnected to:COM1");
    row("program, ACK wrong", "box", "ERROR : Modul not ready");
    row("program, ACK wrong", "log", "ERROR : Modul not ready");
    row("program, ACK wrong", "caption", "ERROR : Modul not ready");
    row("program, ERASE wrong", "box", "ERROR : Connectiion failed, erasing not possible");
    row("program, ERASE wrong", "log", "ERROR : Connectiion failed, erasing not possible");
    row("program, erase step 1 wrong", "box", "ERROR : Connection failed, erasing aborted");
    row("program, erase step 1 wrong", "log", "ERROR : Connection failed, erasing aborted");
    row("program, PROG wrong", "box", "ERROR : Connection failed, programmation not possible");
    row("program, PROG wrong", "log", "ERROR : Connection failed, programmation not possible");
    row("program, page 0 wrong", "box", "ERROR : Writing failed");
    row("program, check step 1 wrong", "box", "ERROR : Connection failed, Checking impossible");
    row("program, check step 1 wrong", "log", "ERROR : Connection failed, Checking impossible");
    row("program, checksum bytes swapped", "caption", "Flash Programing failed");
    row("program, checksum bytes swapped", "log", "Flash Programing failed");
    row("program, nothing ready", "box", " !! Nothing to program !! please do something");
    row("program, fields modified", "question",
        "File modified : Before programing you have to save it");
    row("program, aborted", "question", "Do you really want to abort the task ?");
    row("program, aborted", "log", "Task aborted by user");
    row("program, aborted", "log", "The module's flash is now incomplete: program it again");
    row("program, page 0 wrong", "log", "The module's flash is now incomplete: program it again");

    // ---- The port, reading and verifying ----
    row("read, COM2 at 38400, silent module", "log", "Connected to: COM2 at: 38400 Bauds");
    row("read, COM3 at 56000, silent module", "log", "Connected to: COM3 at: 56000Bauds");
    row("read, COM1 at 57600, silent module", "log", "Connected to: COM1 at: 57600Bauds");
    // The two lines have to follow each other directly in the log. The box of the same scenario
    // holds the first of them with "Error : " in front.
    row("read, COM2 at 38400, silent module", "log",
        "No respond from the modul, operation aborted\n"
        "The module did not answer: check that it is powered, that its cable is plugged in and "
        "wired (TX, RX, ground and RTS), and that the baud rate is the module's");
    row("read, COM2 at 38400, silent module", "box",
        "Error : No respond from the modul, operation aborted");
    row("read", "log", "Reading Flash");
    row("read", "caption", "Reading Flash");
    row("read, block 9 short", "box", "Error : Incomplete block from the modul, operation aborted");
    row("read, block 9 short", "log", "Error : Incomplete block from the modul, operation aborted");
    row("read, a byte more after block 0", "box",
        "Error : Unexpected data from the modul, operation aborted");
    row("read, a byte more after block 0", "log",
        "Error : Unexpected data from the modul, operation aborted");
    row("read, no RTS line", "log", "RTS line not available on COM1");
    row("read, no port listed", "box", "No serial port selected");
    row("read, the settings file is a folder", "box", "Init File could not be opened");
    row("verify, equal", "caption", "Reading and Checking Flash");
    row("verify, equal", "log", "Readind and Checking file");
    row("verify, equal", "log", "Flash Checking  successful");
    row("verify, equal", "caption", "Flash Checking  successful");
    row("verify, differs at 0x00100", "log", "Flash checking  failed at adresse = 0x00100");
    row("verify, differs at 0x00100", "caption", "Flash checking  failed at adresse = 0x00100");
    row("verify, nothing ready", "box", "Open file to be compared to flash memory");

    // ---- oktu-cli ----
    const QString usageText =
        "Usage:\n"
        "  oktu-cli build (--sound FILE [--raw] | --image FILE) (--tracks T1,...,T21 | --labels "
        "FILE)\n"
        "                 [--params P1,P2,P3] [--no-checks] [--smooth-loops [--loop-range MS]]\n"
        "                 -o OUT.bin\n"
        "  oktu-cli info IMAGE.bin [--json | --labels]\n"
        "  oktu-cli ports [--watch]\n"
        "  oktu-cli program IMAGE.bin --port PORT [--baud 38400|56000|57600|115200]\n"
        "  oktu-cli read OUT.bin --port PORT [--baud ...]\n"
        "  oktu-cli verify IMAGE.bin --port PORT [--baud ...]\n"
        "  oktu-cli doctor [PORT] [--json]\n"
        "  oktu-cli convert IN OUT.wav [--force]\n"
        "  oktu-cli seams (--sound FILE [--raw] | --image FILE) (--tracks T1,...,T21 | --labels "
        "FILE)\n"
        "                 [--loop-range MS] [--json]\n"
        "  oktu-cli demo OUT.wav [--labels OUT.txt] [--set DIR] [--force]\n"
        "  oktu-cli assemble SET.txt [--peak DBFS] [--no-trim] -o OUT.wav [--labels OUT.txt]\n"
        "  oktu-cli build --set SET.txt [--peak DBFS] [--no-trim] [--params P1,P2,P3] "
        "[--no-checks]\n"
        "                 -o OUT.bin\n"
        "  oktu-cli drive IMAGE.bin --throttle T:P,... [--stop-at S] [--gun-at S]\n"
        "                 [--switch loop-end|at-once|crossfade:MS] [--length S] -o RUN.wav "
        "[--json]\n"
        "Global options: --quiet (no progress), --help, --version.\n"
        "'oktu-cli COMMAND --help' describes a command.";
    row("cli --help", "out", usageText);
    row("cli --help", "out",
        "Prepares the 1 MiB sound image of an engine-sound module and programs, reads or verifies "
        "the module's flash over a serial port; converts sound files to the module's sound.");
    row("cli --help", "out",
        "Exit codes: 0 success; 1 the job failed (a refused file, a sound that cannot be decoded "
        "or is too long, a failed check, a module fault, a serial error); 2 wrong usage.");
    row("cli --version", "out", "oktu-cli 1.0");
    row("cli, no command", "err", "oktu-cli: missing command\n\nUsage:");
    row("cli, unknown command", "err", "oktu-cli: unknown command: flash");
    row("cli, option before the command", "err",
        "oktu-cli: missing command: the command comes first, then its options");
    row("cli, one file too many", "err", "oktu-cli: unexpected argument: y.bin");
    row("cli, --sound twice", "err", "oktu-cli: option given more than once: --sound");
    row("cli, no file", "err", "oktu-cli: missing file argument");
    row("cli, --sound and --image", "err", "oktu-cli: --sound and --image exclude each other");
    row("cli, no source", "err", "oktu-cli: one of --sound FILE or --image FILE is required");
    row("cli, --raw with --image", "err", "oktu-cli: --raw applies to --sound FILE only");
    row("cli, convert without OUT.wav", "err", "oktu-cli: missing OUT.wav argument");
    row("cli, no tracks", "err", "oktu-cli: --tracks T1,...,T21 or --labels FILE is required");
    row("cli, --tracks and --labels", "err", "oktu-cli: --tracks and --labels exclude each other");
    row("cli, --json and --labels", "err", "oktu-cli: --json and --labels exclude each other");
    row("cli, no output", "err", "oktu-cli: -o OUT.bin is required");
    row("cli, 20 tracks", "err", "oktu-cli: --tracks needs 21 comma-separated values, got 20");
    row("cli, 4 parameters", "err", "oktu-cli: --params needs 3 comma-separated values, got 4");
    row("cli, no port", "err", "oktu-cli: --port PORT is required");
    row("cli, baud 9600", "err",
        "oktu-cli: --baud must be one of 38400, 56000, 57600, 115200, not 9600");
    row("cli build", "out", "File : <dir>/cli.bin is built and saved");
    row("cli build, x in Edit3", "err", "'x' is not a valid floating point value. (Edit3)");
    row("cli build, cranking 0.4 s", "err", "ERROR Track1 is too short (Edit1)");
    row("cli build into a missing folder", "err",
        "The file could not be writed, please check if not already opened: <dir>/no/dir/x.bin");
    row("cli info", "out", "Image: <dir>/info.bin");
    // Only the lines written here are compared. The next row starts again at Edit21 and goes on
    // over the parameters to the heading of the durations.
    row("cli info", "out", "Track ends (s):\n  Edit1   1\n  Edit2   2");
    row("cli info", "out",
        "  Edit21  19.5\nParameters (s):\n  Edit22  10\n  Edit23  .5\n"
        "  Edit24  .02\nDurations:");
    row("cli info", "out", "Signature: valid");
    row("cli info", "out", "Checksum: stored <sum>, computed <sum> (equal)");
    row("cli info, no signature", "out", "Signature: missing");
    // The image is all zeros, so the stored checksum reads 0, while the one worked out over zeros
    // is not 0. This makes the two differ without any damage to a file.
    row("cli info, no signature", "out", "Checksum: stored 0x0000, computed 0x1800 (different)");
    row("cli ports", "out", "<dir>/port-a\textra port");
    row("cli read, no such port", "err",
        "Cannot open the serial port '<dir>/no-such-port': <reason>");
    row("cli program, the line goes dead", "err",
        "Cannot read from the serial port '<port>': the device is gone (unplugged, or closed at "
        "the other end)");
    row("cli convert", "out", "Saved <dir>/out.wav");
    row("cli convert over a file", "err", "<dir>/there.wav exists: add --force to replace it");
    row("cli doctor, a plain file", "out",
        "  FAIL terminal: <dir>/notes.txt is a regular file, not a terminal device: no serial "
        "port can be set up on it. Fix: choose a serial port.");
    row("cli assemble without -o", "err", "oktu-cli: -o OUT.wav is required");
    row("cli --peak of words", "err",
        "oktu-cli: --peak must be a level from -40 to 12 dBFS, not loud");
    row("cli --set with --sound", "err",
        "oktu-cli: --set gives the sound and the tracks; it excludes --sound");
    row("cli --peak without --set", "err",
        "oktu-cli: --peak and --no-trim apply to --set SET.txt only");
    row("cli assemble", "out",
        "Assembled 19 pieces: 148255 samples, 9.49 s of the module's 67.08 s");
    row("cli assemble", "out", "track 1: 0.500 s from t1.wav (15625 Hz, 8-bit, 1 channel, 0.50 s)");
    row("cli assemble", "out",
        "track 2: 0.499 s from t2.wav (15625 Hz, 8-bit, 1 channel, 0.50 s), its end trimmed by "
        "0.8 ms for a smooth loop");
    row("cli assemble", "out",
        "the gun track: 0.500 s from tgun.wav (15625 Hz, 8-bit, 1 channel, 0.50 s)");
    row("cli assemble", "out",
        "Level: gain +9.1 dB, the loudest sample from -10.1 dBFS to -1.0 dBFS, 0 samples clipped");
    // Each running track lasts 7801 samples, or 0.49926 s, after the trim, which is the step
    // between the ends from the second on. The stop's end and the beginning of the gun track are
    // the same number, 8.9883, as the pieces follow each other directly. The single gun file is
    // divided in its middle, after 0.25 s.
    row("cli assemble", "out",
        "Track ends: 0.50006,0.9993,1.4986,1.99786,2.4971,2.9964,3.49565,3.9949,4.4942,4.99344,"
        "5.4927,5.99197,6.49123,6.9905,7.48976,7.989,8.4883,8.9883,8.9883,9.2383,9.48835\n"
        "Saved <dir>/set.wav\nSaved the track ends to <dir>/set-labels.txt");
    row("cli assemble, untrimmed at +6 dBFS", "out",
        "Level: gain +16.1 dB, the loudest sample from -10.1 dBFS to +6.0 dBFS, 148447 samples "
        "clipped: choose a lower peak to avoid distortion");
    row("cli assemble, an unknown track", "err",
        "<dir>/set/unknown.txt: line 21: unknown track 'idle'; a track is 1 to 18, gun, shoot or "
        "breech");
    row("cli assemble, a track twice", "err",
        "<dir>/set/twice.txt: line 21: 3 is given twice (first on line 4)");
    row("cli assemble, gun and shoot", "err",
        "<dir>/set/gun.txt: line 21: shoot and gun (line 20) exclude each other: the gun track is "
        "one file (gun) or two (shoot and breech)");
    row("cli assemble, no path", "err",
        "<dir>/set/nopath.txt: line 21: no file after the track; a line is TRACK PATH");
    row("cli assemble, no running track", "err",
        "<dir>/set/idle.txt: the set names no running track (2 to 17); a line is TRACK PATH");
    row("cli assemble, tracks without a file", "err",
        "<dir>/set/few.txt: no file for track 3, track 4, track 5, track 6, track 7, track 8, "
        "track 9, track 10, track 11, track 12, track 13, track 14, track 15, track 16, track 17, "
        "track 18; no file for the breech back");
    row("cli build --set, a missing file", "err",
        "<dir>/set/files.txt: line 5: track 4 (none.wav): there is no such file");
    row("cli assemble, a folder", "err",
        "<dir>/set/folder.txt: line 6: track 5 (folder.wav): not a regular file (a folder, a "
        "device or a pipe)");
    row("cli assemble, not a sound", "err",
        "<dir>/set/text.txt: line 7: track 6 (text.wav): not a sound file (Format not "
        "recognised.)");
    row("cli assemble, a set file too large", "err",
        "<dir>/set/large.txt: larger than 64 KiB, not a set file");
    const auto rangeRow = [&row](const QString& scenario, const QString& text) {
        row(scenario, "err",
            "<dir>/range/" + QString(scenario).replace(' ', '-') + ".txt: line 2: " + text);
    };
    row("cli assemble, a range", "out",
        "track 2: 0.520 s from engine.wav (22050 Hz, 16-bit, 1 channel, 2.00 s), at speed 1.000: "
        "13 periods of 40.0 ms (25.0 Hz firing), seam good (0.388)");
    rangeRow("cli range beyond the running tracks",
             "the range 2-18 reaches beyond the running tracks 2 to 17");
    rangeRow("cli range backwards", "the range 9-2 must hold two tracks or more, the lower first");
    rangeRow("cli range that is none",
             "'2-x' is no range of running tracks; a range is A-B, from 2 to 17");
    row("cli range over a track", "err",
        "<dir>/range/cli-range-over-a-track.txt: line 3: the range 2-17 overlaps track 5 (line 2)");
    row("cli track in a range", "err",
        "<dir>/range/cli-track-in-a-range.txt: line 3: track 5 lies in the range 2-17 (line 2)");
    rangeRow("cli range, one speed",
             "'@1.5' gives no speeds; write @FROM-TO, for example @1.0-2.0");
    rangeRow("cli range, a speed of zero",
             "the speeds @0-2 must lie above 0 and at most 8 (1 plays the recording as it is)");
    rangeRow("cli range, speeds running down", "the speeds @2-1 run down; write the lower first");
    rangeRow("cli range, no length",
             "'1.2.3s' gives no length; write seconds with an s, for example 1.2s");
    rangeRow("cli range, a length too long",
             "the length 7 s lies outside 0.5 s to 6 s, the lengths a running track may have");
    rangeRow("cli range, speeds twice", "the speeds are given twice: '@1-2' and '@1-3'");
    rangeRow("cli range, a length twice", "the length is given twice: '1s' and '2s'");
    rangeRow("cli range of noise",
             "tracks 2 to 17 (noise.wav): no steady period found in the recording: an engine "
             "running steadily repeats its sound every 2.0 to 250.0 ms, noise does not");
    rangeRow("cli range of silence",
             "tracks 2 to 17 (silence.wav): the recording is silent: there is no engine to hear");
    rangeRow("cli range of 30 ms", "tracks 2 to 17 (blip.wav): the recording lasts 30.0 ms, too "
                                   "short to find the engine's period (at least 50.0 ms)");
    // The 16 tracks rise from speed 1 to 5 by equal ratios, so track 9, the eighth, plays at 5 to
    // the power 7/15, or 2.119. One second of it needs 2.12 s of a recording of 2 s. Track 8 at
    // 1.904 still fits, so track 9 is the first to be named.
    rangeRow("cli range needing more sound", "track 9 (engine.wav): at speed 2.119 it needs 2.12 s "
                                             "of the recording, which holds 2.00 s");
    // At speed 0.005 the period of 40 ms is stretched to 40 / 0.005 = 8000 ms, longer than the 6 s
    // a running track may have, so not even one period fits.
    rangeRow("cli range of periods too long",
             "track 2 (engine.wav): at speed 0.005 one period lasts 8000.0 ms: no whole number of "
             "periods makes a track of 0.5 s to 6.0 s");
    row("cli seams, loop range -1", "err",
        "oktu-cli: --loop-range must be a number of milliseconds from 0 to 50, not -1");
    row("cli build, --loop-range alone", "err",
        "oktu-cli: --loop-range applies to --smooth-loops only");
    row("cli seams", "out", "#2  end 0.200000 s  bad 42.754  proposed 0.200000 s  bad 42.754");
    row("cli seams", "out", "#4  end x  not measured\n#5  end 0.5  not measured");
    row("cli seams", "err",
        "track 4: 'x' is not a valid floating point value (Edit4)\n"
        "track 5: 'x' is not a valid floating point value (Edit4)");
    row("cli seams", "err", "track 13: 0.064 ms long, shorter than the seam window of 2.048 ms");
    row("cli seams", "err",
        "track 17: from 1.269952 s to 2.000000 s lies outside the sound, which is 1.271872 s long");
    // The times are those of whole samples: 0.25 s is cut to 3906 samples, or 0.249984 s, and 0.3
    // s to 4687 samples, or 0.299968 s.
    row("cli seams, ends in the wrong order", "err",
        "track 4: its ends are in the wrong order, it would end at 0.249984 s before it starts at "
        "0.299968 s");
    // The end of the cranking is also the start of track 2, so a better loop for track 2 may move
    // it, although the cranking itself is not a loop.
    row("cli seams, the cranking's end moves", "out", "#1  end 1.500000 s  proposed 1.483740 s");
    row("cli seams, empty sound", "err", "track 2: the sound is empty");
    row("cli seams, empty sound", "err", "No loop seam could be measured");
    row("cli build, bytes that are no sound", "out",
        "<dir>/engine.raw is no sound file OKTU recognises: its bytes were taken as they are");
    row("cli build, a label in the skipped part", "err",
        "<dir>/skipped.txt: line 1: 0.001 s lies in the first 83 samples of the sound file, "
        "which its import skips");
    row("cli, an empty file name", "err", "oktu-cli: an empty name names no file: --set");
    row("cli info, a missing file", "err",
        "<dir>/none.bin: The file could not be opened check if not already opened by an other "
        "program");
    row("cli assemble over a file of its set", "err",
        "oktu-cli: -o <dir>/set/t5.wav and track 5 of <dir>/set/over.txt (<dir>/set/t5.wav) are "
        "the same file; an output may replace no input and no other output");
    row("cli demo", "out",
        "Saved <dir>/demo/demo.wav\nSaved <dir>/demo/demo.txt\n"
        "Saved <dir>/demo/set/set.txt and the 20 sound files it names");
    // A switch by the default rule waits for the end of the playing loop, so it comes a little
    // after the throttle's step at 10 s and at 12 s. The step up continues in the sound without a
    // jump; the step down jumps back and gets a measure.
    row("cli drive", "out",
        "10.018944 s  #2 to #3  runs on\n12.018944 s  #3 to #2  jump  bad 296.098\n"
        "Played 14.000000 s (218750 samples); switches between tracks: 2\nSaved <dir>/run.wav");
    row("cli drive, crossfade", "out", "10.000000 s  #2 to #10  crossfade");
    row("cli drive, no table", "err",
        "<dir>/table0.bin: the track table cannot be played: the sound's start (-0.008192 s) lies "
        "outside the image's sound, from 0 s to 67.100672 s");
    row("cli drive, #5 not after #4", "err",
        "<dir>/table5.bin: the track table cannot be played: the end of track #5 (0.256000 s) is "
        "not after the end of track #4 (0.256000 s)");
    row("cli drive, breech back first", "err",
        "<dir>/table20.bin: the track table cannot be played: the breech back (1.152000 s) comes "
        "before the gun track's beginning (1.216000 s)");
    row("cli drive, end of shoot first", "err",
        "<dir>/table21.bin: the track table cannot be played: the end of shoot (1.216000 s) comes "
        "before the breech back (1.280000 s)");
    row("cli drive, no course", "err", "oktu-cli: --throttle T:P,... is required");
    row("cli drive, an empty course", "err", "oktu-cli: --throttle: the course has no point");
    row("cli drive, a point of words", "err",
        "oktu-cli: --throttle: '0:idle' is not a point SECONDS:PERCENT, such as 2.5:40");
    row("cli drive, 120 %", "err",
        "oktu-cli: --throttle: '4:120': the throttle must be from 0 to 100 %");
    row("cli drive, an hour", "err",
        "oktu-cli: --throttle: '3600:50': the time must be from 0 to 600 s");
    row("cli drive, time going back", "err",
        "oktu-cli: --throttle: '3:20': the time goes back from 5 s");
    row("cli drive, 10001 points", "err",
        "oktu-cli: --throttle: the course has more than 10000 points");
    row("cli drive, a stop of words", "err",
        "oktu-cli: --stop-at must be a time from 0 to 600 s, not soon");
    row("cli drive, a shot at -2 s", "err",
        "oktu-cli: --gun-at must be times from 0 to 600 s, comma-separated, not 1,-2");
    row("cli drive, a switch rule of words", "err",
        "oktu-cli: --switch must be loop-end, at-once or crossfade:MS with MS from 1 to 1000, not "
        "smooth");
    row("cli drive, length 0", "err",
        "oktu-cli: --length must be a time above 0 and at most 600 s, not 0");
    row("cli drive, nothing to play", "err",
        "oktu-cli: the run would last 0 s: give --length S, or a time after 0 in --throttle, "
        "--stop-at or --gun-at");
    row("cli drive, no output", "err", "oktu-cli: -o RUN.wav is required");
}

void TestUserTexts::userSeesTheText() {
    QFETCH(QString, scenario);
    QFETCH(QString, where);
    QFETCH(QString, text);
    // Catches a row whose scenario name was mistyped. Without it the lookup would give an empty
    // function, and calling that throws.
    QVERIFY2(scenarios_.contains(scenario), qPrintable("no scenario \"" + scenario + "\""));
    // The first row that names a scenario runs it, and the others read the stored result. That
    // keeps the long module tasks from being repeated for each text, and it makes rows independent
    // of their order. A check that fails inside a scenario is counted against the row that ran it.
    if (!seen_.contains(scenario)) {
        seen_.insert(scenario, scenarios_.value(scenario)());
    }
    const Seen& seen = seen_[scenario];
    // The text may have several lines, which have to stand together at the place asked for. When
    // they do not, the message lists all that was shown there, and what the prompter noted about
    // the boxes, so the cause can be read from the test output.
    QVERIFY2(
        Shows(seen.value(where), text.split('\n')),
        qPrintable(QString("\"%1\" showed in %2:\n%3%4")
                       .arg(scenario, where, seen.value(where).join('\n'),
                            seen.contains("prompter") ? "\nboxes: " + seen["prompter"].join('\n')
                                                      : QString())));
}

// The generated main function sets up the application object that the window scenarios need, and
// then runs the slots of the class.
QTEST_MAIN(TestUserTexts)
#include "test_user_texts.moc"
