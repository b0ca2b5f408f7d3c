// The waveform strip in the window: markers dragged into the fields and typed fields moving the
// markers, the zero-crossing snap, neighbours that bound a drag, zoom and scroll, the strip
// following the working image, label files, and playback through a test double.
#include "DocumentTestAccess.h"
#include "FakeAudioOutput.h"
#include "LabelFile.h"
#include "QtText.h"
#include "StripSound.h"
#include "TestFiles.h"
#include "TrackSettings.h"
#include "WaveformStrip.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QSignalSpy>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>

using namespace oktu;
using namespace oktu::test;

namespace {

// Takes a whole sample number, as SampleOf gives it, and leaves the conversion to a fractional
// pixel position to the view, so a test's coordinates follow whatever zoom and scroll are set at
// that moment.
double XAt(const WaveformView* v, std::int64_t sample) {
    return v->XOf(static_cast<double>(sample));
}

// Delivers one made-up mouse event at half the widget's height. sendEvent returns once the event
// has been handled, so a test can check fields and markers on the very next line. `button` is the
// button that changed and `held` the buttons down after the event, which is why a move passes
// NoButton with the left button held and a release passes the reverse.
void Send(QWidget* w, QEvent::Type type, double x, Qt::MouseButton button, Qt::MouseButtons held,
          Qt::KeyboardModifiers modifiers) {
    const QPointF at(x, w->height() / 2.0);
    QMouseEvent event(type, at, w->mapToGlobal(at), button, held, modifiers);
    QApplication::sendEvent(w, &event);
}

// Presses at `from`, moves in a few steps to `to` and releases there.
void Drag(QWidget* w, double from, double to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Send(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, modifiers);
    for (int step = 1; step <= 4; ++step) {
        // The last step, 4 of 4, lands exactly on `to`, so the release that follows adds no
        // movement of its own.
        Send(w, QEvent::MouseMove, from + (to - from) * step / 4, Qt::NoButton, Qt::LeftButton,
             modifiers);
    }
    Send(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, modifiers);
}

void Click(QWidget* w, double x) {
    Send(w, QEvent::MouseButtonPress, x, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    Send(w, QEvent::MouseButtonRelease, x, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
}

// `angle` is in Qt's eighths of a degree: 120 is one notch of a common wheel, and a positive value
// turns it away from the user. The pixel delta is left null, so the angle is all the view has to
// work from.
void Wheel(QWidget* w, double x, int angle, Qt::KeyboardModifiers modifiers) {
    const QPointF at(x, w->height() / 2.0);
    QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}

// "1.504" from 1504 ms, as the duration summary writes it.
QString Ms(int ms) {
    // The remainder is padded to three digits, so 1050 gives "1.050" and not "1.50".
    QString s = QString::number(ms / 1000) + "." + QString("%1").arg(ms % 1000, 3, 10, QChar('0'));
    // Trailing zeros go first and the full stop after them: 2000 is "2.000", then "2.", then "2".
    // The stop ends the loop, so the zeros of a whole number survive: 10000 becomes "10", not "1".
    while (s.endsWith('0')) {
        s.chop(1);
    }
    if (s.endsWith('.')) {
        s.chop(1);
    }
    // A duration below one second loses its leading zero: 496 ms is ".496". A plain "0" has no
    // full stop by now and stays as it is.
    return s.startsWith("0.") ? s.mid(1) : s;
}

// The window with a sound imported, all 21 time fields filled and a fake sound output. C++
// destroys a struct's own members before those of its base, so `out` would go while the base still
// held the window; the destructor therefore drops the window first.
struct Strip : WindowFixture {
    FakeAudioOutput out;
    QString soundPath;
    ~Strip() { form.reset(); } // the window may still be playing into `out`

    // Must run before View() or any other use of the form. The fake output is set before Make
    // builds the window, and the expected file dialog is queued before the click that asks for it.
    // Fields count from 1 and kStripEnds from 0, hence the k - 1.
    TForm1& Open() {
        audio = &out;
        TForm1& f = Make();
        soundPath = Path("engine.wav");
        WriteFile(soundPath, QByteArray(127, 'h') + StripSamples());
        prompter.ExpectOpen(text::kWaveFilter, soundPath);
        f.OpenWaveClick();
        for (int k = 1; k <= 21; ++k) {
            SetField(f, k, kStripEnds[k - 1]);
        }
        f.show();
        if (!QTest::qWaitForWindowExposed(&f)) {
            // A warning instead of QVERIFY, because that macro leaves the function with a bare
            // return, which does not compile in a function returning a reference.
            qWarning("the window did not show");
        }
        return f;
    }
    WaveformView* View() { return form->Controls().Strip->Controls().View; }
};

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills a table, and the slot of the same name without it runs once for each row. Each test builds
// its own window, so no marker, log line or playback carries over to the next.
class TestWaveformStrip : public QObject {
    Q_OBJECT
  private slots:
    void stripUnderTheControls();
    void dragWritesTheFieldAndTheSummary();
    void typingMovesTheMarker();
    void shiftSnapsToARisingZeroCrossing_data();
    void shiftSnapsToARisingZeroCrossing();
    void deepZoomReachesSingleSamples();
    void neighboursBoundTheDrag();
    void zoomKeepsTheTimeUnderThePointer_data();
    void zoomKeepsTheTimeUnderThePointer();
    void zoomLimitsAndScrolling();
    void followsTheWorkingImage();
    void exportThenImportGivesTheSameTable();
    void refusedLabelFilesChangeNothing_data();
    void refusedLabelFilesChangeNothing();
    void exportNeedsEveryTrackEnd();
    void clickPlaysATrackAsTheModuleDoes();
    void eachTrackLoopsOrPlaysOnce_data();
    void eachTrackLoopsOrPlaysOnce();
    void noSoundOutputIsOneLogLine();
};

void TestWaveformStrip::stripUnderTheControls() {
    WindowFixture w;
    TForm1& f = w.Make();
    // The strip begins under the 546 rows of the controls and fills the rest of a window 760 high:
    // 760 - 546 = 214.
    QCOMPARE(f.Controls().Strip->geometry(), QRect(0, 546, 825, 214));
    QCOMPARE(f.Controls().Strip->Controls().ImportLabels->text(), QString("Import labels…"));
    QCOMPARE(f.Controls().Strip->Controls().ExportLabels->text(), QString("Export labels…"));
    QVERIFY(f.Controls().Strip->Controls().View->Sound().empty()); // nothing imported yet
    // The strip's buttons, its range and the waveform join the Tab order; a click on a button
    // leaves the focus where it was.
    const StripControls& c = f.Controls().Strip->Controls();
    for (QWidget* child : QList<QWidget*>{c.ImportLabels, c.ExportLabels, c.SmoothLoops,
                                          c.ZoomOutButton, c.ZoomInButton, c.FitButton}) {
        QCOMPARE(child->focusPolicy(), Qt::TabFocus);
    }
    // StrongFocus accepts both Tab and a click, unlike the buttons above. A click on the waveform
    // thus brings it the keyboard, which it needs for Space and Esc during playback.
    QCOMPARE(c.LoopRange->focusPolicy(), Qt::StrongFocus);
    QCOMPARE(c.View->focusPolicy(), Qt::StrongFocus);
}

void TestWaveformStrip::dragWritesTheFieldAndTheSummary() {
    Strip s;
    TForm1& f = s.Open();
    QSignalSpy finished(f.Controls().Strip, &WaveformStrip::markerDragFinished);
    WaveformView* v = s.View();
    QCOMPARE(v->Marker(3), std::optional<std::int64_t>(46875));
    // Filling the fields in Open may already have marked the document as changed. Clearing the
    // flag here makes the later check speak for the drag alone.
    DocumentTestAccess::SetModified(f.Document(), false);
    const double from = v->XOf(46875);
    Drag(v, from, from + 20);

    const QString text = f.Controls().Edit(3)->text();
    // Exactly three decimals are expected at this zoom: with about 20 s across 793 pixels, one
    // pixel is about 25 ms, so finer digits would carry nothing.
    QVERIFY2(QRegularExpression("^\\d+\\.\\d{3}$").match(text).hasMatch(), qPrintable(text));
    const double want = v->SampleAt(from + 20) / 15625;
    const double pixel = v->SamplesPerPixel() / 15625;
    // The allowed difference is half a pixel for the mouse position plus half a millisecond for
    // rounding the text to three decimals.
    QVERIFY2(std::fabs(TextToFloat(text.toStdString()) - want) <= pixel / 2 + 0.0005,
             qPrintable(text));
    // The marker must stand where the written text puts it, not at the unrounded mouse position;
    // otherwise field and marker would differ by the rounding.
    QCOMPARE(v->Marker(3), std::optional(SampleOf(text)));
    QVERIFY(f.Document().Modified());
    // End 3 closes track 3 and opens track 4, so one drag changes two durations. With ends at 2 s
    // and 4 s around it, a drop at 3.504 s gives "1.504" for track 3 and ".496" for track 4.
    const int ms = static_cast<int>(std::lround(TextToFloat(text.toStdString()) * 1000));
    QVERIFY(f.Log().Lines().contains("Track \t# 3 \t= \t" + Ms(ms - 2000) + "\tsec"));
    QVERIFY(f.Log().Lines().contains("Track \t# 4 \t= \t" + Ms(4000 - ms) + "\tsec"));
    // Four moves and a release give one signal, carrying the number of the dragged marker.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), 3);
    QVERIFY2(s.prompter.Clean(), qPrintable(s.prompter.Problems()));
}

void TestWaveformStrip::typingMovesTheMarker() {
    Strip s;
    TForm1& f = s.Open();
    WaveformView* v = s.View();
    // Selecting the old text first makes the typed characters replace it instead of being inserted
    // into it.
    f.Controls().Edit(5)->selectAll();
    f.Controls().Edit(5)->setFocus();
    QTest::keyClicks(f.Controls().Edit(5), "5.25");
    QCOMPARE(f.Controls().Edit(5)->text(), QString("5.25"));
    QCOMPARE(v->Marker(5), std::optional<std::int64_t>(82031)); // 5.25 s * 15,625
    // An empty field has no marker at all; it does not fall back to time 0.
    SetField(f, 5, "");
    QVERIFY(!v->Marker(5));
    // The field takes blanks at both ends, a missing leading zero and an exponent: .5e1 is 5 s,
    // and 5 * 15,625 = 78,125.
    SetField(f, 5, " .5e1 ");
    QCOMPARE(v->Marker(5), std::optional<std::int64_t>(78125));
    QVERIFY2(s.prompter.Clean(), qPrintable(s.prompter.Problems()));
}

// At 15,625 samples a second, 2 ms is 31.25 samples, so a crossing 30 samples away is within reach
// and one 50 away is not. The crossings used here lie at multiples of 100: 124,850 is 50 from both
// 124,800 and 124,900 and therefore stays put.
void TestWaveformStrip::shiftSnapsToARisingZeroCrossing_data() {
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<int>("want");
    // Marker 8 stands at 125,000; the view shows 124,000 on, 2 samples a pixel.
    QTest::newRow("30 samples after a crossing") << 124830 << true << 124800;
    QTest::newRow("30 samples before one") << 124870 << true << 124900;
    QTest::newRow("exactly on one") << 124600 << true << 124600;
    QTest::newRow("50 samples from both: no crossing within 2 ms") << 124850 << true << 124850;
    QTest::newRow("without Shift") << 124830 << false << 124830;
}

void TestWaveformStrip::shiftSnapsToARisingZeroCrossing() {
    QFETCH(int, target);
    QFETCH(bool, shift);
    QFETCH(int, want);
    Strip s;
    TForm1& f = s.Open();
    WaveformView* v = s.View();
    v->SetView(124000, 2);
    // Confirms the scale that the drag below relies on: (125,000 - 124,000) / 2 = 500. A target of
    // 124,830 then lies at pixel 415.
    QCOMPARE(v->XOf(125000), 500.0);
    Drag(v, 500, (target - 124000) / 2.0, shift ? Qt::ShiftModifier : Qt::NoModifier);
    const QString text = f.Controls().Edit(8)->text();
    const std::int64_t got = SampleOf(text);
    // Only a row in which the snap moves the marker is held to the exact sample. The others,
    // including the one that starts on a crossing, may be one sample off because the position
    // passes through a rounded text.
    if (shift && want != target) {
        QCOMPARE(got, std::int64_t{want}); // exactly on the crossing
        // The samples are unsigned bytes with silence at 128. A rising crossing is the first
        // sample at or above 128 after one below it, so both neighbours are checked. The casts
        // matter because a byte of 128 or more is negative where char is signed.
        QVERIFY(
            static_cast<std::uint8_t>(
                f.Controls().Strip->Controls().View->Sound()[static_cast<std::size_t>(got - 1)]) <
            128);
        QVERIFY(static_cast<std::uint8_t>(
                    f.Controls().Strip->Controls().View->Sound()[static_cast<std::size_t>(got)]) >=
                128);
    } else {
        QVERIFY2(std::abs(got - want) <= 1, qPrintable(QString("%1 at %2").arg(text).arg(got)));
    }
    QVERIFY2(QRegularExpression("^\\d+\\.\\d{3,6}$").match(text).hasMatch(), qPrintable(text));
    QCOMPARE(v->Marker(8), std::optional(got));
}

// 32 pixels a sample: a drag lands on the very sample, with the decimals that takes.
void TestWaveformStrip::deepZoomReachesSingleSamples() {
    Strip s;
    TForm1& f = s.Open();
    WaveformView* v = s.View();
    // Starting ten samples before the marker puts it at pixel 320, well inside the view.
    v->SetView(125000 - 10, 1.0 / 32);
    QCOMPARE(v->SamplesPerPixel(), 1.0 / 32);
    const double from = v->XOf(125000);
    // Sample 125,003 is at 8.000192 s. Three decimals would give 8.000, which is sample 125,000
    // again, so the text needs a fourth.
    Drag(v, from, from + 3 * 32); // three samples on
    QCOMPARE(SampleOf(f.Controls().Edit(8)->text()), 125003);
    QCOMPARE(f.Controls().Edit(8)->text(), QString("8.0002")); // 125,003.125 samples
}

void TestWaveformStrip::neighboursBoundTheDrag() {
    Strip s;
    TForm1& f = s.Open();
    WaveformView* v = s.View();
    // The drag aims far past marker 4 at 4 s, or sample 62,500. It stops there, and equal times
    // are allowed: the two markers end up on the same sample.
    Drag(v, v->XOf(46875), v->width() - 1.0); // marker 3 towards the end
    QCOMPARE(f.Controls().Edit(3)->text(), QString("4.000"));
    QCOMPARE(v->Marker(3), v->Marker(4));
    // The pointer leaves the widget on the left while the button is held. The drag goes on and is
    // held at time 0, since marker 1 has no earlier neighbour.
    Drag(v, v->XOf(15625), -40); // marker 1 before the start
    QCOMPARE(f.Controls().Edit(1)->text(), QString("0.000"));
    // Markers 3 and 4 stand together: to the right the later one comes out, to the left the
    // earlier one.
    Drag(v, v->XOf(62500), v->XOf(62500) + 10);
    // Field 3 keeping its text shows that marker 4 was the one picked up, although both stood
    // under the pointer.
    QCOMPARE(f.Controls().Edit(3)->text(), QString("4.000"));
    QVERIFY(SampleOf(f.Controls().Edit(4)->text()) > 62500);
    // Puts marker 4 back on top of marker 3, so the drag to the left starts from the same tie.
    SetField(f, 4, "4");
    Drag(v, v->XOf(62500), v->XOf(62500) - 10);
    // The text is still "4", as typed, and not "4.000": a marker that was not dragged does not
    // have its field rewritten.
    QCOMPARE(f.Controls().Edit(4)->text(), QString("4"));
    QVERIFY(SampleOf(f.Controls().Edit(3)->text()) < 62500);
    // A marker out of order may come back towards its place, never further away.
    SetField(f, 10, "12.5");
    const double x10 = XAt(v, SampleOf("12.5"));
    Drag(v, x10, x10 + 30);
    QCOMPARE(f.Controls().Edit(10)->text(), QString("12.5"));
    Drag(v, x10, XAt(v, SampleOf("9.5")));
    // The drop position goes through a pixel and a rounded text, so the result may differ from 9.5
    // s by up to one pixel.
    QVERIFY(static_cast<double>(std::abs(SampleOf(f.Controls().Edit(10)->text()) -
                                         SampleOf("9.5"))) <= v->SamplesPerPixel());
}

// Positive notches zoom in and negative ones zoom out. A count of 0 stands for a wheel angle of
// 60, which no whole number of notches could express.
void TestWaveformStrip::zoomKeepsTheTimeUnderThePointer_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("notches");
    QTest::newRow("in at the left edge") << 0.0 << 1;
    QTest::newRow("in three notches") << 100.5 << 3;
    QTest::newRow("in, middle") << 396.0 << 2;
    QTest::newRow("out") << 700.0 << -1;
    QTest::newRow("half a notch") << 250.0 << 0; // 60 of 120: half a doubling
}

void TestWaveformStrip::zoomKeepsTheTimeUnderThePointer() {
    QFETCH(double, x);
    QFETCH(int, notches);
    Strip s;
    s.Open();
    WaveformView* v = s.View();
    // This view leaves room on both sides, so the ends of the sound don't interfere. Zooming out
    // at pixel 700, over sample 135,000, needs a view from 65,000 to about 144,300, which lies
    // inside the sound.
    v->SetView(100000, 50);
    const double under = v->SampleAt(x);
    Wheel(v, x, notches == 0 ? 60 : 120 * notches, Qt::ControlModifier);
    // Each notch doubles the magnification: from 50 samples a pixel, one notch in gives 25, three
    // give 6.25 and one out gives 100. Half a notch divides by the square root of 2, so two halves
    // make a whole.
    const double factor = notches == 0 ? std::sqrt(2.0) : std::pow(2.0, notches);
    QCOMPARE(v->SamplesPerPixel(), 50 / factor);
    QVERIFY2(std::fabs(v->SampleAt(x) - under) < 1e-6,
             qPrintable(QString("%1 became %2").arg(under).arg(v->SampleAt(x))));
}

void TestWaveformStrip::zoomLimitsAndScrolling() {
    Strip s;
    s.Open();
    WaveformView* v = s.View();
    QScrollBar* bar = s.form->Controls().Strip->Controls().ScrollBar;
    QCOMPARE(v->FirstSample(), 0.0);
    QCOMPARE(v->SamplesPerPixel(), static_cast<double>(kStripSamples) / v->width());
    QCOMPARE(bar->maximum(), 0); // all of it in view
    const double under = v->SampleAt(300);
    // From about 394 samples a pixel down to 1/32 is a little under 14 doublings. The remaining
    // turns push against the limit and must not shift the sample under the pointer.
    for (int i = 0; i < 20; ++i) {
        Wheel(v, 300, 120, Qt::ControlModifier);
    }
    QCOMPARE(v->SamplesPerPixel(), 1.0 / 32); // as deep as it goes
    QVERIFY(std::fabs(v->SampleAt(300) - under) < 1e-6);
    QVERIFY(bar->maximum() > 0);
    // The scroll bar counts pixels, not samples: at 32 pixels a sample its value is 32 times the
    // first sample, rounded because a scroll bar holds whole numbers.
    QCOMPARE(bar->value(), static_cast<int>(std::lround(v->FirstSample() * 32)));

    const double first = v->FirstSample();
    // Without Ctrl the wheel scrolls. An eighth of 793 pixels is 99.125, or about 3.1 samples at
    // this zoom, and the view keeps that fraction although the scroll bar can't.
    Wheel(v, 300, -120, Qt::NoModifier); // scrolls on, an eighth of the width
    QCOMPARE(v->FirstSample(), first + v->width() / 8.0 / 32);
    // At its far end the bar brings the end of the sound to the right edge. One step of the bar is
    // 1/32 of a sample, which is the tolerance allowed.
    bar->setValue(bar->maximum());
    QVERIFY(std::fabs(v->SampleAt(v->width()) - kStripSamples) < 1.0 / 32 + 1e-9);
    bar->setValue(0);
    QCOMPARE(v->FirstSample(), 0.0);

    QTest::mouseClick(s.form->Controls().Strip->Controls().FitButton, Qt::LeftButton);
    QCOMPARE(v->SamplesPerPixel(), static_cast<double>(kStripSamples) / v->width());
    for (int i = 0; i < 3; ++i) {
        Wheel(v, 300, -120, Qt::ControlModifier); // no further out than the whole sound
    }
    QCOMPARE(v->SamplesPerPixel(), static_cast<double>(kStripSamples) / v->width());
    QCOMPARE(v->FirstSample(), 0.0);
}

void TestWaveformStrip::followsTheWorkingImage() {
    Strip s;
    TForm1& f = s.Open();
    WaveformView* v = s.View();
    QCOMPARE(v->Sound().size(), std::size_t{kStripSamples});
    // Equal pointers show that the view reads the document's own bytes from offset 128 on and
    // holds no copy.
    QCOMPARE(v->Sound().data(), f.Document().Bytes().data() + 128);

    // An image whose sound is 1,000 samples, then the zeros an import leaves.
    QByteArray image(static_cast<qsizetype>(kImageSize), '\0');
    for (int k = 1; k <= 21; ++k) {
        image[3 * k + 2] = '\x80'; // every track ends at time 0: the fields stay empty
    }
    for (int i = 0; i < 1000; ++i) {
        // The values run from 1 to 200, so none of the thousand samples is zero and the sound's
        // end can be told from the zeros behind it.
        image[128 + i] = static_cast<char>(1 + i % 200);
    }
    // Nine bytes are taken from an eight-letter literal, so its terminating zero is included. Nine
    // bytes also replace nine, which keeps the image at its full size.
    image.replace(static_cast<qsizetype>(kSignatureOffset), 9, QByteArray("tarvenok", 9));
    const QString path = s.Path("short.bin");
    QVERIFY(WriteFile(path, image));
    s.prompter.ExpectOpen(text::kOpenBinFilter, path);
    f.OpenBinClick();
    QCOMPARE(v->Sound().size(), std::size_t{1000});
    QVERIFY(!v->Marker(1)); // the image's table is empty: so are the fields

    s.prompter.ExpectQuestion(text::kClearQuestion, Answer::Yes);
    f.ClearButtonClick();
    QVERIFY(v->Sound().empty());
    QVERIFY2(s.prompter.Clean(), qPrintable(s.prompter.Problems()));
}

void TestWaveformStrip::exportThenImportGivesTheSameTable() {
    Strip s;
    TForm1& f = s.Open();
    const QStringList typed = {"1.23456", "2.0001", "3",    "4.5", "5.00006", "6",  "7.77777",
                               "8",       "9",      "10.1", "11",  "12",      "13", "14",
                               "15",      "16",     "17",   "18",  "18.25",   "19", "19.999"};
    for (int k = 1; k <= 21; ++k) {
        SetField(f, k, typed[k - 1]);
    }
    const QString path = s.Path("tracks.txt");
    s.prompter.ExpectSave(text::kLabelFilter, path, "txt");
    QTest::mouseClick(f.Controls().Strip->Controls().ExportLabels, Qt::LeftButton);
    QCOMPARE(f.Log().Lines().last(), "Label file written: " + QDir::toNativeSeparators(path));
    // Twenty lines, each ending in a line break, split into 21 parts, the last one empty.
    const QStringList lines = QString::fromUtf8(FileBytes(path)).split('\n');
    QCOMPARE(lines.size(), 21);
    QCOMPARE(lines[0], QString("0.000000\t1.234560\tCranking"));
    QCOMPARE(lines[19], QString("19.000000\t19.999000\tBreech back"));

    // Clearing empties the fields, so whatever they hold after the import can only have come from
    // the file.
    s.prompter.ExpectQuestion(text::kClearQuestion, Answer::Yes);
    f.ClearButtonClick();
    s.prompter.ExpectOpen(text::kLabelFilter, path);
    QTest::mouseClick(f.Controls().Strip->Controls().ImportLabels, Qt::LeftButton);
    for (int k = 1; k <= 21; ++k) {
        const QString got = f.Controls().Edit(k)->text();
        // Fields 1 to 18 are the ends of the first 18 regions. Field 19 is the start of region 19,
        // read from column 0; field 20 is that region's end, and field 21 the end of region 20.
        // The start of region 20 repeats field 20.
        QCOMPARE(got, lines[k <= 18   ? k - 1
                            : k == 21 ? 19
                                      : 18]
                          .section('\t', k == 19 ? 0 : 1, k == 19 ? 0 : 1));
        // The texts differ in form, "1.23456" against "1.234560", so the comparison is made on the
        // addresses they lead to.
        QCOMPARE(TimeToAddress(TextToFloat(got.toStdString())),
                 TimeToAddress(TextToFloat(typed[k - 1].toStdString())));
        QCOMPARE(s.View()->Marker(k), std::optional(SampleOf(typed[k - 1])));
    }
    QVERIFY(f.Document().Modified());
    // A summary is a heading and twenty track lines. With the line about the file that makes 22,
    // so filling 21 fields did not write a summary for each of them.
    QCOMPARE(f.Log().Lines().size(), 22); // the summary, once, and the file read
    QCOMPARE(f.Log().Lines().last(),
             "Track ends read from the label file " + QDir::toNativeSeparators(path));
    QVERIFY2(s.prompter.Clean(), qPrintable(s.prompter.Problems()));
}

void TestWaveformStrip::refusedLabelFilesChangeNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message"); // %1: the file's path
    QByteArray gap;
    // Builds twenty regions of one second that meet end to end, except that the second starts at
    // 1.001 while the first ends at 1. That gap of 1 ms is above the 0.5 ms allowed.
    for (int k = 0; k < 20; ++k) {
        gap += (k == 1 ? QByteArray("1.001") : QByteArray::number(k)) + '\t' +
               QByteArray::number(k + 1) + '\t' + char('A' + k) + '\n';
    }
    QTest::newRow("comma")
        << "comma.txt" << QByteArray("0\t2,5\tCranking\n")
        << "%1: line 1: '2,5' is not a time in seconds; the decimal mark is \".\"";
    QTest::newRow("empty") << "empty.txt" << QByteArray() << "%1: the file holds no labels";
    QTest::newRow("too large") << "large.txt" << QByteArray(1024 * 1024 + 1, '\n')
                               << "%1: larger than 1 MiB, not a label file";
    // An empty name tells the test not to create the file.
    QTest::newRow("missing") << "" << QByteArray()
                             << "The file could not be opened check if not already opened by an "
                                "other program";
    QTest::newRow("regions with a gap")
        << "gap.txt" << gap
        << "%1: line 2: a gap of 1.000 ms between \"A\" (line 1) and \"B\" (line 2); regions that "
           "follow each other must meet within 0.5 ms";
}

void TestWaveformStrip::refusedLabelFilesChangeNothing() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    Strip s;
    TForm1& f = s.Open();
    DocumentTestAccess::SetModified(f.Document(), false);
    // A known last line: if it is still last after the import, nothing was logged.
    f.Log().Add("before");
    const QString path = s.Path(name.isEmpty() ? "none.txt" : name);
    if (!name.isEmpty()) {
        QVERIFY(WriteFile(path, content));
    }
    s.prompter.ExpectOpen(text::kLabelFilter, path);
    // The message for a missing file has no place for a path, and QString::arg warns when there is
    // nothing to replace, so that text is used as it stands.
    s.prompter.ExpectMessage(message.contains("%1") ? message.arg(QDir::toNativeSeparators(path))
                                                    : message);
    QTest::mouseClick(f.Controls().Strip->Controls().ImportLabels, Qt::LeftButton);
    for (int k = 1; k <= 21; ++k) {
        QCOMPARE(f.Controls().Edit(k)->text(), kStripEnds[k - 1]);
    }
    QVERIFY(!f.Document().Modified());
    QCOMPARE(f.Log().Lines().last(), QString("before"));
    QVERIFY2(s.prompter.Clean(), qPrintable(s.prompter.Problems()));
}

