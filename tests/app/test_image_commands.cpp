// The file commands through the window: sound import, build and save, image open, the save
// question at close, and a whole round trip from sound file to image file and back.
#include "BitwiseChecksum.h"
#include "DocumentTestAccess.h"
#include "QtText.h"
#include "SoundConvert.h"
#include "SystemLimits.h"
#include "TestFiles.h"
#include "TrackSettings.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QToolButton>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <optional>

using namespace oktu;
using namespace oktu::test;

namespace {

// Each test starts from its own known bytes.
void Scribble(TForm1& form, int seed) {
    for (std::size_t i = 0; i < kImageSize; ++i) {
        // 13 * i alone repeats every 256 bytes; i / 509 shifts the pattern slowly, so that a block
        // copied 256 bytes off shows. With seed 0, offset 300 holds 60 and offset 556 holds 61.
        form.Document().Bytes()[i] =
            static_cast<std::uint8_t>((i * 13 + i / 509 + static_cast<std::size_t>(seed)) & 0xFF);
    }
}

// Empty when the bytes are the same; else where they first differ.
QString Difference(const QByteArray& got, const QByteArray& want) {
    // The sizes must be compared first: std::mismatch below takes its length from got and would
    // read past the end of a shorter want.
    if (got.size() != want.size()) {
        return QStringLiteral("%1 bytes, want %2").arg(got.size()).arg(want.size());
    }
    const auto [g, w] = std::mismatch(got.begin(), got.end(), want.begin());
    if (g == got.end()) {
        return {};
    }
    // Five hex digits hold any offset in the image. The casts to uchar keep bytes from 0x80 up
    // from being printed as negative numbers.
    return QStringLiteral("first difference at 0x%1: %2, want %3")
        .arg(g - got.begin(), 5, 16, QChar('0'))
        .arg(static_cast<uchar>(*g), 2, 16, QChar('0'))
        .arg(static_cast<uchar>(*w), 2, 16, QChar('0'));
}

// A macro and not a function, because QVERIFY2 returns from the function it stands in: inside a
// helper it would leave the helper and let the failed test run on. Each argument is evaluated
// once.
#define VERIFY_SAME(got, want)                                                                     \
    do {                                                                                           \
        const QString difference = Difference(got, want);                                          \
        QVERIFY2(difference.isEmpty(), qPrintable(difference));                                    \
    } while (false)

// A track set that passes every check: 1 s steps up to the stop at 18 s, then the gun track.
const QStringList kValidTracks = {"1",  "2",  "3",  "4",  "5",    "6",  "7",
                                  "8",  "9",  "10", "11", "12",   "13", "14",
                                  "15", "16", "17", "18", "18.5", "19", "19.5"};

// kValidTracks as the build must encode it: entry 0 (the start of the sound) and entries 1 to 21.
// clang-format off
constexpr std::uint8_t kValidTable[] = {
    0x00, 0x00, 0x80,                                                       // start: 128
    0x00, 0x3D, 0x89,  0x00, 0x7A, 0x92,  0x00, 0xB7, 0x9B,  0x00, 0xF4, 0xA4,  // 1 to 4 s
    0x01, 0x31, 0xAD,  0x01, 0x6E, 0xB6,  0x01, 0xAB, 0xBF,  0x01, 0xE8, 0xC8,  // 5 to 8 s
    0x02, 0x25, 0xD1,  0x02, 0x62, 0xDA,  0x02, 0x9F, 0xE3,  0x02, 0xDC, 0xEC,  // 9 to 12 s
    0x03, 0x19, 0xF5,  0x03, 0x56, 0xFE,  0x03, 0x94, 0x07,  0x03, 0xD1, 0x10,  // 13 to 16 s
    0x04, 0x0E, 0x19,  0x04, 0x4B, 0x22,                                    // 17, 18 s
    0x04, 0x69, 0xA6,  0x04, 0x88, 0x2B,  0x04, 0xA6, 0xAF};                // 18.5, 19, 19.5 s
// clang-format on
static_assert(sizeof kValidTable == kTrackEntryCount * kTrackEntrySize);

// The start texts "10", "0.5" and "0.02": 10,000 ms, 500 ms and 19 ms.
constexpr std::uint8_t kStartParameters[] = {0x27, 0x10, 0x01, 0xF4, 0x00, 0x13};

// Overwrites bytes in place and never grows the image, so offset plus the number of bytes must
// stay within it.
void Put(QByteArray& image, std::size_t offset, std::initializer_list<std::uint8_t> bytes) {
    std::size_t at = offset;
    for (std::uint8_t b : bytes) {
        image[static_cast<qsizetype>(at++)] = static_cast<char>(b);
    }
}

// The stored checksum covers bytes 0x00000 to 0xFFFFD as they stand, the signature included.
void SetChecksum(QByteArray& image) {
    // Call this last, after every other change to the image, since any later change to a covered
    // byte makes the stored value stale.
    const std::uint16_t c =
        BitwiseChecksum(reinterpret_cast<const std::uint8_t*>(image.constData()), kChecksummedSize);
    // The high byte goes first: a checksum of 0x1234 is stored as 0x12, 0x34.
    Put(image, kChecksumOffset,
        {static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c & 0xFF)});
}

