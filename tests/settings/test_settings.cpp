// Tests of the track-settings core: field numbers, text to number, number texts, checks, summary.
#include "ImageBuild.h"
#include "TrackSettings.h"
#include "UserText.h"

#include <QMap>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace oktu;

namespace {

// "%a" prints the exact binary value, so a failure message tells apart two neighbouring floats
// that would look the same with a few decimals. A float passed in widens to double without loss.
QString Hex(double v) {
    return QString::asprintf("%a", v);
}

// Turned into a QStringList so that QCOMPARE can name the first entry that differs and print both
// texts, which it can't do as helpfully for a vector of std::string.
QStringList Lines(const std::vector<std::string>& entries) {
    QStringList list;
    for (const std::string& e : entries)
        list << Q(e);
    return list;
}

// The conversion error message for a text, made from the one pattern.
QString ConversionMessage(const QString& text) {
    // A copy, because replace() changes the string in place. The refused text goes in unchanged,
    // blanks included, so the tests also pin that the message quotes it untrimmed.
    QString pattern = Q(text::kConversionError);
    return pattern.replace(QStringLiteral("%s"), text);
}

// "1=1.5;2=2.2" -> Edit1 "1.5", Edit2 "2.2", the rest empty. The text after '=' is taken as is.
TrackTexts Texts(const QString& pairs) {
    // Fields that the pairs don't name keep the default empty text, and an empty argument gives a
    // set of empty fields.
    TrackTexts texts;
    for (const QString& part : pairs.split(';', Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf('=');
        // The key is the Edit number counted from 1, the array index counts from 0: "5=1,5" fills
        // texts[4]. The key must name an existing field, since nothing checks the index here.
        // Taking the rest without trimming lets a row such as "1= " hand over a single blank.
        texts[static_cast<std::size_t>(part.left(eq).toInt() - 1)] = part.mid(eq + 1).toStdString();
    }
    return texts;
}

// The summary entries for the shown duration texts: "c" cranking, "2".."17" tracks, "stop",
// "gun", "breech"; missing keys are empty durations.
QStringList Summary(const QString& pairs) {
    // value() returns an empty string for a missing key, which is how a duration left out of the
    // argument becomes the empty gap between "=" and "sec" in the expected text.
    QMap<QString, QString> shown;
    for (const QString& part : pairs.split(';', Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf('=');
        shown.insert(part.left(eq), part.mid(eq + 1));
    }
    // Tracks 2 to 17 form one entry of the list, not sixteen. The line break goes in front of each
    // track but the first, so the entry ends without one.
    QString tracks;
    for (int k = 2; k <= 17; ++k) {
        if (k > 2)
            tracks += QStringLiteral("\r\n");
        // Each arg() call fills the lowest-numbered marker still present, so the track number must
        // be given before its duration.
        tracks += QStringLiteral("Track \t# %1 \t= \t%2\tsec")
                      .arg(k)
                      .arg(shown.value(QString::number(k)));
    }
    // Six entries in the order shown to the user. The blanks and tabs differ from line to line, as
    // around "=" in the gun entry, and are compared exactly, so they must not be tidied.
    return {QStringLiteral("Tracks \t\t\t Duration"),
            QStringLiteral("Cranking \t# 1  \t= \t%1\tsec").arg(shown.value("c")),
            tracks,
            QStringLiteral("Engine Stop  \t= \t%1\tsec").arg(shown.value("stop")),
            QStringLiteral("Gun shoot \t=\t%1\tsec").arg(shown.value("gun")),
            QStringLiteral("Breech back \t= \t%1\tsec").arg(shown.value("breech"))};
}

// Ends 1, 2, ... 18 s, the gun track starting at the stop end and cut 19 / 20: every rule holds.
TrackTimes ValidTracks() {
    // Entry 0 stays 0, the start of the sound. Each running span is then 1 s, well inside the
    // limits of 0.5 to 6 s, so a test that changes one span meets one fault at a time.
    TrackTimes t{};
    for (std::size_t k = 1; k <= 18; ++k)
        t[k] = static_cast<float>(k);
    t[19] = 18.0f;
    t[20] = 19.0f;
    t[21] = 20.0f;
    return t;
}

// Moves entry i to v and every later entry with it, so only the span ending at i changes.
void Stretch(TrackTimes& t, int i, float v) {
    // Entry 0 stands for "no change" in the data rows, which lets rows with fewer than two changes
    // go through the same two calls.
    if (i <= 0)
        return;
    // Stretch(t, 5, 4.49f) on the valid set gives a delta of -0.51: end 5 moves from 5 to 4.49 and
    // end 6 from 6 to 5.49, so span 5 shrinks to 0.49 s while span 6 stays at 1 s. Setting entry 5
    // alone would lengthen span 6 as well.
    const float delta = v - t[static_cast<std::size_t>(i)];
    for (std::size_t j = static_cast<std::size_t>(i); j < t.size(); ++j)
        t[j] += delta;
}

} // namespace

// QtTest runs the private slots in order of declaration. A slot ending in _data is not a test: it
// fills the table for the slot of the same name, which then runs once per row and fetches the
// columns by name with QFETCH. The object holds no fields, so no test depends on what another one
// left behind.
class TestSettings : public QObject {
    Q_OBJECT

  private slots:
    void fieldNumberText_data();
    void fieldNumberText();
    void startTextsPassTheirChecks();

    void acceptedTexts_data();
    void acceptedTexts();
    void refusedTexts_data();
    void refusedTexts();
    void nearestFloatNotThroughDouble();
    void wideTexts();

    void numberTexts_data();
    void numberTexts();

    void checkTracks_data();
    void checkTracks();
    void trackSpansAreExact();
    void checkTrackField_data();
    void checkTrackField();
    void checkParameters_data();
    void checkParameters();
    void parameterLimit_data();
    void parameterLimit();

    void summaryOfEmptyFields();
    void summary_data();
    void summary();
    void summaryConversionFailure_data();
    void summaryConversionFailure();

    void fieldValuesOfTexts();
    void fieldValuesNameTheFailingField_data();
    void fieldValuesNameTheFailingField();
    void fieldTextsOfImage();
    void openedImageKeepsItsExactTrackTable();
};

// ---- Fields
// ---------------------------------------------------------------------------------------

void TestSettings::fieldNumberText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("edit"); // 0: no field

    QTest::newRow("1") << "1" << 1;
    QTest::newRow("2") << "2" << 2;
    QTest::newRow("21") << "21" << 21;
    // The number a user types and the Edit number part ways after 21: 26, 27 and 28 lead to
    // Edit22, Edit23 and Edit24, four lower, and the rows below show numbers in the gap leading
    // nowhere.
    QTest::newRow("26") << "26" << 22;
    QTest::newRow("27") << "27" << 23;
    QTest::newRow("28") << "28" << 24;
    QTest::newRow("22 names no field") << "22" << 0;
    QTest::newRow("23 names no field") << "23" << 0;
    QTest::newRow("25 names no field") << "25" << 0;
    QTest::newRow("29") << "29" << 0;
    QTest::newRow("0") << "0" << 0;
    // Field numbers are matched as exact text. A leading zero or a blank is refused here, although
    // the number reader accepts both in a field's value.
    QTest::newRow("leading zero") << "02" << 0;
    QTest::newRow("blank") << " 2" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestSettings::fieldNumberText() {
    QFETCH(QString, text);
    QFETCH(int, edit);
    // An empty result is folded into 0, which works as the "no field" mark because Edit numbers
    // start at 1.
    const std::optional<int> found = EditForFieldNumberText(text.toStdString());
    QCOMPARE(found.value_or(0), edit);
}

void TestSettings::startTextsPassTheirChecks() {
    for (int i = 0; i < kTrackFieldCount; ++i)
        QVERIFY(kFields[static_cast<std::size_t>(i)].startText.empty());
    ParameterValues p{};
    for (std::size_t i = 0; i < p.size(); ++i) {
        // The three parameter fields follow the track fields in kFields, so parameter i is entry
        // kTrackFieldCount + i. Each start text is read and tested just as a typed text would be.
        const FieldInfo& field = kFields[kTrackFieldCount + i];
        p[i] = TextToFloat(field.startText);
        QVERIFY2(!CheckParameterLimit(p[i], field.upperLimit), field.startText.data());
    }
    QCOMPARE(p[0], 10.0f);
    // The upper limits were tested one by one in the loop. This call covers the lower bounds,
    // which are a separate check, so start texts have to pass both.
    QVERIFY(!CheckParameters(p));
}

// ---- Text to number
// -------------------------------------------------------------------------------

void TestSettings::acceptedTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("value");

    QTest::newRow("point first") << ".5" << 0.5f;
    QTest::newRow("point last") << "5." << 5.0f;
    QTest::newRow("blanks around") << " 5 " << 5.0f;
    QTest::newRow("plus sign") << "+2" << 2.0f;
    QTest::newRow("exponent") << "1e1" << 10.0f;
    QTest::newRow("full form") << "-1.5E-2" << -0.015f;
    QTest::newRow("everything") << "  -0.25e+1  " << -2.5f;
    QTest::newRow("zero") << "0" << 0.0f;
    QTest::newRow("long text") << "000012.500000000000000000000000" << 12.5f;
    // The text lies slightly above FLT_MAX, which is about 3.40282347e38, but nearer to it than to
    // the next step, so it rounds down to FLT_MAX and is in range.
    QTest::newRow("largest float") << "3.4028235e38" << FLT_MAX;
    // 1e-40 is about 71,362.4 steps of 2^-149, the spacing of subnormal floats. The nearest whole
    // count is 71,362, or 0x116c2, which gives the value in this row.
    QTest::newRow("subnormal") << "1e-40" << 0x1.16c2p-133f;
    // Half of the smallest subnormal is about 7.0e-46. 8e-46 lies above that and rounds up to
    // 2^-149, whereas 1e-50 in the next row lies far below it and becomes zero. Underflow is a
    // valid result, unlike overflow.
    QTest::newRow("smallest subnormal") << "8e-46" << 0x1p-149f;
    QTest::newRow("underflow is zero") << "1e-50" << 0.0f;
    QTest::newRow("negative underflow is zero") << "-1e-50" << 0.0f;
    // The exponent has twenty digits and fits no 64-bit integer, so the reader must cope with an
    // exponent it can't store. In the next row the zero mantissa decides: the value is 0 however
    // large the exponent.
    QTest::newRow("far underflow is zero") << "1e-99999999999999999999" << 0.0f;
    QTest::newRow("zero with huge exponent") << "0e99999999999999999999" << 0.0f;
}

void TestSettings::acceptedTexts() {
    QFETCH(QString, text);
    QFETCH(float, value);
    const std::string s = text.toStdString();
    QVERIFY(IsNumberText(s));
    const float got = TextToFloat(s);
    // Compared with == because QCOMPARE on floats allows a relative difference of about 1 in
    // 100,000 and would hide an error in the last bit. It also treats -0 and 0 as equal, so the
    // sign of an underflowed negative is left open.
    QVERIFY2(got == value, qPrintable(Hex(got) + " != " + Hex(value)));
}

void TestSettings::refusedTexts_data() {
    QTest::addColumn<QString>("text");
    // Separates the two reasons for a refusal. IsNumberText judges the form alone and so accepts
    // "1e50", while TextToFloat must throw for both kinds.
    QTest::addColumn<bool>("wellFormed"); // the form is right, the value is out of range

    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks only") << "   " << false;
    QTest::newRow("minus") << "-" << false;
    QTest::newRow("plus") << "+" << false;
    QTest::newRow("lone point") << "." << false;
    QTest::newRow("signed point") << "-." << false;
    QTest::newRow("comma") << "0,5" << false;
    QTest::newRow("two points") << "1.2.3" << false;
    QTest::newRow("letters") << "abc" << false;
    QTest::newRow("exponent without digits") << "1e" << false;
    QTest::newRow("exponent sign only") << "1e+" << false;
    QTest::newRow("exponent without mantissa") << "e5" << false;
    QTest::newRow("blank inside") << "1 5" << false;
    // Blanks around a number are skipped, tabs are not.
    QTest::newRow("tab before") << "\t5" << false;
    QTest::newRow("tab after") << "5\t" << false;
    QTest::newRow("two signs") << "+-1" << false;
    QTest::newRow("hexadecimal") << "0x10" << false;
    QTest::newRow("infinity") << "inf" << false;
    QTest::newRow("not a number") << "nan" << false;
    QTest::newRow("trailing letter") << "5s" << false;
    QTest::newRow("overflow") << "1e50" << true;
    QTest::newRow("negative overflow") << "-1e50" << true;
    // The midpoint between FLT_MAX and the next step, 2^128, is about 3.40282357e38. This text
    // lies above it and would round out of range, while 3.4028235e38 among the accepted texts lies
    // below it.
    QTest::newRow("just past the largest float") << "3.4028236e38" << true;
}

void TestSettings::refusedTexts() {
    QFETCH(QString, text);
    QFETCH(bool, wellFormed);
    const std::string s = text.toStdString();
    QCOMPARE(IsNumberText(s), wellFormed);
    try {
        // QFAIL on the next line is reached when nothing was thrown; it records the failure and
        // leaves the function.
        TextToFloat(s);
        QFAIL("no conversion error");
    } catch (const ConversionError& e) {
        QCOMPARE(Q(e.what()), ConversionMessage(text));
        QCOMPARE(Q(e.text()), text);
    }
}

void TestSettings::nearestFloatNotThroughDouble() {
    // Halfway between 1 and the next float, plus a little: the nearest double is the tie itself,
    // which then narrows (ties to even) to 1, while the nearest float is the one above 1.
    const char* text = "1.00000005960464477550";
    const float nearest = 0x1.000002p+0f;
    // The tie is 1 + 2^-24 and the text exceeds it by about 1.1e-19, far less than a double near 1
    // can resolve. This line proves that the detour through double really gives 1, without which
    // the next check would show nothing.
    QVERIFY(static_cast<float>(1.00000005960464477550) != nearest); // the case is real
    QVERIFY2(TextToFloat(text) == nearest, qPrintable(Hex(TextToFloat(text))));
}

void TestSettings::wideTexts() {
    QVERIFY(TextToWide(" .1 ") == 0.1L);
    QVERIFY(TextToWide("-2.5e-1") == -0.25L);
    // Just under FLT_MAX, so the range check on wide values must not cut in early.
    QVERIFY(TextToWide("3.4e38") == 3.4e38L); // the largest floats are in range
    QVERIFY(TextToWide("1e-5000") == 0.0L);
    // Relies on a long double with more digits than a double. Where both types have the same
    // format, the two sides would be equal.
    QVERIFY(TextToWide("0.1") != static_cast<long double>(0.1)); // not read through double
    // One rule for every reading of a field: what the build refuses is refused here too.
    for (const char* bad : {"1e50", "-1e39", "1e5000", "0,5", ".", ""}) {
        // "1e50" and "-1e39" would fit an extended long double, yet they must be refused because
        // they lie outside the float range. "1e5000" is beyond both.
        try {
            TextToWide(bad);
            QFAIL(bad);
        } catch (const ConversionError& e) {
            QCOMPARE(Q(e.what()), ConversionMessage(Q(bad)));
        }
    }
}

// ---- Number texts
// ---------------------------------------------------------------------------------

void TestSettings::numberTexts_data() {
    QTest::addColumn<float>("value");
    // The number of decimals to round to, not to show: trailing zeros after the point are dropped,
    // as is the zero before it, and a value that rounds to zero gives an empty text.
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");

    // Decoded track entries.
    QTest::newRow("track 1") << 1.0f << 3 << "1";
    QTest::newRow("track 1.499968") << 1.499968f << 3 << "1.5";
    QTest::newRow("track 0.499968") << 0.499968f << 3 << ".5";
    QTest::newRow("track 2.349952") << 2.349952f << 3 << "2.35";
    QTest::newRow("track 0") << 0.0f << 3 << "";
    // Rounded to three decimals this is 0.000, so it shows like time 0, as an empty text.
    QTest::newRow("track 0.000064") << 0.000064f << 3 << "";
    QTest::newRow("track -0.008192") << -0.008192f << 3 << "-.008";
    // Decoded parameters.
    QTest::newRow("param 10") << 10.0f << 2 << "10";
    QTest::newRow("param 0.5") << 0.5f << 2 << ".5";
    QTest::newRow("param 0.019") << 0.019f << 2 << ".02";
    // 0.125 is exact in binary and so a true tie between .12 and .13. Rounding ties to even would
    // give .12.
    QTest::newRow("param 0.125 is a tie, away from zero") << 0.125f << 2 << ".13";
    // The float nearest to 0.005 is about 0.00499999989, so it is no tie: it rounds down to 0.00
    // and gives an empty text.
    QTest::newRow("param 0.005 lies below the tie") << 0.005f << 2 << "";
    // Durations.
    QTest::newRow("duration 0.5") << 0.5f << 3 << ".5";
    QTest::newRow("duration 2") << 2.0f << 3 << "2";
    QTest::newRow("duration 1.25") << 1.25f << 3 << "1.25";
    QTest::newRow("duration 12.3456") << 12.3456f << 3 << "12.346";
    QTest::newRow("duration 0.0004") << 0.0004f << 3 << "";
    QTest::newRow("duration -0.25") << -0.25f << 3 << "-.25";
    // Ties and carries.
    QTest::newRow("negative tie") << -0.0625f << 3 << "-.063";
    QTest::newRow("tie to an integer") << 2.5f << 0 << "3";
    QTest::newRow("negative tie to an integer") << -2.5f << 0 << "-3";
    QTest::newRow("half to one") << 0.5f << 0 << "1";
    // 9.9996 rounds to 10.000. The zeros after the point go, but the zero of the 10 must stay, so
    // trimming has to stop at the point.
    QTest::newRow("carry through the point") << 9.9996f << 3 << "10";
    QTest::newRow("carry to a new digit") << 99.9999f << 3 << "100";
    // The sign is dropped along with the digits, or a lone "-" would be left.
    QTest::newRow("negative rounds to zero") << -0.0004f << 3 << "";
    QTest::newRow("negative zero") << -0.0f << 3 << "";
    QTest::newRow("subnormal") << 0x1p-149f << 3 << "";
    // Large values keep every integer digit.
    QTest::newRow("70000") << 70000.0f << 3 << "70000";
    QTest::newRow("1e10") << 1e10f << 3 << "10000000000";
    // The exact value of FLT_MAX, 2^128 - 2^104, in full. Formatting that stops at the 17 or so
    // significant digits of a double would fill the rest with wrong ones.
    QTest::newRow("largest float") << FLT_MAX << 3 << "340282346638528859811704183484516925440";
    QTest::newRow("-largest float") << -FLT_MAX << 2 << "-340282346638528859811704183484516925440";
    // What a summary shows for a span beyond the float range.
    QTest::newRow("infinity") << std::numeric_limits<float>::infinity() << 3 << "INF";
    QTest::newRow("-infinity") << -std::numeric_limits<float>::infinity() << 3 << "-INF";
}

void TestSettings::numberTexts() {
    QFETCH(float, value);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(Q(FormatNumber(value, decimals)), text);
}

// ---- Checks
// ---------------------------------------------------------------------------------------

void TestSettings::checkTracks_data() {
    // Up to two stretches of the valid set (entry, new value; entry 0: none), then the outcome.
    QTest::addColumn<int>("i1");
    QTest::addColumn<float>("v1");
    QTest::addColumn<int>("i2");
    QTest::addColumn<float>("v2");
    QTest::addColumn<QString>("message"); // empty: every rule holds
    QTest::addColumn<int>("focus");

    // The fixed messages come from the program's own constants. Those with a track number are
    // written out in the rows, since the number is part of what is checked.
    const QString gunBeginning = Q(text::kGunBeginning);
    const QString shootShort = Q(text::kGunShootShort);
    const QString breechShort = Q(text::kBreechBackShort);
    const QString shootLong = Q(text::kGunShootLong);
    const QString breechLong = Q(text::kBreechBackLong);

    QTest::newRow("valid set, gun track at the stop end") << 0 << 0.f << 0 << 0.f << "" << 0;
    QTest::newRow("a: cranking 0.4") << 1 << 0.4f << 0 << 0.f << "ERROR Track1 is too short" << 1;
    QTest::newRow("a: cranking 0.5") << 1 << 0.5f << 0 << 0.f << "" << 0;
    QTest::newRow("a: cranking 7, no upper bound") << 1 << 7.f << 0 << 0.f << "" << 0;
    // A span of 0 s or less is also below the 0.5 s minimum, so the order of the tests matters:
    // "not valid" must be found before "too short".
    QTest::newRow("b: equal ends") << 5 << 4.f << 0 << 0.f << "ERROR Track 5 is not valid" << 5;
    QTest::newRow("b: end before") << 5 << 3.5f << 0 << 0.f << "ERROR Track 5 is not valid" << 5;
    QTest::newRow("c: 0.49 s") << 5 << 4.49f << 0 << 0.f << "ERROR Track 5 is too short" << 5;
    QTest::newRow("c: ends 1 and 1.5") << 2 << 1.5f << 0 << 0.f << "" << 0;
    // Both limits belong to the allowed range: a span of exactly 0.5 s passes in the row above and
    // one of exactly 6 s passes here.
    QTest::newRow("d: ends 1 and 7") << 2 << 7.f << 0 << 0.f << "" << 0;
    QTest::newRow("d: 6.01 s") << 2 << 7.01f << 0 << 0.f << "ERROR Track 2 is too long" << 2;
    QTest::newRow("d: stop track") << 18 << 23.5f << 0 << 0.f << "ERROR Track 18 is too long" << 18;
    QTest::newRow("c: stop track")
        << 18 << 17.25f << 0 << 0.f << "ERROR Track 18 is too short" << 18;
    // End 3 moves to 9.5, making span 3 7.5 s long and shifting end 9 to 15.5. Setting end 10 to
    // 15.5 then leaves span 10 at 0 s. Both are faults, and the lower track is reported.
    QTest::newRow("first step at fault wins")
        << 3 << 9.5f << 10 << 15.5f << "ERROR Track 3 is too long" << 3;
    QTest::newRow("no bound on the total") << 1 << 50.f << 0 << 0.f << "" << 0;
    QTest::newRow("e: gun before stop end") << 19 << 17.9f << 0 << 0.f << gunBeginning << 19;
    QTest::newRow("f: gun shoot 0.2") << 20 << 18.2f << 0 << 0.f << shootShort << 20;
    // The gun and breech spans have a lower minimum, 0.25 s instead of 0.5 s, and again the limit
    // itself passes.
    QTest::newRow("f: gun shoot 0.25") << 20 << 18.25f << 0 << 0.f << "" << 0;
    QTest::newRow("g: breech back 0.2") << 21 << 19.2f << 0 << 0.f << breechShort << 21;
    QTest::newRow("g: breech back 0.25") << 21 << 19.25f << 0 << 0.f << "" << 0;
    QTest::newRow("h: gun shoot 6.5") << 20 << 24.5f << 0 << 0.f << shootLong << 20;
    QTest::newRow("h: gun shoot 6") << 20 << 24.f << 0 << 0.f << "" << 0;
    QTest::newRow("i: breech back 6.5") << 21 << 25.5f << 0 << 0.f << breechLong << 21;
    QTest::newRow("i: breech back 6") << 21 << 25.f << 0 << 0.f << "" << 0;
    // After the first change the gun shoot lasts 6.5 s; the second leaves the breech 24.6 - 24.5 =
    // 0.1 s. The short breech is reported although it comes later in the sound: both minimums are
    // tested before either maximum.
    QTest::newRow("g before h") << 20 << 24.5f << 21 << 24.6f << breechShort << 21;
    QTest::newRow("f before i") << 20 << 18.1f << 21 << 24.6f << shootShort << 20;
}

void TestSettings::checkTracks() {
    QFETCH(int, i1);
    QFETCH(float, v1);
    QFETCH(int, i2);
    QFETCH(float, v2);
    QFETCH(QString, message);
    QFETCH(int, focus);

    TrackTimes t = ValidTracks();
    Stretch(t, i1, v1);
    // Works on the set already shifted by the first call, so v2 is an absolute time in that set
    // and not in the original one.
    Stretch(t, i2, v2);
    const std::optional<CheckFailure> failure = CheckTracks(t);
    // Compared before the message is read: if one side expects a failure and the other has none,
    // the test ends here.
    QCOMPARE(failure.has_value(), !message.isEmpty());
    if (failure) {
        QCOMPARE(Q(failure->message), message);
        QCOMPARE(failure->focusEdit, focus);
    }
}

void TestSettings::trackSpansAreExact() {
    // Ends just below 1 and at 7: the span is 6 s and one 2^-24 s, which a float subtraction
    // would round to 6.
    TrackTimes t = ValidTracks();
    Stretch(t, 2, 7.0f);
    // Set directly after the stretch, since Stretch on entry 1 would move end 2 along and leave
    // the span between them unchanged. The value is 1 - 2^-24, the float just below 1.
    t[1] = 0x1.fffffep-1f;
    // Floats between 4 and 8 are 2^-21 apart, so the extra 2^-24 is lost and the span looks like
    // exactly 6. CheckTracks can find this track too long only by subtracting in a wider type.
    QVERIFY(t[2] - t[1] == 6.0f);
    const std::optional<CheckFailure> failure = CheckTracks(t);
    QVERIFY(failure.has_value());
    QCOMPARE(Q(failure->message), QStringLiteral("ERROR Track 2 is too long"));
}

void TestSettings::checkTrackField_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("warning");

