// Tests of Ogg streams judged by their own length: real files no one here made, streams whose
// last page lacks the end-of-stream flag, and streams cut inside a page or between two.
#include "OggPages.h"
#include "SoundConvert.h"
#include "SoundFixtures.h"
#include "SoundSource.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <array>
#include <cmath>

using namespace oktu::sound;
using namespace oktu::test;

Q_DECLARE_METATYPE(std::vector<std::uint8_t>)
Q_DECLARE_METATYPE(oktu::sound::ConvertStatus)

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr char kFreedesktopSounds[] = "/usr/share/sounds/freedesktop/stereo";
constexpr std::uint8_t kEndOfStream = 0x04;
constexpr std::size_t kPageHeader = 27;
constexpr int kSeconds = 8; // long enough for a stream of several pages

struct Page {
    std::size_t at = 0;
    std::size_t size = 0;
};

// Every page of an Ogg file, as its headers chain them.
std::vector<Page> Pages(const Bytes& ogg) {
    std::vector<Page> pages;
    std::size_t at = 0;
    while (at + kPageHeader <= ogg.size() && std::memcmp(&ogg[at], "OggS", 4) == 0) {
        const std::size_t segments = ogg[at + 26];
        std::size_t size = kPageHeader + segments;
        for (std::size_t i = 0; i < segments && at + kPageHeader + i < ogg.size(); ++i) {
            size += ogg[at + kPageHeader + i];
        }
        pages.push_back({at, size});
        at += size;
    }
    return pages;
}

// The page checksum: CRC-32 of polynomial 0x04C11DB7, no reflection, over the page with its
// checksum field zero.
std::uint32_t PageCrc(const Bytes& ogg, const Page& page) {
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < page.size; ++i) {
        const std::uint8_t byte = (i >= 22 && i < 26) ? 0 : ogg[page.at + i];
        crc ^= static_cast<std::uint32_t>(byte) << 24;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
        }
    }
    return crc;
}

// The stream as an encoder that never sets the flag writes it: the last page without it, its
// checksum made again so that the decoder takes the page.
Bytes WithoutEndFlag(Bytes ogg) {
    const std::vector<Page> pages = Pages(ogg);
    if (pages.empty()) {
        return {};
    }
    const Page& last = pages.back();
    ogg[last.at + 5] &= static_cast<std::uint8_t>(~kEndOfStream);
    const std::uint32_t crc = PageCrc(ogg, last);
    for (int i = 0; i < 4; ++i) {
        ogg[last.at + 22 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
    }
    return ogg;
}

// Whether libsndfile, having read the whole file, logs that its stream ended without the flag.
bool DecoderSaysEndedUnexpectedly(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        return false;
    }
    std::vector<float> block(4096 * static_cast<std::size_t>(std::max(info.channels, 1)));
    while (sf_readf_float(file, block.data(), 4096) > 0) {
    }
    std::string log(16 * 1024, '\0');
    sf_command(file, SFC_GET_LOG_INFO, log.data(), static_cast<int>(log.size()));
    sf_close(file);
    return log.find("ended unexpectedly") != std::string::npos;
}

Bytes Cut(const Bytes& b, std::size_t size) {
    return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(std::min(size, b.size())));
}

struct Decoded {
    bool opened = false;
    ConvertStatus status = ConvertStatus::Failed;
    std::string reason;
    std::int64_t frames = 0; // as the header announces them
    int rate = 0;
    std::size_t samples = 0;
};

Decoded Decode(Opened opened) {
    Decoded d;
    d.opened = opened.status == OpenStatus::Opened;
    d.reason = opened.reason;
    if (d.opened) {
        d.frames = opened.source->Format().frames;
        d.rate = opened.source->Format().rate;
        std::vector<std::uint8_t> samples;
        const ConvertResult result = ConvertSound(*opened.source, std::size_t{1} << 40, samples);
        d.status = result.status;
        d.reason = result.reason;
        d.samples = samples.size();
    }
    return d;
}

