// The one undo of the fields: a typed edit, a marker drag, a marker moved by keys, a label
// import and "Clear tracks" each one step; undo and redo put the texts back as typing would,
// with the reaction, the summary and the warnings at the edit's end; undo back to the texts of
// the image saved or opened is back to an unchanged image, as the title and the close show.
#include "DocumentTestAccess.h"
#include "FakeAudioOutput.h"
#include "Shortcuts.h"
#include "StripSound.h"
#include "TestFiles.h"
#include "TrackSettings.h"
#include "WaveformStrip.h"
#include "WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QUndoStack>
#include <QWindow>

#include <cmath>

using namespace oktu;
using namespace oktu::test;

namespace {

void Send(QWidget* w, QEvent::Type type, double x, Qt::MouseButton button, Qt::MouseButtons held) {
    const QPointF at(x, w->height() / 2.0);
    QMouseEvent event(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

struct Window : WindowFixture {
    FakeAudioOutput out;
    ~Window() { form.reset(); } // the window may still be playing into `out`

    // The window with a 20 s sound and the 21 track ends, as a start: nothing to undo yet.
    TForm1& Open() {
        audio = &out;
        TForm1& f = Make();
        const QString sound = Path("engine.wav");
        WriteFile(sound, QByteArray(127, 'h') + StripSamples());
        prompter.ExpectOpen(QString(text::kWaveFilter), sound);
        f.OpenWaveClick();
        for (int k = 1; k <= 21; ++k) {
            SetField(f, k, kStripEnds[k - 1]);
        }
        f.Model().Restart();
        f.show();
        if (!QTest::qWaitForWindowActive(&f)) {
            qWarning("the window did not become active");
        }
        prompter.Reset();
        return f;
    }
    QStringList Texts() const {
        QStringList texts;
        for (int n = 1; n <= kFieldCount; ++n) {
            texts << form->Controls().Edit(n)->text();
        }
        return texts;
    }
    bool Summary(const QString& line) const { return form->Log().Lines().contains(line); }
    // Types a whole new text into field n and ends the edit with Tab.
    void Type(int n, const QString& text) {
        QLineEdit* e = form->Controls().Edit(n);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Tab);
        QCoreApplication::sendPostedEvents(); // the edit's end runs once the focus has moved
    }
    void Undo() {
        QTest::keySequence(QApplication::focusWidget(), Keys(WindowCommand::Undo).first());
    }
    void Redo() {
        QTest::keySequence(QApplication::focusWidget(), Keys(WindowCommand::Redo).first());
    }
    // "Build and Save File" into the folder's file name; its path.
    QString Build(const QString& name) {
        const QString image = Path(name);
        prompter.ExpectSave("Fichier bin|*.bin", image);
        form->BuildFileClick();
        return image;
    }
};

} // namespace

class TestFieldUndo : public QObject {
    Q_OBJECT
  private slots:
    void typedEditIsOneStep();
    void undoShowsTheWarningsAtTheEditsEnd();
    void markerDragIsOneStep();
    void keysMoveTheSelectedMarker();
    void labelImportIsOneStep();
    void clearTracksIsOneStep();
    void aStepOfSeveralFieldsStopsAtItsFirstError();
    void openedImageStartsAfresh();
    void stripMenuOffersUndoAndRedo();
    void undoBackToTheSavedImageIsUnchanged_data();
    void undoBackToTheSavedImageIsUnchanged();
    void titleMarksAChangedImage();
    void undoAndRedoNameTheirStep();
};

void TestFieldUndo::typedEditIsOneStep() {
    Window w;
    TForm1& f = w.Open();
    const QStringList start = w.Texts();
    w.Type(2, "2.7"); // five key strokes, one step
    QCOMPARE(f.Model().Steps().count(), 1);
    QVERIFY(w.Summary("Track \t# 2 \t= \t1.7\tsec"));
    DocumentTestAccess::SetModified(f.Document(), false);

    w.Undo();
    QCOMPARE(w.Texts(), start);
    QVERIFY(w.Summary("Track \t# 2 \t= \t1\tsec"));
    QVERIFY(w.Summary("Track \t# 3 \t= \t1\tsec"));
    QVERIFY(f.Document().Modified()); // the reaction of typing ran
    QCOMPARE(f.Controls().Strip->Controls().View->Marker(2), std::optional<std::int64_t>(31250));

    w.Redo();
    QCOMPARE(f.Controls().Edit(2)->text(), QString("2.7"));
    QVERIFY(w.Summary("Track \t# 2 \t= \t1.7\tsec"));
    QVERIFY(w.Summary("Track \t# 3 \t= \t.3\tsec"));
    QCOMPARE(f.Controls().Strip->Controls().View->Marker(2),
             std::optional<std::int64_t>(SampleOf("2.7")));

    // A second edit is a second step; undo takes them back one at a time.
    w.Type(3, "3.5");
    QCOMPARE(f.Model().Steps().count(), 2);
    w.Undo();
    QCOMPARE(f.Controls().Edit(3)->text(), QString("3"));
    QCOMPARE(f.Controls().Edit(2)->text(), QString("2.7"));
    w.Undo();
    QCOMPARE(w.Texts(), start);
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestFieldUndo::undoShowsTheWarningsAtTheEditsEnd() {
    Window w;
    TForm1& f = w.Open();
    w.prompter.ExpectMessage("ERROR Time over limits"); // at the end of typing "25", not at "2"
    w.Type(22, "25");
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
    w.Type(22, "5");
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
    QCOMPARE(f.Model().Steps().count(), 2);

    w.prompter.ExpectMessage("ERROR Time over limits"); // once, as the edit's end shows it
    w.Undo();
    QCOMPARE(f.Controls().Edit(22)->text(), QString("25"));
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));