// The image that a build of kValidTracks with the start parameters makes from a freshly
// imported sound.
QByteArray ExpectedImage(const QByteArray& sound) {
    // Starting from zeros also sets the expectation for the gaps: the bytes between the 66-byte
    // table and the sound at 128, and those after the sound's end, must be zero after a build even
    // though the window began with scribbled bytes.
    QByteArray image(static_cast<qsizetype>(kImageSize), '\0');
    std::copy(std::begin(kValidTable), std::end(kValidTable), image.begin());
    // The first 127 file bytes are left out, and byte 127 lands at 128, the start that entry 0 of
    // the table names. A sound shorter than 128 bytes leaves the area zero.
    for (qsizetype f = 127; f < sound.size(); ++f) {
        image[f + 1] = sound[f];
    }
    std::copy(std::begin(kStartParameters), std::end(kStartParameters),
              image.begin() + static_cast<qsizetype>(kParameterOffset));
    // Eight letters and a closing zero, written before the checksum because the checksum covers
    // them.
    Put(image, kSignatureOffset, {'t', 'a', 'r', 'v', 'e', 'n', 'o', 'k', 0});
    SetChecksum(image);
    return image;
}

// The image of kValidTracks with every end 3 samples off the millisecond grid (as a drag to a
// zero crossing leaves it): its fields show the same texts.
QByteArray OffTheGrid() {
    QByteArray image = ExpectedImage(SoundBytes(60000));
    // Entry 0 is the start of the sound and stays at 128; only the 21 ends are moved.
    for (std::size_t k = 1; k < kTrackEntryCount; ++k) {
        const qsizetype at = static_cast<qsizetype>(kTrackTableOffset + 3 * k) + 2;
        // Entries are three bytes, high byte first, so + 2 is the lowest one. Flipping its two
        // lowest bits moves an end by at most 3 samples: 0xA4 becomes 0xA7, 0x89 becomes 0x8A. At
        // 15,625 samples a second, 3 samples are 0.192 ms, too little for the shown text to
        // change.
        image[at] = static_cast<char>(static_cast<std::uint8_t>(image[at]) ^ 0x03); // 3 samples
    }
    SetChecksum(image);
    return image;
}

// Enters the 21 track texts in field order, through the same reactions as any other change, so the
// document ends up modified and the summary redrawn. texts needs at least 21 entries.
void FillTracks(TForm1& f, const QStringList& texts) {
    for (int n = 1; n <= kTrackFieldCount; ++n) {
        SetField(f, n, texts.at(n - 1));
    }
}

QStringList ShownTexts(const TForm1& f) {
    QStringList texts;
    for (int n = 1; n <= kFieldCount; ++n) {
        texts << f.Controls().Edit(n)->text();
    }
    return texts;
}

// The duration summary of the fields as they stand, as log lines.
QStringList SummaryLines(const TForm1& f) {
    // The expectation comes from the program's own DurationSummary, so comparing with it shows
    // that the log holds the summary of the present fields, not that its wording is right.
    TrackTexts texts;
    for (int n = 1; n <= kTrackFieldCount; ++n) {
        texts[static_cast<std::size_t>(n - 1)] = f.Controls().Edit(n)->text().toStdString();
    }
    QStringList lines;
    for (const std::string& entry : DurationSummary(texts)) {
        // One summary entry can hold several lines joined by CR LF, while the log is compared line
        // by line.
        lines << Q(entry).split(QStringLiteral("\r\n"));
    }
    return lines;
}

QString TitleFor(const QString& path) {
    return QString(text::kTitle) + text::kTitleSeparator + QDir::toNativeSeparators(path);
}

QString SavedLine(const QString& path) {
    return text::kSavedPrefix + QDir::toNativeSeparators(path) + text::kSavedSuffix;
}

// A shown window over a scribbled image, with the file commands run as the user would.
struct ImageWindow : WindowFixture {
    TForm1& f;
    bool active = false;
    // The fixture is the base class and so is built before f, which lets Make() be called here.
    ImageWindow() : f(Make()) {
        f.show();
        // The result is kept instead of checked, because QVERIFY here would leave just the
        // constructor. The tests that compare the focus widget verify it themselves.
        active = QTest::qWaitForWindowActive(&f);
        // Writing straight into the bytes leaves the document's flags down, so a test can still
        // expect an unmodified document after a refused import.
        Scribble(f, 0x11);
    }
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = Path(name);
        // A failed write gives an empty path, which makes the step that uses the path fail.
        return WriteFile(path, bytes) ? path : QString();
    }
    void Import(const QString& path) {
        // The dialog's answer has to be queued first, since the click runs the whole command,
        // dialog included, before it returns.
        prompter.ExpectOpen(text::kWaveFilter, path);
        f.Controls().OpenWave->click();
    }
    // std::nullopt stands for a save dialog that the user cancels.
    void Build(std::optional<QString> savePath) {
        prompter.ExpectSave(text::kSaveBinFilter, std::move(savePath));
        f.Controls().BuildFile->click();
    }
    void Open(const QString& path) {
        prompter.ExpectOpen(text::kOpenBinFilter, path);
        f.Controls().OpenBin->click();
    }
    // Sorted by name, so tests can compare with a fixed list and notice a file that should not
    // have been left behind. Folders are not listed.
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }
};

} // namespace

// Runs each file command on an ImageWindow of its own and compares bytes, log, title, flags and
// files afterwards. The class keeps no members, so the slots can run alone or in any order.
class TestImageCommands : public QObject {
    Q_OBJECT
  private slots:
    void importCopiesTheSound_data();
    void importCopiesTheSound();
    void importRefusesALongSound_data();
    void importRefusesALongSound();
    void importChangesNothing_data();
    void importChangesNothing();