// The module samples a sound of `frames` at `rate` converts to, give or take the resampler's edge.
bool LengthMatches(std::size_t samples, std::int64_t frames, int rate) {
    const double expected = static_cast<double>(frames) * 15625.0 / rate;
    return std::fabs(static_cast<double>(samples) - expected) <= 2.0;
}

} // namespace

class TestOgg : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void realFilesConvertWhole();
    void pagesJudgeTheLength_data();
    void pagesJudgeTheLength();
    void lastGranuleOfThePages();

  private:
    Bytes Written(const char* name, int codec, int rate, int seconds);
    QTemporaryDir dir_;
};

void TestOgg::initTestCase() {
    QVERIFY(dir_.isValid());
}

Bytes TestOgg::Written(const char* name, int codec, int rate, int seconds) {
    const std::string path = dir_.filePath(name).toStdString();
    return WriteSound(path, SF_FORMAT_OGG | codec, rate, 1, std::int64_t{rate} * seconds,
                      Sine(440, 0.5, rate))
               ? FileBytes(path)
               : Bytes();
}

// The sounds of the desktop's sound theme are whole, yet for several the decoder logs that their
// stream ended without its end-of-stream flag: each converts with its whole length.
void TestOgg::realFilesConvertWhole() {
    const QStringList files =
        QDir(kFreedesktopSounds).entryList({"*.oga"}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        QSKIP("no sound files of the package sound-theme-freedesktop (scripts/install-deps.sh)");
    }
    int saidCut = 0;
    for (const QString& name : files) {
        const std::string path = QDir(kFreedesktopSounds).filePath(name).toStdString();
        saidCut += DecoderSaysEndedUnexpectedly(path) ? 1 : 0;

        const Decoded d = Decode(SoundSource::OpenFile(path));
        QVERIFY2(d.opened, qPrintable(name + ": " + QString::fromStdString(d.reason)));
        QVERIFY2(d.status == ConvertStatus::Converted,
                 qPrintable(name + ": " + QString::fromStdString(d.reason)));
        QVERIFY2(d.frames > 0 && LengthMatches(d.samples, d.frames, d.rate),
                 qPrintable(name + ": " + QString::number(d.samples) + " samples of " +
                            QString::number(d.frames) + " frames"));
    }
    // The case this is about is among them: the decoder's log says the stream ended without its
    // end-of-stream flag, though the sound is whole.
    QVERIFY(saidCut > 0);
}

void TestOgg::pagesJudgeTheLength_data() {
    QTest::addColumn<Bytes>("bytes");
    QTest::addColumn<ConvertStatus>("status");
    QTest::addColumn<QString>("reason"); // a part of it, for a refusal

    const Bytes vorbis = Written("tone.ogg", SF_FORMAT_VORBIS, 44100, kSeconds);
    const Bytes opus = Written("tone.opus", SF_FORMAT_OPUS, 48000, kSeconds);
    QVERIFY(!vorbis.empty() && !opus.empty());
    for (const auto& [codec, whole] : {std::pair{"Vorbis", vorbis}, std::pair{"Opus", opus}}) {
        const std::vector<Page> pages = Pages(whole);
        QVERIFY(pages.size() >= 4);
        const Page& last = pages.back();
        const Page& middle = pages[pages.size() / 2];
        const auto row = [codec](const char* what) -> QTestData& {
            return QTest::newRow(qPrintable(QString(codec) + ": " + what));
        };
        row("whole, with the flag") << whole << ConvertStatus::Converted << "";
        // libsndfile's Opus decoder itself stops short of a stream without the flag (by its
        // pre-skip), which is then judged cut: only Vorbis is tried whole without it.
        if (std::string_view(codec) == "Vorbis") {
            row("whole, without the flag")
                << WithoutEndFlag(whole) << ConvertStatus::Converted << "";
        }
        row("cut in its last page")
            << Cut(WithoutEndFlag(whole), last.at + last.size / 2) << ConvertStatus::Failed
            << "frames could be decoded: it is cut or corrupt";
        row("cut in a page in the middle")
            << Cut(whole, middle.at + middle.size / 2) << ConvertStatus::Failed
            << "frames could be decoded: it is cut or corrupt";
        row("cut in the header of its last page")
            << Cut(whole, last.at + 10) << ConvertStatus::Failed
            << "the file ends inside an Ogg page";
        row("cut after the capture pattern of its last page")
            << Cut(whole, last.at + 3) << ConvertStatus::Failed
            << "the file ends inside an Ogg page";
    }
}