    const QString memory = Q(text::kTrackOverMemory);
    const QString range = Q(text::kTrackOverRange);
    // Two limits apply to a single field: 65 s for the memory, and a range that fits 6 s per track
    // up to field n. For field 11 the range would reach 66 s, so there the memory limit is the
    // tighter one.
    QTest::newRow("65 in field 11") << "65" << 11 << "";
    QTest::newRow("65.5 in field 11") << "65.5" << 11 << memory;
    QTest::newRow("66 in field 1: memory first") << "66" << 1 << memory;
    QTest::newRow("6 in field 1") << "6" << 1 << "";
    QTest::newRow("6.0001 in field 1") << "6.0001" << 1 << range;
    QTest::newRow("7 in field 1") << "7" << 1 << range;
    QTest::newRow("60 in field 10") << "60" << 10 << "";
    QTest::newRow("61 in field 10") << "61" << 10 << range;
    // This check looks at upper limits only, so a negative time brings no warning here.
    QTest::newRow("negative") << "-3" << 2 << "";
}

void TestSettings::checkTrackField() {
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QString, warning);
    const std::optional<std::string_view> got = CheckTrackField(text.toStdString(), n);
    QCOMPARE(got ? Q(*got) : QString(), warning);
}

void TestSettings::checkParameters_data() {
    QTest::addColumn<QString>("p0");
    QTest::addColumn<QString>("p1");
    QTest::addColumn<QString>("p2");
    QTest::addColumn<QString>("message"); // empty: every rule holds
    QTest::addColumn<int>("focus");

    const QString esc = Q(text::kEscInitShort);
    const QString stop = Q(text::kStopDelayShort);
    const QString cranking = Q(text::kCrankingShort);
    // The lower bounds themselves pass. The float read from "0.01" is about 0.00999999978, so this
    // holds only if the bound is a float too; against a double 0.01 the value would be too small.
    QTest::newRow("lower bounds typed") << "2"
                                        << "0.05"
                                        << "0.01"
                                        << "" << 0;
    // These exceed the upper limits of 20, 2 and 0.1 and still pass: CheckParameters tests the
    // lower bounds and leaves the upper ones to CheckParameterLimit.
    QTest::newRow("above the upper limits") << "30"
                                            << "5"
                                            << "1"
                                            << "" << 0;
    QTest::newRow("1: ESC init") << "1.99"
                                 << "0.5"
                                 << "0.02" << esc << 22;
    QTest::newRow("2: stop delay") << "10"
                                   << "0.049"
                                   << "0.02" << stop << 23;
    QTest::newRow("3: cranking filter") << "10"
                                        << "0.5"
                                        << "0.0099" << cranking << 24;
    // With several parameters at fault, the first in field order is reported and gets the focus.
    QTest::newRow("1 before 2 and 3") << "1"
                                      << "0.01"
                                      << "0.001" << esc << 22;
    QTest::newRow("2 before 3") << "10"
                                << "0.01"
                                << "0.001" << stop << 23;
    QTest::newRow("negative") << "10"
                              << "0.5"
                              << "-0.02" << cranking << 24;
}