void TestWaveformStrip::exportNeedsEveryTrackEnd() {
    Strip s;
    TForm1& f = s.Open();
    SetField(f, 7, "");
    // No save dialog is queued, so the fields must be checked before a file name is asked for; a
    // dialog would show up as a problem in the prompter.
    s.prompter.ExpectError("'' is not a valid floating point value.");
    QTest::mouseClick(f.Controls().Strip->Controls().ExportLabels,
                      Qt::LeftButton); // no save dialog
    SetField(f, 7, "7");
    // A folder under the chosen name makes the write fail whatever rights the user running the
    // test has.
    QVERIFY(QDir(s.dir.path()).mkdir("folder"));
    const QString folder = s.Path("folder");
    s.prompter.ExpectSave(text::kLabelFilter, folder, "txt");
    s.prompter.ExpectMessage("The label file could not be written: " +
                             QDir::toNativeSeparators(folder));
    QTest::mouseClick(f.Controls().Strip->Controls().ExportLabels, Qt::LeftButton);
    QVERIFY2(s.prompter.Clean(), qPrintable(s.prompter.Problems()));
}

void TestWaveformStrip::clickPlaysATrackAsTheModuleDoes() {
    Strip s;
    TForm1& f = s.Open();
    WaveformView* v = s.View();
    const auto sound = [&f](int from, int n) {
        return QByteArray(reinterpret_cast<const char*>(f.Document().Bytes().data() + 128 + from),
                          n);
    };
    // Track 5, a running track, between 4 s and 5 s: looped.
    Click(v, v->XOf(70000));
    // Sample 70,000 lies between 62,500 and 78,125, the ends of tracks 4 and 5, so the click
    // selects track 5.
    QCOMPARE(v->SelectedTrack(), 5);
    QCOMPARE(s.out.starts, 1);
    // The track is 15,625 samples long. A pull of 20,000 gets all of it and then its first 4,375
    // samples again, with no gap at the seam.
    QCOMPARE(s.out.Pull(20000), sound(62500, 15625) + sound(62500, 20000 - 15625));
    QCOMPARE(f.Controls().Strip->Controls().Info->text(),
             QString("Playing Track 5 in a loop: Space or Esc stops"));
    // The cursor is updated from the event loop, so the test waits for it to move. It then stands
    // 4,375 samples into the second pass, at 66,875.
    QTRY_VERIFY(v->PlayCursor() > 62500);
    QCOMPARE(v->PlayCursor(), 62500.0 + (20000 - 15625));
    QTest::keyClick(v, Qt::Key_Space);
    QCOMPARE(s.out.stops, 1);
    QCOMPARE(v->PlayCursor(), -1.0);
    QTest::keyClick(v, Qt::Key_Space); // the selected track again
    QCOMPARE(s.out.starts, 2);
    QTest::keyClick(v, Qt::Key_Escape);
    QCOMPARE(s.out.stops, 2);

    // The cranking plays once and ends by itself.
    Click(v, v->XOf(1000));
    QCOMPARE(v->SelectedTrack(), 1);
    QByteArray all;
    // An empty piece marks the end of a track played once. The last piece is shorter than the
    // 4,096 asked for.
    for (QByteArray piece; !(piece = s.out.Pull(4096)).isEmpty();) {
        all += piece;
    }
    QCOMPARE(all, sound(0, 15625));
    // Running out of samples does not stop the output within the pull; the stop follows from the
    // event loop and has to be waited for.
    QTRY_COMPARE(s.out.stops, 3);
    QVERIFY(!f.Controls().Strip->Player().Playing());
    QCOMPARE(f.Controls().Strip->Controls().Info->text(), QString("0.0 to 20.0 s"));

    // The gun shoot and the breech back, once each.
    Click(v, XAt(v, SampleOf("18.7")));
    QCOMPARE(v->SelectedTrack(), 19);
    QVERIFY(!f.Controls().Strip->Player().Loops());
    Click(v, XAt(v, SampleOf("19.2")));
    QCOMPARE(v->SelectedTrack(), 20);
    // Far more is asked for than the half second between 19 s and 19.5 s holds, so the size
    // returned is the track's own length.
    QCOMPARE(static_cast<std::int64_t>(s.out.Pull(100000).size()),
             SampleOf("19.5") - SampleOf("19"));

    // A track end before the sound: the next track plays from the sound's start.
    SetField(f, 1, "-0.5");
    Click(v, v->XOf(1000));
    QCOMPARE(v->SelectedTrack(), 2);
    // Track 2 now begins at -0.5 s and ends at 2 s. The part before the sound is left out, which
    // leaves 2 * 15,625 = 31,250 samples. The track loops, so the pull returns more than that and
    // is cut to the first pass.
    QCOMPARE(s.out.Pull(40000).left(31250), sound(0, 31250));
    QVERIFY2(s.prompter.Clean(), qPrintable(s.prompter.Problems()));
}