// Complete when the decoded frames reach the stream's own last granule position; a stream cut
// between two pages says nothing of what followed and is taken as it ends.
void TestOgg::pagesJudgeTheLength() {
    QFETCH(Bytes, bytes);
    QFETCH(ConvertStatus, status);
    QFETCH(QString, reason);

    const Decoded fromBytes = Decode(SoundSource::OpenBytes(bytes));
    const std::string path = dir_.filePath("judged.ogg").toStdString();
    QVERIFY(WriteBytes(path, bytes));
    const Decoded fromFile = Decode(SoundSource::OpenFile(path));
    for (const Decoded& d : {fromBytes, fromFile}) {
        QVERIFY2(d.opened, d.reason.c_str());
        QVERIFY2(d.status == status, d.reason.c_str());
        if (status == ConvertStatus::Failed) {
            QVERIFY2(QString::fromStdString(d.reason).contains(reason), d.reason.c_str());
        } else {
            QCOMPARE(d.frames, std::int64_t{kSeconds} * d.rate); // the whole sound
            QVERIFY2(LengthMatches(d.samples, d.frames, d.rate),
                     qPrintable(QString::number(d.samples)));
        }
    }
}

// The walk over the pages' headers: the first stream's last granule position, a cut page's
// included, and Opus's pre-skip.
void TestOgg::lastGranuleOfThePages() {
    const Bytes vorbis = Written("granule.ogg", SF_FORMAT_VORBIS, 44100, 2);
    const Bytes opus = Written("granule.opus", SF_FORMAT_OPUS, 48000, 2);
    QVERIFY(!vorbis.empty() && !opus.empty());
    const auto end = [](const Bytes& b) {
        return ReadOggEnd(
            [&b](std::uint64_t offset, std::span<std::uint8_t> into) -> std::size_t {
                if (offset >= b.size()) {
                    return 0;
                }
                const std::size_t n = std::min<std::size_t>(into.size(), b.size() - offset);
                std::copy_n(b.begin() + static_cast<std::ptrdiff_t>(offset), n, into.begin());
                return n;
            },
            b.size());
    };

    const auto whole = end(vorbis);
    QVERIFY(whole);
    QCOMPARE(whole->lastGranule, std::int64_t{88200});
    QVERIFY(!whole->lastPageCut);
    QCOMPARE(whole->opusPreSkip, std::int64_t{-1});
    QCOMPARE(AnnouncedFrames(*whole, 44100), std::optional<std::int64_t>(88200));

    const Page last = Pages(vorbis).back();
    const auto cut = end(Cut(vorbis, last.at + last.size - 1));
    QVERIFY(cut);
    QCOMPARE(cut->lastGranule, std::int64_t{88200}); // the cut page's header still tells
    QVERIFY(cut->lastPageCut);

    const auto opusEnd = end(opus);
    QVERIFY(opusEnd && opusEnd->opusPreSkip > 0);
    QCOMPARE(AnnouncedFrames(*opusEnd, 48000), std::optional<std::int64_t>(96000));

    QVERIFY(!end(Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0}));
    QVERIFY(!end(Bytes()));
}

QTEST_GUILESS_MAIN(TestOgg)
#include "test_ogg.moc"