void TestSettings::checkParameters() {
    QFETCH(QString, p0);
    QFETCH(QString, p1);
    QFETCH(QString, p2);
    QFETCH(QString, message);
    QFETCH(int, focus);
    // Read from text as the fields are, so values at a bound carry the same rounding as typed
    // ones.
    const ParameterValues p = {TextToFloat(p0.toStdString()), TextToFloat(p1.toStdString()),
                               TextToFloat(p2.toStdString())};
    const std::optional<CheckFailure> failure = CheckParameters(p);
    QCOMPARE(failure.has_value(), !message.isEmpty());
    if (failure) {
        QCOMPARE(Q(failure->message), message);
        QCOMPARE(failure->focusEdit, focus);
    }
}

void TestSettings::parameterLimit_data() {
    QTest::addColumn<int>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("over");

    QTest::newRow("20 in Edit22") << 22 << "20" << false;
    QTest::newRow("20.001 in Edit22") << 22 << "20.001" << true;
    QTest::newRow("2 in Edit23") << 23 << "2" << false;
    QTest::newRow("2.01 in Edit23") << 23 << "2.01" << true;
    // The float nearest to 0.1 is about 0.1000000015, slightly above the decimal value. The row
    // passes because the limit is a float as well.
    QTest::newRow("0.1 in Edit24") << 24 << "0.1" << false;
    QTest::newRow("0.1001 in Edit24") << 24 << "0.1001" << true;
    QTest::newRow("below the lower bound") << 24 << "0.001" << false;
}