    w.Redo(); // "5" is within its limits: no box
    QCOMPARE(f.Controls().Edit(22)->text(), QString("5"));
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));

    // A text that is not a number: the error box at the end, as typed.
    w.prompter.ExpectError("'1,5' is not a valid floating point value.");
    w.Type(1, "1,5");
    w.Type(1, "1.5");
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
    w.prompter.ExpectError("'1,5' is not a valid floating point value.");
    w.Undo();
    QCOMPARE(f.Controls().Edit(1)->text(), QString("1,5"));
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestFieldUndo::markerDragIsOneStep() {
    Window w;
    TForm1& f = w.Open();
    WaveformView* v = f.Controls().Strip->Controls().View;
    const QStringList start = w.Texts();
    const double from = v->XOf(static_cast<double>(SampleOf("5")));
    const double to = v->XOf(5.5 * 15625);
    Send(v, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step) {
        Send(v, QEvent::MouseMove, from + (to - from) * step / 4, Qt::NoButton, Qt::LeftButton);
    }
    Send(v, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    const QString dragged = f.Controls().Edit(5)->text();
    QVERIFY(dragged != "5");
    QCOMPARE(f.Model().Steps().count(), 1); // four moves, one step

    w.Undo();
    QCOMPARE(w.Texts(), start);
    QCOMPARE(v->Marker(5), std::optional<std::int64_t>(SampleOf("5")));
    QVERIFY(w.Summary("Track \t# 5 \t= \t1\tsec"));
    QVERIFY(w.Summary("Track \t# 6 \t= \t1\tsec"));
    w.Redo();
    QCOMPARE(f.Controls().Edit(5)->text(), dragged);
    QCOMPARE(v->Marker(5), std::optional<std::int64_t>(SampleOf(dragged)));
    QVERIFY(!w.Summary("Track \t# 5 \t= \t1\tsec"));
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestFieldUndo::keysMoveTheSelectedMarker() {
    Window w;
    TForm1& f = w.Open();
    WaveformView* v = f.Controls().Strip->Controls().View;
    // Without a selected marker the arrows scroll, as before, and change no field.
    const QStringList start = w.Texts();
    v->setFocus();
    QTest::keyClick(v, Qt::Key_Right);
    QCOMPARE(w.Texts(), start);
    QCOMPARE(v->SelectedMarker(), 0);

    // A click on marker 5 selects it and gives the strip the focus.
    const double x = v->XOf(static_cast<double>(SampleOf("5")));
    QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, QPoint(static_cast<int>(x), 60));
    QCOMPARE(v->SelectedMarker(), 5);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(v));
    f.Controls().Strip->StopPlaying();

    struct Move {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::int64_t sample;
    };
    const Move moves[] = {
        {Qt::Key_Right, Qt::NoModifier, 78126},    // one sample
        {Qt::Key_Right, Qt::ShiftModifier, 78200}, // the next rising zero crossing
        {Qt::Key_PageUp, Qt::NoModifier, 78356},   // 10 ms later
        {Qt::Key_Left, Qt::ShiftModifier, 78300},  // back to a zero crossing
        {Qt::Key_PageDown, Qt::NoModifier, 78144}, // 10 ms earlier
        {Qt::Key_Left, Qt::NoModifier, 78143},
    };
    QStringList texts = {f.Controls().Edit(5)->text()};
    for (const Move& m : moves) {
        QTest::keyClick(v, m.key, m.modifiers);
        QCOMPARE(SampleOf(f.Controls().Edit(5)->text()), m.sample);
        QCOMPARE(v->Marker(5), std::optional<std::int64_t>(m.sample));
        texts << f.Controls().Edit(5)->text();
    }
    QCOMPARE(f.Model().Steps().count(), static_cast<int>(std::size(moves))); // each key a step
    QVERIFY(f.Document().Modified());
    QVERIFY(w.Summary("Track \t# 5 \t= \t1.001\tsec"));

    for (qsizetype i = texts.size() - 2; i >= 0; --i) {
        QTest::keySequence(v, Keys(WindowCommand::Undo).first());
        QCOMPARE(f.Controls().Edit(5)->text(), texts[i]);
    }
    QCOMPARE(w.Texts(), start);
    QVERIFY(w.Summary("Track \t# 5 \t= \t1\tsec"));
    QTest::keySequence(v, Keys(WindowCommand::Redo).first());
    QCOMPARE(f.Controls().Edit(5)->text(), texts[1]);

    // A click away from the markers lets the marker go: the arrows scroll again.
    QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier,
                      QPoint(static_cast<int>(v->XOf(5.5 * 15625)), 60));
    f.Controls().Strip->StopPlaying();
    QCOMPARE(v->SelectedMarker(), 0);
    const QStringList kept = w.Texts();
    QTest::keyClick(v, Qt::Key_Right);
    QTest::keyClick(v, Qt::Key_PageUp);
    QCOMPARE(w.Texts(), kept);

    // A marker stops at its neighbour.
    QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, QPoint(static_cast<int>(x), 60));
    QCOMPARE(v->SelectedMarker(), 5);
    f.Controls().Edit(5)->setText("5.9999");
    for (int i = 0; i < 30; ++i) {
        QTest::keyClick(v, Qt::Key_PageUp);
    }
    QCOMPARE(v->Marker(5), v->Marker(6));
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestFieldUndo::labelImportIsOneStep() {
    Window w;
    TForm1& f = w.Open();
    const QStringList start = w.Texts();
    QByteArray labels;
    QStringList imported;
    for (int k = 1; k <= 21; ++k) {
        const QString t = QString::number(kStripEnds[k - 1].toDouble() + 0.25, 'f', 2);
        imported << t;
        labels += (t + "\t" + t + "\t" + QString::number(k) + "\n").toUtf8();
    }
    const QString path = w.Path("labels.txt");
    QVERIFY(WriteFile(path, labels));
    w.prompter.ExpectOpen("Label files|*.txt", path);
    QTest::keySequence(QApplication::focusWidget(), Keys(WindowCommand::ImportLabels).first());
    QCOMPARE(w.Texts().mid(0, 21), imported);
    QCOMPARE(f.Model().Steps().count(), 1);
    QVERIFY(w.Summary("Cranking \t# 1  \t= \t1.25\tsec"));

    w.Undo();
    QCOMPARE(w.Texts(), start);
    QVERIFY(w.Summary("Cranking \t# 1  \t= \t1\tsec"));
    w.Redo();
    QCOMPARE(w.Texts().mid(0, 21), imported);
    QVERIFY(w.Summary("Cranking \t# 1  \t= \t1.25\tsec"));

    // A refused file changes nothing and makes no step.
    QVERIFY(WriteFile(path, "not a label\n"));
    w.prompter.ExpectOpen("Label files|*.txt", path);
    f.Controls().Strip->Controls().ImportLabels->click();
    QCOMPARE(f.Model().Steps().count(), 1);
    QCOMPARE(w.prompter.shown.last().kind, ScriptedPrompter::Kind::Message); // the refusal
}