    void buildWritesTheWholeImage();
    void buildStopsBeforeWriting_data();
    void buildStopsBeforeWriting();
    void buildWithTestsOffWrapsValues();
    void buildWithSaveCancelled_data();
    void buildWithSaveCancelled();
    void saveCannotOpenAsksRetry_data();
    void saveCannotOpenAsksRetry();
    void failedWriteKeepsTheOldFile();

    void openRejects_data();
    void openRejects();
    void openShowsTheImage_data();
    void openShowsTheImage();
    void openThenBuild_data();
    void openThenBuild();
    void openThenBuildKeepsTrackEnds();
    void clearTracksForgetsTheOpenedTrackEnds();

    void closeWhenModified_data();
    void closeWhenModified();

    void roundTrip();
};

// ---- Sound import
// ----------------------------------------------------------------------------------

void TestImageCommands::importCopiesTheSound_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("edit1");
    QTest::newRow("empty file") << 0 << "";
    QTest::newRow("127 bytes: none copied") << 127 << "";
    // The last byte of a 128-byte file has index 127, the first one copied, and lands at offset
    // 128. One byte less and nothing is copied.
    QTest::newRow("128 bytes: one copied") << 128 << "";
    QTest::newRow("Edit1 filled: no hints") << 20000 << "2";
    // The last file byte has index 1,048,318 and lands at 1,048,319, which is 0xFFEFF. One byte
    // more is refused, as importRefusesALongSound checks.
    QTest::newRow("longest sound, last byte at 0xFFEFF") << 1'048'319 << "";
}

void TestImageCommands::importCopiesTheSound() {
    QFETCH(int, size);
    QFETCH(QString, edit1);
    ImageWindow w;
    QVERIFY(w.active);
    SetField(w.f, 1, edit1);
    // Filling Edit1 may have set Modified; lowering it here makes the later check speak for the
    // import alone.
    DocumentTestAccess::SetModified(w.f.Document(), false);
    DocumentTestAccess::SetImageReady(w.f.Document(),
                                      true); // an import over a built image keeps the flag
    // Starting from the failure colour makes the return to the rest colour visible.
    w.f.Progress().SetColour(ProgressColour::Failure);
    const QByteArray sound = SoundBytes(size);
    const QString path = w.Write("engine.wav", sound);
    const QByteArray before = Working(w.f);

    w.Import(path);

    // File byte f lands at image offset f + 1 from 127 on; the rest after the sound is zero and
    // the table area keeps its bytes.
    QByteArray want = before;
    // Everything from the sound's start to the end of the image is rewritten, parameters,
    // signature and checksum included. For an empty file that means zeros all the way.
    for (qsizetype i = static_cast<qsizetype>(kSoundOffset); i < want.size(); ++i) {
        want[i] = i - 1 < sound.size() ? sound[i - 1] : '\0';
    }
    VERIFY_SAME(Working(w.f), want);
    // A fixed pair of offsets, so that a mistake shared by the loop above and the import would
    // still be caught.
    if (size > 1000) {
        QCOMPARE(w.f.Document().Bytes()[1001], static_cast<std::uint8_t>(sound[1000]));
    }
    if (size == 1'048'319) {
        QCOMPARE(w.f.Document().Bytes()[0xFFEFF], static_cast<std::uint8_t>(sound.back()));
    }
    QVERIFY(w.f.Document().SoundLoaded());
    // The parameters, signature and checksum must be built again.
    QVERIFY(w.f.Document().Modified());
    QVERIFY(w.f.Document().ImageReady());
    QVERIFY(!w.f.Document().ImageLoaded());
    // Bytes that are no sound are taken as they are, and the log says so.
    QStringList log = {text::kWaveFileOpened, QDir::toNativeSeparators(path),
                       QString::fromStdString(sound::NotASoundNotice("engine.wav"))};
    // The hints to fill the fields and press build depend on Edit1 being empty; the row with "2"
    // in it expects neither.
    if (edit1.isEmpty()) {
        log << text::kFillAllFields << text::kPressBuild;
    }
    QCOMPARE(w.f.Log().Lines(), log);
    QCOMPARE(TitleText(w.f), TitleFor(path));
    QCOMPARE(w.f.Progress().Colour(), looks::kRest);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.f.Controls().Edit(1)));
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestImageCommands::importRefusesALongSound_data() {
    QTest::addColumn<int>("size");
    // One byte over the longest sound, so the last byte would land at 0xFFF00.
    QTest::newRow("1,048,320 bytes") << 1'048'320;
    // Longer than the whole 1,048,576-byte image, so the length must be judged without reading all
    // of it into the image.
    QTest::newRow("longer than the read") << 1'200'000;
}