void TestSettings::parameterLimit() {
    QFETCH(int, edit);
    QFETCH(QString, text);
    QFETCH(bool, over);
    const float limit = kFields[static_cast<std::size_t>(edit - 1)].upperLimit;
    const std::optional<std::string_view> got =
        CheckParameterLimit(TextToFloat(text.toStdString()), limit);
    QCOMPARE(got ? Q(*got) : QString(), over ? Q(text::kTimeOverLimits) : QString());
}

// ---- Duration summary
// -----------------------------------------------------------------------------

void TestSettings::summaryOfEmptyFields() {
    // Written out in full instead of through Summary(), so the layout that helper builds for the
    // other rows is itself backed by literal text. The sixteen track lines are adjacent literals
    // and join into one entry.
    const QStringList expected = {
        "Tracks \t\t\t Duration",
        "Cranking \t# 1  \t= \t\tsec",
        "Track \t# 2 \t= \t\tsec\r\n"
        "Track \t# 3 \t= \t\tsec\r\n"
        "Track \t# 4 \t= \t\tsec\r\n"
        "Track \t# 5 \t= \t\tsec\r\n"
        "Track \t# 6 \t= \t\tsec\r\n"
        "Track \t# 7 \t= \t\tsec\r\n"
        "Track \t# 8 \t= \t\tsec\r\n"
        "Track \t# 9 \t= \t\tsec\r\n"
        "Track \t# 10 \t= \t\tsec\r\n"
        "Track \t# 11 \t= \t\tsec\r\n"
        "Track \t# 12 \t= \t\tsec\r\n"
        "Track \t# 13 \t= \t\tsec\r\n"
        "Track \t# 14 \t= \t\tsec\r\n"
        "Track \t# 15 \t= \t\tsec\r\n"
        "Track \t# 16 \t= \t\tsec\r\n"
        "Track \t# 17 \t= \t\tsec",
        "Engine Stop  \t= \t\tsec",
        "Gun shoot \t=\t\tsec",
        "Breech back \t= \t\tsec",
    };
    QCOMPARE(Lines(DurationSummary(TrackTexts{})), expected);
}