void TestFieldUndo::clearTracksIsOneStep() {
    Window w;
    TForm1& f = w.Open();
    w.Type(22, "5");
    const QStringList before = w.Texts();
    w.prompter.ExpectQuestion("Do you really want to clear all data tracks", Answer::Yes);
    QTest::keySequence(QApplication::focusWidget(), Keys(WindowCommand::ClearTracks).first());
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
    QStringList cleared(21, QString());
    cleared << "10"
            << "0.5"
            << "0.02";
    QCOMPARE(w.Texts(), cleared);
    QCOMPARE(f.Model().Steps().count(), 2); // the typed parameter, then the clearing

    w.Undo();
    QCOMPARE(w.Texts(), before);
    QVERIFY(w.Summary("Cranking \t# 1  \t= \t1\tsec"));
    QVERIFY(w.Summary("Breech back \t= \t.5\tsec"));
    QVERIFY(f.Document().Modified());
    w.Redo();
    QCOMPARE(w.Texts(), cleared);
    w.Undo();
    w.Undo();
    QCOMPARE(f.Controls().Edit(22)->text(), QString("10"));
    QCOMPARE(f.Controls().Edit(1)->text(), QString("1"));
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));

    // Answered No: nothing changes, no step.
    w.prompter.ExpectQuestion("Do you really want to clear all data tracks", Answer::No);
    f.Controls().ClearButton->click();
    QCOMPARE(f.Model().Steps().index(), 0);
    QCOMPARE(f.Model().Steps().count(), 2);
}