void TestImageCommands::importRefusesALongSound() {
    QFETCH(int, size);
    ImageWindow w;
    const QString path = w.Write("long.wav", SoundBytes(size));
    const QByteArray before = Working(w.f);
    // The steps of Import are written out so that the message can be queued between the dialog and
    // the click.
    w.prompter.ExpectOpen(text::kWaveFilter, path);
    w.prompter.ExpectMessage(text::kSoundTooLong);

    w.f.Controls().OpenWave->click();

    // Refusal must come before the first byte is copied: what the image held stays whole.
    VERIFY_SAME(Working(w.f), before);
    QVERIFY(!w.f.Document().SoundLoaded() && !w.f.Document().Modified() &&
            !w.f.Document().ImageReady() && !w.f.Document().ImageLoaded());
    // The log and the title already name the file when its size is judged.
    QCOMPARE(w.f.Log().Lines(), QStringList({text::kWaveFileOpened, QDir::toNativeSeparators(path),
                                             text::kFillAllFields, text::kPressBuild}));
    QCOMPARE(TitleText(w.f), TitleFor(path));
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestImageCommands::importChangesNothing_data() {
    QTest::addColumn<QString>("file"); // "" the dialog is cancelled
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("whyLogged");
    QTest::newRow("dialog cancelled") << ""
                                      << "" << false;
    QTest::newRow("missing file") << "missing.wav" << text::kCannotOpenFile << false;
    QTest::newRow("named pipe") << "pipe" << text::kCannotOpenFile << true;
    QTest::newRow("folder") << "folder" << text::kCannotOpenFile << true;
}

void TestImageCommands::importChangesNothing() {
    QFETCH(QString, file);
    QFETCH(QString, message);
    QFETCH(bool, whyLogged);
    ImageWindow w;
    // The pipe and the folder are made for every row and the row picks one by name. No process
    // ever writes to the pipe, so a plain blocking open for reading would wait for ever.
    QCOMPARE(::mkfifo(QFile::encodeName(w.Path("pipe")).constData(), 0600), 0);
    QVERIFY(QDir(w.dir.path()).mkdir("folder"));
    // A failed or cancelled import must keep earlier log lines, unlike a successful one, which
    // starts the log afresh.
    w.f.Log().Add("earlier line");
    QStringList log = w.f.Log().Lines();
    if (whyLogged) {
        // Pipe and folder exist but are no regular files, so the reason is added to the log; a
        // missing file gets the message box alone.
        log << text::kNotRegularFile + QDir::toNativeSeparators(w.Path(file));
    }
    const QByteArray before = Working(w.f);
    w.prompter.ExpectOpen(text::kWaveFilter,
                          file.isEmpty() ? std::nullopt : std::optional(w.Path(file)));
    if (!message.isEmpty()) {
        w.prompter.ExpectMessage(message);
    }

    {
        const HangGuard guard(10); // a pipe is refused, never waited on
        w.f.Controls().OpenWave->click();
    }

    VERIFY_SAME(Working(w.f), before);
    QVERIFY(!w.f.Document().SoundLoaded() && !w.f.Document().Modified());
    QCOMPARE(w.f.Log().Lines(), log);
    QCOMPARE(TitleText(w.f), QString(text::kTitle));
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

// ---- Build and save
// ----------------------------------------------------------------------------------

void TestImageCommands::buildWritesTheWholeImage() {
    ImageWindow w;
    const QByteArray sound = SoundBytes(40000);
    w.Import(w.Write("engine.wav", sound));
    FillTracks(w.f, kValidTracks);
    // An odd position and the failure colour are set so that the build must put both back.
    w.f.Controls().ProgressBar1->setValue(1234);
    w.f.Progress().SetColour(ProgressColour::Failure);
    const QString path = w.Path("engine.bin");

    w.Build(path);

    const QByteArray want = ExpectedImage(sound);
    // Memory and file are compared separately with the same expectation, so an image that is right
    // in one but not in the other fails.
    VERIFY_SAME(Working(w.f), want);
    VERIFY_SAME(FileBytes(path), want);
    // The summary comes first and the saved line after it; the import's own lines are gone by
    // then.
    QCOMPARE(w.f.Log().Lines(), SummaryLines(w.f) << SavedLine(path));
    QCOMPARE(TitleText(w.f), TitleFor(path));
    QVERIFY(!w.f.Document().Modified());
    QVERIFY(w.f.Document().ImageReady());
    QVERIFY(w.f.Document().SoundLoaded() && !w.f.Document().ImageLoaded());
    QCOMPARE(w.f.Controls().ProgressBar1->value(), 0);
    QCOMPARE(w.f.Progress().Colour(), looks::kRest);

    // The first checksum already covered the signature, so a second build stores the same one.
    const QString again = w.Path("again.bin");
    w.Build(again);
    VERIFY_SAME(FileBytes(again), want);
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestImageCommands::buildStopsBeforeWriting_data() {
    QTest::addColumn<bool>("import");
    QTest::addColumn<bool>("fill");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("focus");
    // Valid tracks without a sound: the build asks for a sound, and as no field is at fault the
    // focus must stay put. Focus 0 means that in each row.
    QTest::newRow("no sound") << false << true << 0 << "" << text::kOpenSoundFirst << "" << 0;
    // Empty text cannot be converted, so this is an error box and not one of the build's messages,
    // and the focus does not move.
    QTest::newRow("empty fields after an import") << true << false << 0 << ""
                                                  << "" << ConversionBox("") << 0;
    // The stop is at 18 s, so a gun track that begins at 17.9 s comes too early, and the focus
    // goes to the field to correct.
    QTest::newRow("gun track before the stop")
        << true << true << 19 << "17.9" << Q(text::kGunBeginning) << "" << 19;
    QTest::newRow("cranking filter too short")
        << true << true << 24 << "0.005" << Q(text::kCrankingShort) << "" << 24;
}

void TestImageCommands::buildStopsBeforeWriting() {
    QFETCH(bool, import);
    QFETCH(bool, fill);
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QString, error);
    QFETCH(int, focus);
    ImageWindow w;
    QVERIFY(w.active);
    if (import) {
        w.Import(w.Write("engine.wav", SoundBytes(30000)));
    }
    if (fill) {
        FillTracks(w.f, kValidTracks);
    }
    if (field != 0) {
        SetField(w.f, field, text);
    }
    // Edit5 is the target of no row, so both a jump to the faulty field and the lack of one can be
    // seen.
    w.f.Controls().Edit(5)->setFocus();
    const QByteArray before = Working(w.f);
    const QString title = TitleText(w.f);
    if (!message.isEmpty()) {
        w.prompter.ExpectMessage(message);
    }
    if (!error.isEmpty()) {
        w.prompter.ExpectError(error);
    }

    w.f.Controls().BuildFile->click();

    // The checks have to finish before any encoding starts, or a refused build would leave a
    // half-changed image in memory.
    VERIFY_SAME(Working(w.f), before);
    QCOMPARE(w.Files(), import ? QStringList{"engine.wav"} : QStringList{});
    QVERIFY(w.f.Document().Modified());
    QVERIFY(!w.f.Document().ImageReady());
    QCOMPARE(w.f.Log().Lines(), SummaryLines(w.f)); // refreshed first, then nothing more
    QCOMPARE(TitleText(w.f), title);
    QCOMPARE(QApplication::focusWidget(),
             static_cast<QWidget*>(w.f.Controls().Edit(focus == 0 ? 5 : focus)));
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestImageCommands::buildWithTestsOffWrapsValues() {
    ImageWindow w;
    // With the tests on, these values would bring warning boxes; none is queued, so neither the
    // fields nor the build may show one.
    w.f.Controls().CheckBox1->setChecked(false);
    w.Import(w.Write("engine.wav", SoundBytes(1000)));
    FillTracks(w.f, kValidTracks);
    SetField(w.f, 1, "-1");
    SetField(w.f, 21, "1100");
    SetField(w.f, 22, "70");
    SetField(w.f, 23, "-0.3");
    const QString path = w.Path("odd.bin");

    w.Build(path);

    const QByteArray image = Working(w.f);
    // Entry 1, for -1 s: 128 - 15,625 = -15,497, which wraps in 24 bits to 0xFFC377.
    QCOMPARE(image.mid(3, 3), QByteArray::fromHex("FFC377"));
    // Entry 21 at 3 * 21 = 63, for 1100 s: 17,187,500 + 128 = 17,187,628, less 2^24 leaves
    // 410,412, which is 0x06432C.
    QCOMPARE(image.mid(63, 3), QByteArray::fromHex("06432C"));
    // 70 s is 70,000 ms, less 65,536 leaves 4,464 or 0x1170. For -300 ms the high byte is -300 /
    // 256 cut toward zero, -1 or 0xFF, and the low byte 0xD4, so the pair is not the two's
    // complement 0xFED4. The third value is the start text's 19 ms.
    QCOMPARE(image.mid(static_cast<qsizetype>(kParameterOffset), 6),
             QByteArray::fromHex("1170FFD40013"));
    VERIFY_SAME(FileBytes(path), image);
    QVERIFY(!w.f.Document().Modified() && w.f.Document().ImageReady());
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestImageCommands::buildWithSaveCancelled_data() {
    QTest::addColumn<bool>("ready");
    QTest::newRow("no image ready before") << false;
    QTest::newRow("an image ready before") << true;
}

void TestImageCommands::buildWithSaveCancelled() {
    QFETCH(bool, ready);
    ImageWindow w;
    const QByteArray sound = SoundBytes(25000);
    const QString wave = w.Write("engine.wav", sound);
    w.Import(wave);
    FillTracks(w.f, kValidTracks);
    // The flag is forced to both states because a cancelled save must leave it as it was, neither
    // raise nor lower it.
    DocumentTestAccess::SetImageReady(w.f.Document(), ready);

    w.Build(std::nullopt);

    VERIFY_SAME(Working(w.f), ExpectedImage(sound)); // built in memory all the same
    QCOMPARE(w.f.Document().ImageReady(), ready);
    // Nothing reached the disk, so the document stays modified and closing the window still asks
    // to save.
    QVERIFY(w.f.Document().Modified());
    QCOMPARE(w.Files(), QStringList{"engine.wav"});
    QCOMPARE(w.f.Log().Lines(), SummaryLines(w.f));
    QCOMPARE(TitleText(w.f), TitleFor(wave));
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestImageCommands::saveCannotOpenAsksRetry_data() {
    QTest::addColumn<bool>("retry");
    QTest::newRow("Retry shows the dialog again") << true;
    QTest::newRow("Cancel gives up") << false;
}

void TestImageCommands::saveCannotOpenAsksRetry() {
    QFETCH(bool, retry);
    ImageWindow w;
    const QByteArray sound = SoundBytes(25000);
    w.Import(w.Write("engine.wav", sound));
    FillTracks(w.f, kValidTracks);
    const QString good = w.Path("engine.bin");
    // The folder "missing" does not exist, so the file cannot be opened for writing. The command
    // must not create the folder either.
    w.prompter.ExpectSave(text::kSaveBinFilter, w.Path("missing/engine.bin"));
    w.prompter.ExpectQuestion(text::kCannotWrite, retry ? Answer::Retry : Answer::Cancel);
    // After Retry the save dialog comes a second time and needs an answer of its own; Cancel must
    // end without one.
    if (retry) {
        w.prompter.ExpectSave(text::kSaveBinFilter, good);
    }

    w.f.Controls().BuildFile->click();

    QCOMPARE(w.Files(),
             retry ? QStringList({"engine.bin", "engine.wav"}) : QStringList{"engine.wav"});
    QVERIFY(!QFileInfo::exists(w.Path("missing")));
    if (retry) {
        VERIFY_SAME(FileBytes(good), ExpectedImage(sound));
        QCOMPARE(w.f.Log().Lines().last(), SavedLine(good));
    } else {
        QCOMPARE(w.f.Log().Lines(), SummaryLines(w.f));
    }
    // A successful second try must leave the same flags as a save that worked at once; giving up
    // leaves the document modified and not ready.
    QCOMPARE(w.f.Document().Modified(), !retry);
    QCOMPARE(w.f.Document().ImageReady(), retry);
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestImageCommands::failedWriteKeepsTheOldFile() {
    ImageWindow w;
    const QString wave = w.Write("engine.wav", SoundBytes(25000));
    w.Import(wave);
    FillTracks(w.f, kValidTracks);
    // 3,000 bytes fit under the 4,096-byte limit set below, while the new 1,048,576-byte image
    // does not, so the write breaks off partway.
    const QByteArray old = SoundBytes(3000);
    const QString path = w.Write("old.bin", old);
    w.prompter.ExpectSave(text::kSaveBinFilter, path);
    w.prompter.ExpectMessage(text::kWriteFailed + QDir::toNativeSeparators(path));
    {
        // The limit lasts for this block, so the comparisons after it run without it.
        const FileSizeLimit limit(4096);
        // Without a working limit the save would succeed and the test would show nothing about
        // failed writes.
        QVERIFY(limit.active());
        w.f.Controls().BuildFile->click();
    }

    // The old file survives whole, so the new content must not be written over it before the
    // writing has succeeded.
    QCOMPARE(FileBytes(path), old);
    QCOMPARE(w.Files(), QStringList({"engine.wav", "old.bin"})); // no partial file left beside
    QVERIFY(w.f.Document().Modified() && !w.f.Document().ImageReady());
    QCOMPARE(w.f.Log().Lines(), SummaryLines(w.f));
    QCOMPARE(TitleText(w.f), TitleFor(wave));
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

// ---- Image open
// ----------------------------------------------------------------------------------------

void TestImageCommands::openRejects_data() {
    QTest::addColumn<int>("size");    // -1: no such file
    QTest::addColumn<int>("badByte"); // an offset given a wrong byte, or -1
    QTest::addColumn<int>("reason");  // 0: cannot open, 1: bad size, 2: not an image
    QTest::newRow("missing file") << -1 << -1 << 0;
    QTest::newRow("empty file") << 0 << -1 << 1;
    QTest::newRow("one byte short") << 1'048'575 << -1 << 1;
    // 0xFFFF8 is the zero that closes the signature, right after its eight letters at 0xFFFF0 to
    // 0xFFFF7.
    QTest::newRow("non-zero byte after the letters") << 1'048'576 << 0xFFFF8 << 2;
    QTest::newRow("first letter wrong") << 1'048'576 << 0xFFFF0 << 2;
    // Size -2 makes a named pipe instead of a file; like a missing file, it counts as one that
    // cannot be opened.
    QTest::newRow("named pipe") << -2 << -1 << 0;
}

void TestImageCommands::openRejects() {
    QFETCH(int, size);
    QFETCH(int, badByte);
    QFETCH(int, reason);
    ImageWindow w;
    // Filled fields make it visible if a refused image overwrites them, and they leave the
    // document modified, which the refusal must not undo.
    FillTracks(w.f, kValidTracks);
    QString path = w.Path("image.bin");
    if (size == -2) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    if (size >= 0) {
        // left() cuts the valid image to the row's size: 0 gives an empty file, 1,048,575 drops
        // the last byte of the checksum.
        QByteArray content = ExpectedImage(SoundBytes(9000)).left(size);
        if (badByte >= 0) {
            content[badByte] = static_cast<char>(content[badByte] + 1);
        }
        QVERIFY(WriteFile(path, content));
    }
    const QStringList fields = ShownTexts(w.f);
    const QByteArray before = Working(w.f);
    const QString name = QDir::toNativeSeparators(path);
    w.prompter.ExpectOpen(text::kOpenBinFilter, path);
    w.prompter.ExpectMessage(reason == 0   ? QString(text::kCannotOpenFile)
                             : reason == 1 ? text::kBadFlashSize + name
                                           : name + text::kNotAnImage);

    {
        const HangGuard guard(10); // a pipe is refused, never waited on
        w.f.Controls().OpenBin->click();
    }

    VERIFY_SAME(Working(w.f), before);
    QCOMPARE(ShownTexts(w.f), fields);
    QVERIFY(w.f.Document().Modified() && !w.f.Document().ImageReady() &&
            !w.f.Document().ImageLoaded());
    // The command cleared the log; a refused pipe is named there.
    QCOMPARE(w.f.Log().Lines(),
             size == -2 ? QStringList{text::kNotRegularFile + name} : QStringList{});
    // The title takes the file's name once the file could be opened, even when its size or content
    // is refused afterwards.
    QCOMPARE(TitleText(w.f), reason == 0 ? QString(text::kTitle) : TitleFor(path));
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestImageCommands::openShowsTheImage_data() {
    QTest::addColumn<int>("extra");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("exact size") << 0 << false;
    QTest::newRow("one byte more") << 1 << false;
    QTest::newRow("read-only file") << 0 << true;
}

void TestImageCommands::openShowsTheImage() {
    QFETCH(int, extra);
    QFETCH(bool, readOnly);
    ImageWindow w;
    const QByteArray image = ExpectedImage(SoundBytes(70000));
    // Bytes past the image size are allowed and ignored: the row with one more byte expects the
    // same image in memory.
    const QString path = w.Write("image.bin", image + QByteArray(extra, '\x5A'));
    QVERIFY(!path.isEmpty());
    w.f.Progress().SetColour(ProgressColour::Failure);
    bool permissionsApplied = true;
    if (readOnly) {
        QVERIFY(
            QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        // The fixture's folder gets the search bit for group and others, so that a user who does
        // not own it can still reach the file by its path.
        QVERIFY(QFile::setPermissions(w.dir.path(), QFile::permissions(w.dir.path()) |
                                                        QFile::ExeGroup | QFile::ExeOther));
        const OrdinaryUser user;
        QFile probe(path);
        // The probe asks for write access and should fail. If it succeeds, permission bits are not
        // enforced here and the row cannot prove that opening needs no write access.
        permissionsApplied = user.permissionsApply() && !probe.open(QIODevice::ReadWrite);
        w.Open(path);
    } else {
        w.Open(path);
    }
    // A warning and not a failure, since the rest of the test still holds when the bits are
    // ignored.
    if (!permissionsApplied) {
        qWarning(
            "permission bits do not apply to this user: the file was opened with them ignored");
    }

    VERIFY_SAME(Working(w.f), image);
    // The parameters come back in the fields' own style, without a leading zero: 500 ms as ".5",
    // and the stored 19 ms rounded to ".02".
    QCOMPARE(ShownTexts(w.f), QStringList(kValidTracks) << "10"
                                                        << ".5"
                                                        << ".02");
    QCOMPARE(w.f.Log().Lines(), SummaryLines(w.f));
    QVERIFY(!w.f.Document().Modified());
    QVERIFY(w.f.Document().ImageReady() && w.f.Document().ImageLoaded());
    QVERIFY(!w.f.Document().SoundLoaded());
    // Any hold put on the summary while the fields were filled must be released again, or later
    // edits would not redraw it.
    QVERIFY(w.f.Model().SummaryEnabled());
    QCOMPARE(TitleText(w.f), TitleFor(path));
    QCOMPARE(w.f.Progress().Colour(), looks::kRest);
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestImageCommands::openThenBuild_data() {
    QTest::addColumn<QByteArray>("stored"); // the Engine Stop Delay in the opened file
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("rebuilt");
    QTest::newRow("500 ms: the same bytes")
        << QByteArray::fromHex("01F4") << ".5" << QByteArray::fromHex("01F4");
    // ".13" is all the field can show of 125 ms, and 0.13 s builds as 129 ms.
    QTest::newRow("125 ms comes back as 129 ms")
        << QByteArray::fromHex("007D") << ".13" << QByteArray::fromHex("0081");
}

void TestImageCommands::openThenBuild() {
    QFETCH(QByteArray, stored);
    QFETCH(QString, shown);
    QFETCH(QByteArray, rebuilt);
    ImageWindow w;
    QByteArray image = ExpectedImage(SoundBytes(60000));
    // Each parameter takes two bytes, so + 2 is the second one, the value shown in Edit23.
    image.replace(static_cast<qsizetype>(kParameterOffset) + 2, 2, stored);
    SetChecksum(image);
    w.Open(w.Write("opened.bin", image));
    QCOMPARE(w.f.Controls().Edit(23)->text(), shown);
    const QString path = w.Path("rebuilt.bin");

    w.Build(path); // no sound imported: the opened image is enough

    // Apart from this parameter and the checksum over it, the rebuilt file must equal the opened
    // one byte for byte.
    QByteArray want = image;
    want.replace(static_cast<qsizetype>(kParameterOffset) + 2, 2, rebuilt);
    SetChecksum(want);
    VERIFY_SAME(FileBytes(path), want);
    VERIFY_SAME(Working(w.f), want);
    QVERIFY(!w.f.Document().Modified() && w.f.Document().ImageReady());
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

// Ends placed on samples off the millisecond grid: the fields show them rounded, yet with a
// parameter changed the build writes the opened image's track table byte for byte; a field
// typed anew follows its text.
void TestImageCommands::openThenBuildKeepsTrackEnds() {
    ImageWindow w;
    const QByteArray image = OffTheGrid();
    w.Open(w.Write("opened.bin", image));
    const QByteArray table = image.left(static_cast<qsizetype>(kTableAreaSize));
    // Changes a parameter and no track, so the build has a reason to write while every track end
    // is still the opened one.
    SetField(w.f, 23, ".6");

    w.Build(w.Path("rebuilt.bin"));
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
    VERIFY_SAME(FileBytes(w.Path("rebuilt.bin")).left(table.size()), table);
    // Index 1 is the second parameter, Edit23. as_const picks the const access to the bytes, as
    // the test just reads them.
    QCOMPARE(DecodeParameter(std::as_const(w.f.Document()).Bytes(), 1), .6f);

    // Track 1 typed anew, to the same millisecond: its end follows the text, the others stay.
    const QString first = w.f.Controls().Edit(1)->text();
    // The text has to differ for the field to count as typed anew, while its value stays the same:
    // "1" becomes "1.0".
    SetField(w.f, 1, first + (first.contains('.') ? "0" : ".0"));
    w.Build(w.Path("retyped.bin"));
    const QByteArray retyped = FileBytes(w.Path("retyped.bin")).left(table.size());
    // The opened entry was 0x003D8A; 1.0 s typed gives 0x003D89, the end on the millisecond grid.
    QVERIFY(retyped.mid(3, 3) != table.mid(3, 3));
    // Offset 6 is where entry 2 begins, so this covers all the ends that were not retyped.
    VERIFY_SAME(retyped.mid(6), table.mid(6));
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

// "Clear tracks" forgets the opened image's exact ends: a new sound with the same texts typed
// again builds the ends those texts give, not the samples the old image had.
void TestImageCommands::clearTracksForgetsTheOpenedTrackEnds() {
    ImageWindow w;
    const QByteArray image = OffTheGrid();
    w.Open(w.Write("opened.bin", image));
    const QStringList shown = ShownTexts(w.f).mid(0, kTrackFieldCount);
    QCOMPARE(shown, kValidTracks); // 3 samples are less than the millisecond the texts show

    w.prompter.ExpectQuestion(text::kClearQuestion, Answer::Yes);
    w.f.Controls().ClearButton->click();
    const QByteArray sound = SoundBytes(70000);
    w.Import(w.Write("engine.wav", sound));
    // The texts are the ones the opened image showed, so ends remembered by text alone would
    // wrongly come back here.
    FillTracks(w.f, shown);
    w.Build(w.Path("new.bin"));
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
    const auto table = static_cast<qsizetype>(kTableAreaSize);
    // ExpectedImage has the ends on the millisecond grid, so an end left from the opened image
    // differs in its lowest byte.
    VERIFY_SAME(FileBytes(w.Path("new.bin")).left(table), ExpectedImage(sound).left(table));
}

// ---- Closing with a modified image
// ---------------------------------------------------------------------

void TestImageCommands::closeWhenModified_data() {
    QTest::addColumn<bool>("import");
    QTest::addColumn<bool>("fill");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("saved");
    QTest::newRow("No closes without writing") << true << true << false << ""
                                               << "" << false;
    QTest::newRow("Yes builds and saves") << true << true << true << ""
                                          << "" << true;
    QTest::newRow("Yes without a sound")
        << false << true << true << text::kOpenSoundFirst << "" << false;
    // Right after an import the image is modified while the track fields are still empty.
    QTest::newRow("Yes with the fields empty")
        << true << false << true << "" << ConversionBox("") << false;
}

void TestImageCommands::closeWhenModified() {
    QFETCH(bool, import);
    QFETCH(bool, fill);
    QFETCH(bool, yes);
    QFETCH(QString, message);
    QFETCH(QString, error);
    QFETCH(bool, saved);
    ImageWindow w;
    if (import) {
        w.Import(w.Write("engine.wav", SoundBytes(20000)));
    }
    if (fill) {
        FillTracks(w.f, kValidTracks);
    }
    QVERIFY(w.f.Document().Modified());
    const QString path = w.Path("engine.bin");
    // The boxes are queued in the order the user meets them: the close question, then what stopped
    // the build or the save dialog.
    w.prompter.ExpectQuestion(text::kCloseQuestion, yes ? Answer::Yes : Answer::No);
    if (!message.isEmpty()) {
        w.prompter.ExpectMessage(message);
    }
    if (!error.isEmpty()) {
        w.prompter.ExpectError(error);
    }
    if (saved) {
        w.prompter.ExpectSave(text::kSaveBinFilter, path);
    }

    // The window closes in every row, also when Yes was answered and the build stopped with a box;
    // the changes are then not on disk.
    QVERIFY(w.f.close());

    QVERIFY(!w.f.isVisible());
    QCOMPARE(QFileInfo::exists(path), saved);
    if (saved) {
        VERIFY_SAME(FileBytes(path), Working(w.f));
    }
    // The sound file is there when the row imported one and the image when it was saved; nothing
    // else may be left in the folder.
    QCOMPARE(w.Files().size(), (import ? 1 : 0) + (saved ? 1 : 0));
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

// ---- Round trip
// ---------------------------------------------------------------------------------------

void TestImageCommands::roundTrip() {
    ImageWindow w;
    // The last end, 19.9 s, needs about 311,000 bytes at 15,625 a second, so this sound reaches
    // past it.
    w.Import(w.Write("engine.wav", SoundBytes(320000)));
    QStringList tracks;
    for (int n = 1; n <= 18; ++n) {
        // Quarter seconds need two decimals, so the fields must bring back more than whole
        // numbers.
        tracks << QString::number(n) + ".25";
    }
    tracks << "18.75"
           << "19.3"
           << "19.9";
    FillTracks(w.f, tracks);
    SetField(w.f, 22, "2.75");
    SetField(w.f, 23, "1.2");
    SetField(w.f, 24, "0.07");
    const QString path = w.Path("engine.bin");
    w.Build(path);
    const QByteArray saved = FileBytes(path);
    VERIFY_SAME(saved, Working(w.f));

    w.prompter.ExpectQuestion(text::kClearQuestion, Answer::Yes);
    w.f.Controls().ClearButton->click();
    QVERIFY(w.f.Controls().Edit(1)->text().isEmpty());
    // Another seed than the constructor's: after the open, each byte in memory must have come from
    // the file and not from the earlier build.
    Scribble(w.f, 0x5C);
    w.Open(path);

    VERIFY_SAME(Working(w.f), saved);
    // All texts return as typed but the last, which was entered as "0.07" and is shown without its
    // leading zero.
    QCOMPARE(ShownTexts(w.f), QStringList(tracks) << "2.75"
                                                  << "1.2"
                                                  << ".07");
    // An opened image counts as loaded and ready but not as an imported sound, even though a sound
    // was imported earlier in the same window.
    QVERIFY(!w.f.Document().Modified() && w.f.Document().ImageReady() &&
            w.f.Document().ImageLoaded() && !w.f.Document().SoundLoaded());
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

QTEST_MAIN(TestImageCommands)
#include "test_image_commands.moc"