void TestSettings::summary_data() {
    QTest::addColumn<QString>("fields"); // "field number=text;..."
    QTest::addColumn<QString>("shown");  // the non-empty durations, see Summary()

    QTest::newRow("only Edit1") << "1=1.5"
                                << "c=1.5";
    // A duration is the end minus the end before it: 2.2 - 1.5 = .7. Cranking starts at 0, so its
    // duration is the text of Edit1 itself.
    QTest::newRow("first running track") << "1=1.5;2=2.2"
                                         << "c=1.5;2=.7";
    QTest::newRow("negative span") << "2=1.5;3=1"
                                   << "3=-.5";
    // A span needs both of its ends. With field 3 empty, tracks 3 and 4 both stay blank, even
    // though field 4 is filled.
    QTest::newRow("empty field between") << "1=1;2=2;4=4"
                                         << "c=1;2=1";
    // Stop is 21.25 - 20 = 1.25, gun 22.5 - 22 = .5 and breech 30 - 22.5 = 7.5. The .75 s between
    // the stop end and the gun start appears nowhere. The summary applies no limits, so 7.5 s is
    // shown though the checks would refuse it.
    QTest::newRow("stop and gun, not the gap") << "17=20;18=21.25;19=22;20=22.5;21=30"
                                               << "stop=1.25;gun=.5;breech=7.5";
    QTest::newRow("blanks around a number") << "1= 2 ;2=  4.0625"
                                            << "c=2;2=2.063";
    // Fields 3 and 5 hold no valid number, but their neighbours are empty, so no span needs them
    // and they are not converted.
    QTest::newRow("non-number with empty neighbours") << "1=1;3=xyz;5=1,5"
                                                      << "c=1";
    // Above 2^24 floats are 2 apart: 16777217.4 would be read as 16777218 and the duration shown
    // as 2. The result 1.4 requires the ends to be read and subtracted in the wider type.
    QTest::newRow("difference at full precision") << "1=16777216;2=16777217.4"
                                                  << "c=16777216;2=1.4";
}

