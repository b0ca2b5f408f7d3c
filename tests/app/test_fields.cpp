// The 24 fields in the window: their reactions, the warnings while typing, "Clear tracks", the
// tests switch, the focus rule and the duration summary in the status log.
#include "QtText.h"
#include "TrackSettings.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QToolButton>

using namespace oktu;
using namespace oktu::test;

namespace {
QString ConversionBox(const QString& text) {
    return ErrorBoxText(Q(text::kConversionError).replace("%s", text));
}
} // namespace

class TestFields : public QObject {
    Q_OBJECT
  private slots:
    void typingChecksEveryIntermediateText();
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

void TestFields::typingChecksEveryIntermediateText() {
    WindowFixture w;
    TForm1& f = w.Make();
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.Edit(1)->setFocus();
    // "1" passes; "12" is more than 6 s for field 1.
    w.prompter.ExpectMessage(Q(text::kTrackOverRange));
    QTest::keyClicks(f.Edit(1), "12");
    QCOMPARE(f.Edit(1)->text(), QString("12"));
    QVERIFY(f.Modified);
    QCOMPARE(f.LogLines().size(), 21);
    QCOMPARE(f.LogLines().at(0), QString("Tracks \t\t\t Duration"));
    QCOMPARE(f.LogLines().at(1), QString("Cranking \t# 1  \t= \t12\tsec"));
    QCOMPARE(f.LogLines().at(2), QString("Track \t# 2 \t= \t\tsec"));
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestFields::emptyingFieldsDoesLittle() {
    WindowFixture w;
    TForm1& f = w.Make();
    SetField(f, 3, "5");
    f.Modified = false;
    f.AddLogLine("marker");
    SetField(f, 3, "");
    QVERIFY(!f.Modified);
    QCOMPARE(f.LogLines().last(), QString("marker")); // no summary redraw
    SetField(f, 23, "");
    QVERIFY(f.Modified); // a parameter field marks the image even when emptied
    QCOMPARE(f.LogLines().last(), QString("marker"));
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
    QVERIFY(f.Modified);
    QCOMPARE(f.LogLines().size(), 21);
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
    f.CheckBox1->setChecked(testsOn);
    if (!warning.isEmpty()) {
        w.prompter.ExpectMessage(warning);
    }
    f.AddLogLine("marker");
    SetField(f, n, value);
    QVERIFY(f.Modified);
    QCOMPARE(f.Edit(n)->text(), value);
    QCOMPARE(f.LogLines().last(), QString("marker")); // parameters never redraw the summary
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
    f.CheckBox1->setChecked(testsOn);
    SetField(f, n, "");
    f.Modified = false;
    f.AddLogLine("marker");
    w.prompter.ExpectError(ConversionBox("-"));
    SetField(f, n, "-");
    QCOMPARE(f.Edit(n)->text(), QString("-")); // the field keeps its text
    if (n <= 21) {
        // Tests on: the check fails before Modified is set and the summary runs. Tests off:
        // Modified is set, then the summary clears the log and fails.
        QCOMPARE(f.Modified, !testsOn);
        QStringList expected; // tests off: the summary cleared the log before it failed
        if (testsOn) {
            expected = QStringList{QString(), "marker"};
        }
        QCOMPARE(f.LogLines(), expected);
    } else {
        QVERIFY(f.Modified);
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
    f.SoundLoaded = f.ImageLoaded = f.ImageReady = true;
    f.CheckBox1->setChecked(false);
    f.setWindowTitle("OKTU V1.0  -  /tmp/x.wav");
    f.Edit(22)->setFocus();
    const QStringList log = f.LogLines();
    w.prompter.ExpectQuestion(text::kClearQuestion, yes ? Answer::Yes : Answer::No);
    f.ClearButton->click();
    QCOMPARE(f.LogLines(), log);        // the status log is left as it was
    QVERIFY(!f.CheckBox1->isChecked()); // the tests switch keeps its state
    if (yes) {
        for (int n = 1; n <= 21; ++n) {
            QVERIFY(f.Edit(n)->text().isEmpty());
        }
        QCOMPARE(f.Edit(22)->text(), QString("10"));
        QVERIFY(!f.Modified && !f.SoundLoaded && !f.ImageLoaded && !f.ImageReady);
        QCOMPARE(f.windowTitle(), QString(text::kTitle));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.Edit(1)));
    } else {
        QCOMPARE(f.Edit(1)->text(), QString("1.5"));
        QVERIFY(f.Modified && f.SoundLoaded && f.ImageReady);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.Edit(22)));
    }
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestFields::testsSwitch() {
    WindowFixture w;
    TForm1& f = w.Make();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    w.prompter.ExpectMessage(text::kTestsDisabledMessage);
    QTest::mouseClick(f.CheckBox1, Qt::LeftButton);
    QVERIFY(!f.CheckBox1->isChecked());
    QCOMPARE(f.LogLines().last(), QString(text::kTestsDisabledLog));
    // With the switch off no check warns.
    SetField(f, 1, "30");
    w.prompter.ExpectMessage(text::kTestsEnabled);
    QTest::mouseClick(f.CheckBox1, Qt::LeftButton);
    QVERIFY(f.CheckBox1->isChecked());
    QCOMPARE(f.LogLines().last(), QString(text::kTestsEnabled));
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestFields::focusField_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("focused"); // 0: the focus stays in Edit5
    QTest::newRow("2") << "2" << 2;
    QTest::newRow("21") << "21" << 21;
    QTest::newRow("26") << "26" << 22;
    QTest::newRow("28") << "28" << 24;
    QTest::newRow("23 names no field") << "23" << 0;
    QTest::newRow("02 is not 2") << "02" << 0;
}

void TestFields::focusField() {
    QFETCH(QString, number);
    QFETCH(int, focused);
    WindowFixture w;
    TForm1& f = w.Make();
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.Edit(5)->setFocus();
    f.FocusField(number);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.Edit(focused ? focused : 5)));
}

void TestFields::summaryHeldBackWhileDisabled() {
    WindowFixture w;
    TForm1& f = w.Make();
    f.SummaryEnabled = false;
    f.AddLogLine("marker");
    SetField(f, 1, "1.5");
    QVERIFY(f.Modified); // the reaction still runs; only the redraw waits
    QCOMPARE(f.LogLines().last(), QString("marker"));
    f.SummaryEnabled = true;
    SetField(f, 2, "2.2");
    QCOMPARE(f.LogLines().at(2).split("\r\n").first(), QString("Track \t# 2 \t= \t.7\tsec"));
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

QTEST_MAIN(TestFields)
#include "test_fields.moc"