void TestFieldUndo::aStepOfSeveralFieldsStopsAtItsFirstError() {
    Window w;
    TForm1& f = w.Open();
    // With the tests off every track field's edit end reads all the texts for the summary, so
    // each of them would meet the same error.
    w.prompter.ExpectMessage("WARNING All tests disabled");
    f.Controls().CheckBox1->click();
    w.prompter.ExpectError("'1,5' is not a valid floating point value.");
    w.Type(1, "1,5");
    w.prompter.ExpectQuestion("Do you really want to clear all data tracks", Answer::Yes);
    f.Controls().ClearButton->click();
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));

    // The clearing undone: 24 fields back, one error box for the first text that is not a
    // number, as a command ends at its error; the texts all stay.
    w.prompter.ExpectError("'1,5' is not a valid floating point value.");
    w.Undo();
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
    QCOMPARE(f.Controls().Edit(1)->text(), QString("1,5"));
    QCOMPARE(f.Controls().Edit(21)->text(), QString("19.5"));
}

void TestFieldUndo::openedImageStartsAfresh() {
    Window w;
    TForm1& f = w.Open();
    w.Type(2, "2.5");
    const QString image = w.Build("built.bin");
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
    QVERIFY(QFileInfo::exists(image));
    QCOMPARE(f.Model().Steps().count(), 1); // a build changes no field

    w.Type(3, "3.5");
    w.prompter.ExpectOpen("Fichier bin|*.*bin", image);
    f.OpenBinClick();
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
    QCOMPARE(f.Controls().Edit(3)->text(), QString("3"));
    // The opened image is where undo begins: nothing before it comes back.
    QCOMPARE(f.Model().Steps().count(), 0);
    const QStringList opened = w.Texts();
    w.Undo();
    QCOMPARE(w.Texts(), opened);
}

void TestFieldUndo::stripMenuOffersUndoAndRedo() {
    Window w;
    TForm1& f = w.Open();
    const QList<QAction*> menu = f.Controls().Strip->Controls().View->actions();
    QCOMPARE(menu.size(), 2);
    // A right click away from the markers shows just these two.
    emit f.Controls().Strip->Controls().View->customContextMenuRequested(QPoint(2, 40));
    auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(shown != nullptr);
    QCOMPARE(shown->actions(), menu);
    shown->close();
    QAction* undo = menu[0];
    QAction* redo = menu[1];
    QCOMPARE(undo->text(), QString("Undo"));
    QCOMPARE(redo->text(), QString("Redo"));
    QCOMPARE(undo->shortcuts(), Keys(WindowCommand::Undo));
    QVERIFY(!undo->isEnabled() && !redo->isEnabled());

    f.Controls().Edit(4)->setFocus();
    QTest::keyClicks(f.Controls().Edit(4), "5"); // an edit not yet ended can be undone
    QVERIFY(undo->isEnabled() && !redo->isEnabled());
    undo->trigger();
    QCOMPARE(f.Controls().Edit(4)->text(), QString("4"));
    QVERIFY(!undo->isEnabled() && redo->isEnabled());
    redo->trigger();
    QCOMPARE(f.Controls().Edit(4)->text(), QString("45"));
    QVERIFY(undo->isEnabled() && !redo->isEnabled());
}