void TestSettings::summary() {
    QFETCH(QString, fields);
    QFETCH(QString, shown);
    QCOMPARE(Lines(DurationSummary(Texts(fields))), Summary(shown));
}

void TestSettings::summaryConversionFailure_data() {
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("failing");

    QTest::newRow("comma in Edit1") << "1=1,5"
                                    << "1,5";
    QTest::newRow("Edit1 alone is converted") << "1=abc"
                                              << "abc";
    // A field counts as empty only when its text has no characters. A blank is a text to convert,
    // and it fails.
    QTest::newRow("blanks are not empty") << "1= "
                                          << " ";
    QTest::newRow("blanks in a span") << "2=1;3=   "
                                      << "   ";
    // The later end of a span is converted before the earlier one, so "b" is the text reported.
    // Field 2 is not tried for its own track, because field 1 is empty.
    QTest::newRow("later field first") << "2=a;3=b"
                                       << "b";
    QTest::newRow("after the cranking end") << "1=1;2=x"
                                            << "x";
    // Field 20 is empty, so the gun span can't be what converts "q". The gap between fields 18 and
    // 19 is converted although its length is never shown.
    QTest::newRow("gap to the gun track") << "18=20;19=q"
                                          << "q";
    QTest::newRow("last span") << "20=1;21=-"
                               << "-";
    // The two values would cancel to a span of 0 in a wider type; the range is tested for each
    // text, not for the difference.
    QTest::newRow("beyond the float range") << "1=1e39;2=1e39"
                                            << "1e39";
}

