// The 24 fields in the window: their reactions, the warnings while typing, "Clear tracks", the
// tests switch, the focus rule and the duration summary in the status log.
#include "DocumentTestAccess.h"
#include "QtText.h"
#include "TrackSettings.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QToolButton>

using namespace oktu;
using namespace oktu::test;

// Drives the window's numbered fields, its tests switch and its "Clear tracks" button through a
// real form, and checks what each action leaves in the fields, the log and the document's flags. A
// slot with a _data partner runs once per row of that table and fetches its columns by name. Each
// run makes its own WindowFixture, so no state passes from one to the next. Boxes go to
// w.prompter: a test queues the box it expects before the action that raises it, and Clean() at
// the end finds a missing or surplus one. A "marker" line in the log tells whether the duration
// summary was redrawn, because a redraw clears the log.
class TestFields : public QObject {
    Q_OBJECT
  private slots:
    void typingWarnsWhenTheEditEnds_data();
    void typingWarnsWhenTheEditEnds();
    void emptyingFieldsDoesLittle();
    void trackFieldsAllMarkModified_data();
    void trackFieldsAllMarkModified();
    void parameterReaction_data();
    void parameterReaction();
    void aLoneMinusIsAConversionErrorAsTyped_data();
    void aLoneMinusIsAConversionErrorAsTyped();
    void clearTracks_data();
    void clearTracks();
    void testsSwitch();
    void focusField_data();
    void focusField();
    void summaryHeldBackWhileDisabled();
};

void TestFields::typingWarnsWhenTheEditEnds_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("end"); // "tab", "return" or "click" elsewhere
    QTest::addColumn<bool>("testsOn");
    QTest::addColumn<QString>("box"); // "" none; "!text" the conversion error of text

    const QString overRange = Q(text::kTrackOverRange);
    QTest::newRow("12.5, Tab") << 1 << "12.5"
                               << "tab" << true << overRange;
    QTest::newRow("12.5, Enter") << 1 << "12.5"
                                 << "return" << true << overRange;
    QTest::newRow("12.5, a click elsewhere") << 1 << "12.5"
                                             << "click" << true << overRange;
    QTest::newRow("within range") << 2 << "11.5"
                                  << "tab" << true << "";
    // 70 s is past the image as well as long for a track: at the 15,625 bytes a second of the
    // track table, 70 s needs 1,093,750 bytes and the image has 1,048,576. The memory message is
    // the one expected.
    QTest::newRow("over memory") << 11 << "70"
                                 << "tab" << true << Q(text::kTrackOverMemory);
    QTest::newRow("tests off") << 1 << "12.5"
                               << "tab" << false << "";
    // Keys arrive one at a time, so the field holds a bare "." before it holds ".5". A check run
    // at each key would raise a conversion error here.
    QTest::newRow("a lone point on the way") << 1 << ".5"
                                             << "tab" << true << "";
    // The field passes through "1e", which is no number, before it reaches "1e1", which is 10.
    QTest::newRow("exponent on the way") << 3 << "1e1"
                                         << "tab" << true << "";
    QTest::newRow("not a number, tests on") << 1 << "-"
                                            << "tab" << true << "!-";
    // Turning the tests off silences the limit warnings but not the conversion error: the comma
    // makes the text no number.
    QTest::newRow("not a number, tests off") << 1 << "1,5"
                                             << "tab" << false << "!1,5";
    QTest::newRow("parameter over its limit") << 22 << "30"
                                              << "tab" << true << Q(text::kTimeOverLimits);
    // The texts on the way are "0", "0.", "0.1" and "0.15". The limit of 0.1 is passed with the
    // last key, and the box must still wait for Enter.
    QTest::newRow("parameter limit passed on the way")
        << 24 << "0.15"
        << "return" << true << Q(text::kTimeOverLimits);
    QTest::newRow("parameter, not a number") << 23 << ".5s"
                                             << "tab" << false << "!.5s";
}