void TestFieldUndo::undoBackToTheSavedImageIsUnchanged_data() {
    QTest::addColumn<bool>("opened");
    QTest::newRow("built and saved") << false;
    QTest::newRow("opened") << true;
}

void TestFieldUndo::undoBackToTheSavedImageIsUnchanged() {
    QFETCH(bool, opened);
    Window w;
    TForm1& f = w.Open();
    w.Type(2, "2.5");
    const QString image = w.Build("built.bin");
    if (opened) {
        w.Type(4, "4.5");
        w.prompter.ExpectOpen("Fichier bin|*.*bin", image);
        f.OpenBinClick();
    }
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
    QVERIFY(!f.Document().Modified());
    const QStringList saved = w.Texts();

    w.Type(3, "3.5");
    w.Type(5, "5.5");
    QVERIFY(f.Document().Modified());
    w.Undo();
    QVERIFY(f.Document().Modified()); // one edit is still there
    w.Undo();
    QCOMPARE(w.Texts(), saved);
    QVERIFY(!f.Document().Modified());
    w.Redo();
    QVERIFY(f.Document().Modified());
    w.Undo();
    QVERIFY(!f.Document().Modified());
    // Further back than the saved texts is a change again (only a build leaves an image).
    if (!opened) {
        w.Undo();
        QCOMPARE(f.Controls().Edit(2)->text(), QString("2"));
        QVERIFY(f.Document().Modified());
        w.Redo();
    }

    // The window closes without the save question: there is nothing to save.
    QVERIFY(!f.Document().Modified());
    QVERIFY(f.close());
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestFieldUndo::titleMarksAChangedImage() {
    Window w;
    TForm1& f = w.Open(); // the sound imported: changed, not built yet
    const QString sound = QDir::toNativeSeparators(w.Path("engine.wav"));
    const QString title = QString("OKTU V1.0  -  ") + sound;
    QCOMPARE(TitleText(f), title); // the title's text as ever
    QCOMPARE(ShownTitle(f), title + "*");
    // The desktop's window gets the same.
    QCOMPARE(f.windowHandle()->title(), title + "*");

    const QString image = w.Build("built.bin");
    const QString built = QString("OKTU V1.0  -  ") + QDir::toNativeSeparators(image);
    QCOMPARE(ShownTitle(f), built);
    QCOMPARE(f.windowHandle()->title(), built);

    w.Type(2, "2.5");
    QCOMPARE(ShownTitle(f), built + "*");
    w.Undo();
    QCOMPARE(ShownTitle(f), built);

    // "Clear tracks": the title as at a start, nothing changed.
    w.Type(2, "2.5");
    w.prompter.ExpectQuestion("Do you really want to clear all data tracks", Answer::Yes);
    f.ClearButtonClick();
    QCOMPARE(ShownTitle(f), QString("OKTU V1.0"));
    QCOMPARE(f.windowHandle()->title(), QString("OKTU V1.0"));
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestFieldUndo::undoAndRedoNameTheirStep() {
    Window w;
    TForm1& f = w.Open();
    QAction* undo = f.Keys().Action(WindowCommand::Undo);
    QAction* redo = f.Keys().Action(WindowCommand::Redo);
    QCOMPARE(undo->text(), QString("Undo"));
    w.Type(5, "5.5");
    QCOMPARE(undo->text(), QString("Undo edit of track 5"));
    QCOMPARE(redo->text(), QString("Redo"));
    w.Type(23, "0.6");
    QCOMPARE(undo->text(), QString("Undo edit of Engine Stop Delay"));
    w.Undo();
    QCOMPARE(undo->text(), QString("Undo edit of track 5"));
    QCOMPARE(redo->text(), QString("Redo edit of Engine Stop Delay"));
    w.Undo();
    QCOMPARE(undo->text(), QString("Undo"));
    QVERIFY(!undo->isEnabled());
}

QTEST_MAIN(TestFieldUndo)
#include "test_field_undo.moc"