void TestSettings::summaryConversionFailure() {
    QFETCH(QString, fields);
    QFETCH(QString, failing);
    try {
        DurationSummary(Texts(fields));
        QFAIL("no conversion error");
    } catch (const ConversionError& e) {
        QCOMPARE(Q(e.what()), ConversionMessage(failing));
    }
}

// ---- Field texts and values
// ---------------------------------------------------------------------------------------

void TestSettings::fieldValuesOfTexts() {
    FieldTexts texts;
    // Field n gets n + 0.5, a different value for each, so a shifted index would show up in the
    // comparisons below.
    for (int n = 1; n <= kTrackFieldCount; ++n)
        texts[static_cast<std::size_t>(n - 1)] = std::to_string(n) + ".5";
    texts[21] = "10";
    texts[22] = " .5 ";
    texts[23] = "2e-2";
    const FieldValues v = ReadFieldValues(texts);
    QCOMPARE(v.times[0], 0.0f); // the start of the sound, never a field
    QCOMPARE(v.times[1], 1.5f);
    QCOMPARE(v.times[21], 21.5f);
    QCOMPARE(v.parameters[0], 10.0f);
    QCOMPARE(v.parameters[1], 0.5f);
    QCOMPARE(v.parameters[2], 0.02f);
}

void TestSettings::fieldValuesNameTheFailingField_data() {
    QTest::addColumn<QString>("fields"); // "edit=text;..."; the others hold "1"
    QTest::addColumn<int>("edit");
    QTest::addColumn<QString>("failing");
    // An empty field is an error here, unlike in the summary, where it leaves the duration blank.
    QTest::newRow("empty track field") << "7=" << 7 << "";
    QTest::newRow("comma in a parameter") << "23=0,5" << 23 << "0,5";
    // The order is that of the fields, not of the pairs in this string: Edit3 is read before
    // Edit24.
    QTest::newRow("first of two in field order") << "24=x;3=y" << 3 << "y";
    QTest::newRow("beyond single precision") << "21=1e39" << 21 << "1e39";
}