// A box that opened while the user types would take the next keys: every key lands, the
// summary follows each one, and the box comes once, when the edit ends.
void TestFields::typingWarnsWhenTheEditEnds() {
    QFETCH(int, n);
    QFETCH(QString, keys);
    QFETCH(QString, end);
    QFETCH(bool, testsOn);
    QFETCH(QString, box);
    WindowFixture w;
    TForm1& f = w.Make();
    f.show();
    // Key events and focus changes need the active window; without this wait the keys could be
    // lost and the test would fail by chance.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // setChecked shows no message box here, whereas a mouse click on the switch does, as
    // testsSwitch expects.
    f.Controls().CheckBox1->setChecked(testsOn);
    // The parameter fields start with a text of their own, so the field is emptied to make its
    // final text equal to the typed keys.
    f.Controls().Edit(n)->clear();
    f.Controls().Edit(n)->setFocus();
    QTest::keyClicks(f.Controls().Edit(n), keys);
    QCoreApplication::processEvents();
    QCOMPARE(f.Controls().Edit(n)->text(), keys);
    QVERIFY2(w.prompter.shown.isEmpty(), qPrintable(w.prompter.Problems()));
    // Field 1 feeds the second log line directly, so it shows that the summary followed the
    // typing: "12.5" must appear there before the edit ends. Rows with a conversion error are left
    // out, as they have no duration to show.
    if (n == 1 && !box.startsWith('!')) {
        QCOMPARE(f.Log().Lines().value(1), "Cranking \t# 1  \t= \t" + keys + "\tsec");
    }

    // The expected box is queued after typing is over, so a box that came early has already failed
    // the check above.
    if (box.startsWith('!')) {
        w.prompter.ExpectError(ConversionBox(box.mid(1)));
    } else if (!box.isEmpty()) {
        w.prompter.ExpectMessage(box);
    }
    // The click needs a field other than the one under test: field 2 serves for all rows but the
    // one that types into field 2, which takes field 3.
    QLineEdit* other = f.Controls().Edit(n == 2 ? 3 : 2);
    if (end == "tab") {
        QTest::keyClick(f.Controls().Edit(n), Qt::Key_Tab);
    } else if (end == "return") {
        QTest::keyClick(f.Controls().Edit(n), Qt::Key_Return);
    } else if (end == "click") {
        QTest::mouseClick(other, Qt::LeftButton);
    }
    QCoreApplication::processEvents();
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
    QCOMPARE(f.Controls().Edit(n)->text(), keys);

    // Once per edit: leaving the field again shows nothing more.
    f.Controls().Edit(n)->setFocus();
    // After Enter the focus need not have moved, so the field is given the focus again and then
    // loses it with its text unchanged.
    other->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestFields::emptyingFieldsDoesLittle() {
    WindowFixture w;
    TForm1& f = w.Make();
    SetField(f, 3, "5");
    // The first SetField set the Modified flag; it is reset so that the flag below can come from
    // emptying the field alone.
    DocumentTestAccess::SetModified(f.Document(), false);
    f.Log().Add("marker");
    SetField(f, 3, "");
    QVERIFY(!f.Document().Modified());
    QCOMPARE(f.Log().Lines().last(), QString("marker")); // no summary redraw
    // Track and parameter fields differ here: an emptied track field leaves Modified alone, an
    // emptied parameter field sets it.
    SetField(f, 23, "");
    QVERIFY(f.Document().Modified()); // a parameter field marks the image even when emptied
    QCOMPARE(f.Log().Lines().last(), QString("marker"));
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestFields::trackFieldsAllMarkModified_data() {
    QTest::addColumn<int>("n");
    for (int n : {1, 15, 16, 17, 18, 19, 20, 21}) {
        QTest::addRow("Edit%d", n) << n;
    }
}

void TestFields::trackFieldsAllMarkModified() {
    // Edit16, Edit18 and the gun track fields react like the others, so closing the window after
    // editing them asks to save.
    QFETCH(int, n);
    WindowFixture w;
    TForm1& f = w.Make();
    SetField(f, n, "3");
    QVERIFY(f.Document().Modified());
    // 21 lines are the whole summary, so the field's change caused a redraw and nothing else was
    // logged after it.
    QCOMPARE(f.Log().Lines().size(), 21);
    w.prompter.ExpectQuestion(text::kCloseQuestion, Answer::No);
    f.show();
    QVERIFY(f.close());
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestFields::parameterReaction_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("testsOn");
    QTest::addColumn<QString>("warning");
    QTest::newRow("within 20") << 22 << "20" << true << "";
    QTest::newRow("over 20") << 22 << "30" << true << Q(text::kTimeOverLimits);
    QTest::newRow("over 20, tests off") << 22 << "30" << false << "";
    QTest::newRow("over 2") << 23 << "2.5" << true << Q(text::kTimeOverLimits);
    // The bound itself is allowed. Comparing a float 0.1 with a double 0.1 would break this row,
    // since the float is about 0.1000000015.
    QTest::newRow("0.1 is the hint's own bound") << 24 << "0.1" << true << "";
    QTest::newRow("over 0.1") << 24 << "0.11" << true << Q(text::kTimeOverLimits);
}

void TestFields::parameterReaction() {
    QFETCH(int, n);
    QFETCH(QString, value);
    QFETCH(bool, testsOn);
    QFETCH(QString, warning);
    WindowFixture w;
    TForm1& f = w.Make();
    f.Controls().CheckBox1->setChecked(testsOn);
    // A box raised by SetField comes during the call, with no later end of the edit, so it has to
    // be queued beforehand.
    if (!warning.isEmpty()) {
        w.prompter.ExpectMessage(warning);
    }
    f.Log().Add("marker");
    SetField(f, n, value);
    QVERIFY(f.Document().Modified());
    QCOMPARE(f.Controls().Edit(n)->text(), value);
    QCOMPARE(f.Log().Lines().last(), QString("marker")); // parameters never redraw the summary
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestFields::aLoneMinusIsAConversionErrorAsTyped_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("testsOn");
    QTest::newRow("track, tests on: the per-field check") << 1 << true;
    QTest::newRow("track, tests off: the summary redraw") << 1 << false;
    QTest::newRow("parameter, tests on") << 22 << true;
    QTest::newRow("parameter, tests off") << 22 << false;
}

void TestFields::aLoneMinusIsAConversionErrorAsTyped() {
    QFETCH(int, n);
    QFETCH(bool, testsOn);
    WindowFixture w;
    TForm1& f = w.Make();
    f.Controls().CheckBox1->setChecked(testsOn);
    // Emptying comes first, then the flag's reset: an emptied parameter field sets Modified itself
    // and would hide what the minus does.
    SetField(f, n, "");
    DocumentTestAccess::SetModified(f.Document(), false);
    f.Log().Add("marker");
    w.prompter.ExpectError(ConversionBox("-"));
    SetField(f, n, "-");
    QCOMPARE(f.Controls().Edit(n)->text(), QString("-")); // the field keeps its text
    // Fields 1 to 21 are tracks and feed the summary; 22 to 24 are parameters and do not, so the
    // order of check, flag and redraw matters for tracks alone.
    if (n <= 21) {
        // Tests on: the check fails before Modified is set and the summary runs. Tests off:
        // Modified is set, then the summary clears the log and fails.
        QCOMPARE(f.Document().Modified(), !testsOn);
        QStringList expected; // tests off: the summary cleared the log before it failed
        if (testsOn) {
            // The log of a new window starts with one empty line, so an untouched log has the
            // marker in second place.
            expected = QStringList{QString(), "marker"};
        }
        QCOMPARE(f.Log().Lines(), expected);
    } else {
        // A parameter marks the document modified whether the switch is on or off, even though its
        // text cannot be converted.
        QVERIFY(f.Document().Modified());
    }
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestFields::clearTracks_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("No") << false;
    QTest::newRow("Yes") << true;
}

void TestFields::clearTracks() {
    QFETCH(bool, yes);
    WindowFixture w;
    TForm1& f = w.Make();
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    SetField(f, 1, "1.5");
    SetField(f, 20, "30");
    SetField(f, 22, "5");
    // All the flags are raised first, so that the Yes branch proves each one is lowered and the No
    // branch that they are kept.
    DocumentTestAccess::SetSoundLoaded(f.Document(), true);
    DocumentTestAccess::SetImageLoaded(f.Document(), true);
    DocumentTestAccess::SetImageReady(f.Document(), true);
    f.Controls().CheckBox1->setChecked(false);
    f.setWindowTitle("OKTU V1.0  -  /tmp/x.wav");
    // The focus starts in a parameter field so that its move to Edit1 after Yes, and its stay
    // after No, can be told apart.
    f.Controls().Edit(22)->setFocus();
    const QStringList log = f.Log().Lines();
    w.prompter.ExpectQuestion(text::kClearQuestion, yes ? Answer::Yes : Answer::No);
    f.Controls().ClearButton->click();
    QCOMPARE(f.Log().Lines(), log);                // the status log is left as it was
    QVERIFY(!f.Controls().CheckBox1->isChecked()); // the tests switch keeps its state
    if (yes) {
        for (int n = 1; n <= 21; ++n) {
            QVERIFY(f.Controls().Edit(n)->text().isEmpty());
        }
        // Parameters are not emptied like the tracks: the 5 entered above goes back to the start
        // text "10".
        QCOMPARE(f.Controls().Edit(22)->text(), QString("10"));
        QVERIFY(!f.Document().Modified() && !f.Document().SoundLoaded() &&
                !f.Document().ImageLoaded() && !f.Document().ImageReady());
        QCOMPARE(TitleText(f), QString(text::kTitle));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.Controls().Edit(1)));
    } else {
        QCOMPARE(f.Controls().Edit(1)->text(), QString("1.5"));
        QVERIFY(f.Document().Modified() && f.Document().SoundLoaded() && f.Document().ImageReady());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.Controls().Edit(22)));
    }
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestFields::testsSwitch() {
    WindowFixture w;
    TForm1& f = w.Make();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    w.prompter.ExpectMessage(text::kTestsDisabledMessage);
    // A real click is used because the message box and the log line belong to the user's click on
    // the switch.
    QTest::mouseClick(f.Controls().CheckBox1, Qt::LeftButton);
    QVERIFY(!f.Controls().CheckBox1->isChecked());
    QCOMPARE(f.Log().Lines().last(), QString(text::kTestsDisabledLog));
    // With the switch off no check warns.
    SetField(f, 1, "30");
    // Field 1 still holds 30, which is over its limit, yet turning the tests on again must bring
    // no box for it beside the switch's own message.
    w.prompter.ExpectMessage(text::kTestsEnabled);
    QTest::mouseClick(f.Controls().CheckBox1, Qt::LeftButton);
    QVERIFY(f.Controls().CheckBox1->isChecked());
    QCOMPARE(f.Log().Lines().last(), QString(text::kTestsEnabled));
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestFields::focusField_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("focused"); // 0: the focus stays in Edit5
    QTest::newRow("2") << "2" << 2;
    QTest::newRow("21") << "21" << 21;
    // The parameters' displayed numbers run four ahead of their edits: 26 is Edit22 and 28 is
    // Edit24. 23 therefore names nothing, although an Edit23 exists.
    QTest::newRow("26") << "26" << 22;
    QTest::newRow("28") << "28" << 24;
    QTest::newRow("23 names no field") << "23" << 0;
    // The number is matched as text, so a leading zero is enough to make it name no field.
    QTest::newRow("02 is not 2") << "02" << 0;
}