void TestWaveformStrip::eachTrackLoopsOrPlaysOnce_data() {
    QTest::addColumn<QString>("at"); // a time inside the track
    QTest::addColumn<int>("track");
    QTest::addColumn<QString>("from"); // the track's bounds, as field texts
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("loops");
    // The bounds of the running tracks, and the stop just after them.
    QTest::newRow("cranking, once") << "0.5" << 1 << "0"
                                    << "1" << false;
    QTest::newRow("track 2, the first running track") << "1.5" << 2 << "1"
                                                      << "2" << true;
    QTest::newRow("track 17, the last running track") << "16.5" << 17 << "16"
                                                      << "17" << true;
    QTest::newRow("track 18, the stop, once") << "17.5" << 18 << "17"
                                              << "18" << false;
}

// Twice the track's length is pulled: a loop starts over, a once-through track ends.
void TestWaveformStrip::eachTrackLoopsOrPlaysOnce() {
    QFETCH(QString, at);
    QFETCH(int, track);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, loops);
    Strip s;
    TForm1& f = s.Open();
    WaveformView* v = s.View();
    const std::int64_t begin = SampleOf(from);
    const auto length = static_cast<int>(SampleOf(to) - begin);
    const QByteArray one(reinterpret_cast<const char*>(f.Document().Bytes().data() + 128 + begin),
                         length);

    Click(v, XAt(v, SampleOf(at)));

    QCOMPARE(v->SelectedTrack(), track);
    QCOMPARE(f.Controls().Strip->Player().Loops(), loops);
    QByteArray all;
    // The size limit is what ends the loop for a looping track, which never returns an empty
    // piece. Pulls of 4,096 overshoot the 31,250 bytes wanted, so the comparison below cuts the
    // surplus.
    for (QByteArray piece; all.size() < 2 * length && !(piece = s.out.Pull(4096)).isEmpty();) {
        all += piece;
    }
    QCOMPARE(all.left(2 * length), loops ? one + one : one);
    QVERIFY2(s.prompter.Clean(), qPrintable(s.prompter.Problems()));
}

void TestWaveformStrip::noSoundOutputIsOneLogLine() {
    Strip s;
    TForm1& f = s.Open();
    // Switched off after the window is open, so the output is found missing at the click and not
    // at start.
    s.out.available = false;
    // Comparing the whole log shows that exactly one line was added and none changed.
    const QStringList before = f.Log().Lines();
    Click(s.View(), s.View()->XOf(70000));
    QCOMPARE(f.Log().Lines(), before + QStringList{"No sound output available"});
    QVERIFY(!f.Controls().Strip->Player().Playing());
    QCOMPARE(s.out.starts, 0);
    QVERIFY2(s.prompter.Clean(), qPrintable(s.prompter.Problems()));
}

// Supplies main() with a QApplication. The moc file is included below because the Q_OBJECT class
// is declared in this source file and not in a header.
QTEST_MAIN(TestWaveformStrip)
#include "test_waveform_strip.moc"