void TestSettings::fieldValuesNameTheFailingField() {
    QFETCH(QString, fields);
    QFETCH(int, edit);
    QFETCH(QString, failing);
    FieldTexts texts;
    // The untouched fields hold a valid number, so the failure can come only from the fields a row
    // names. Equal track ends don't matter, since reading doesn't apply the track rules.
    texts.fill("1");
    for (const QString& part : fields.split(';')) {
        const qsizetype eq = part.indexOf('=');
        texts[static_cast<std::size_t>(part.left(eq).toInt() - 1)] = part.mid(eq + 1).toStdString();
    }
    try {
        ReadFieldValues(texts);
        QFAIL("no conversion error");
    } catch (const ConversionError& e) {
        QCOMPARE(e.edit(), edit);
        QCOMPARE(Q(e.what()), ConversionMessage(failing));
    }
}

void TestSettings::fieldTextsOfImage() {
    std::vector<std::uint8_t> bytes(kImageSize, 0);
    // Entry 1 at 128 + 1 s; entry 21 at 128 + 0.5 s; the rest at 128 (time 0). Parameters:
    // 10,000 ms, 500 ms and 20 ms, big-endian.
    for (std::size_t k = 0; k < kTrackEntryCount; ++k)
        bytes[3 * k + 2] = 0x80;
    // An entry is a three-byte big-endian sample address, and address 128 is time 0. At 15,625
    // samples per second, 1 s gives 128 + 15,625 = 15,753, or 0x003D89.
    bytes[3] = 0x00, bytes[4] = 0x3D, bytes[5] = 0x89;    // 15,753
    // Half a second would be 7,812.5 samples. The entry holds 7,812, which decodes to 0.499968 s
    // and still shows as ".5" after rounding to three decimals.
    bytes[63] = 0x00, bytes[64] = 0x1F, bytes[65] = 0x04; // 7,940
    const std::uint8_t parameters[] = {0x27, 0x10, 0x01, 0xF4, 0x00, 0x14};
    std::copy(std::begin(parameters), std::end(parameters), bytes.begin() + 0xFFF00);
    const FieldTexts texts = FieldTextsOfImage(ConstImage(bytes.data(), kImageSize));
    QCOMPARE(Q(texts[0]), QString("1"));
    QCOMPARE(Q(texts[1]), QString()); // time 0 shows as an empty field
    QCOMPARE(Q(texts[20]), QString(".5"));
    QCOMPARE(Q(texts[21]), QString("10"));
    QCOMPARE(Q(texts[22]), QString(".5"));
    QCOMPARE(Q(texts[23]), QString(".02"));
}

// Track ends placed on samples that are not on a millisecond (a drag to a zero crossing): the
// fields show them to the millisecond, yet a build from the fields as the image gave them writes
// the image's table byte for byte; a field the user changed gets the address of its new time.
void TestSettings::openedImageKeepsItsExactTrackTable() {
    std::vector<std::uint8_t> bytes(kImageSize, 0);
    // A view onto the vector, not a copy: BuildImage writes through it, and the test then reads
    // the result from bytes. The vector must keep its size while the view is in use.
    const Image image(bytes.data(), kImageSize);
    TrackAddresses placed{};
    placed[0] = 128;
    for (std::size_t k = 1; k < kTrackEntryCount; ++k)
        placed[k] = static_cast<std::uint32_t>(128 + 4000 * k + 3); // 3 samples past 0.256 s * k
    BuildImage(image, placed, ParameterValues{10.0f, 0.5f, 0.02f});
    // A copy taken before the second build, which writes over the same bytes and would otherwise
    // be compared with itself.
    const std::vector<std::uint8_t> table(bytes.begin(), bytes.begin() + kTableAreaSize);

    const OpenedTracks opened = TracksOfImage(image);
    QVERIFY(opened.addresses == placed);
    FieldTexts texts = FieldTextsOfImage(image);
    QCOMPARE(Q(texts[0]), QString(".256")); // 4,003 samples: 256.192 ms
    // The text ".256" stands for 4,000 samples, so it leads to about address 4,128, while entry 1
    // was placed at 4,131. The three samples are lost in the text and can come back only from the
    // opened addresses.
    const FieldValues v = ReadFieldValues(texts);
    // From the texts alone, every end would move.
    QVERIFY(BuildAddresses(v.times, texts, nullptr)[1] != placed[1]);
    // The same times and texts as above; passing the opened tracks is what brings back the exact
    // addresses while the texts are still those the image gave.
    QVERIFY(BuildAddresses(v.times, texts, &opened) == placed);

    // A parameter changed, then a build: the table is the image's, byte for byte.
    texts[kTrackFieldCount] = "12";
    const FieldValues changed = ReadFieldValues(texts);
    BuildImage(image, BuildAddresses(changed.times, texts, &opened), changed.parameters);
    // Covers the table area only. The changed parameter lies outside it and is decoded separately
    // on the next line, to show that the build did write something new.
    QVERIFY(std::equal(table.begin(), table.end(), bytes.begin()));
    QCOMPARE(DecodeParameter(image, 0), 12.0f);

    // Track 5 typed anew: only its end follows its new text.
    texts[4] = "1.5";
    const FieldValues retyped = ReadFieldValues(texts);
    const TrackAddresses built = BuildAddresses(retyped.times, texts, &opened);
    // texts[4] is Edit5, the end of track 5, hence entry 5 of the table. Its neighbours must keep
    // their placed addresses, so the choice between old and new address is made for each field,
    // not for the table as a whole.
    for (std::size_t k = 0; k < kTrackEntryCount; ++k)
        QCOMPARE(built[k], k == 5 ? TimeToAddress(1.5f) : placed[k]);
}

// Makes a main() without an application object, which is enough because nothing here needs an
// event loop or a window. The .moc file is included below because the Q_OBJECT class is defined in
// this source file, not in a header.
QTEST_APPLESS_MAIN(TestSettings)
#include "test_settings.moc"