void TestFields::focusField() {
    QFETCH(QString, number);
    QFETCH(int, focused);
    WindowFixture w;
    TForm1& f = w.Make();
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.Controls().Edit(5)->setFocus();
    f.Fields().FocusField(number);
    QCOMPARE(QApplication::focusWidget(),
             static_cast<QWidget*>(f.Controls().Edit(focused ? focused : 5)));
}

void TestFields::summaryHeldBackWhileDisabled() {
    WindowFixture w;
    TForm1& f = w.Make();
    {
        // The hold lasts as long as this object lives, so the inner block decides when redraws may
        // start again.
        const FieldsModel::SummaryHold held = f.Model().HoldSummary();
        f.Log().Add("marker");
        SetField(f, 1, "1.5");
        QVERIFY(f.Document().Modified()); // the reaction still runs; only the redraw waits
        QCOMPARE(f.Log().Lines().last(), QString("marker"));
    }
    SetField(f, 2, "2.2");
    // The redraw reads every track text, including the 1.5 entered during the hold: 2.2 - 1.5
    // gives .7, shown without a leading zero.
    QCOMPARE(f.Log().Lines().at(2).split("\r\n").first(), QString("Track \t# 2 \t= \t.7\tsec"));
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

// Supplies main() with a QApplication and runs the private slots. The .moc include after it is
// needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestFields)
#include "test_fields.moc"
