// The demo engine sound: its track ends pass the build's checks and read back from its label
// file, its running steps rise in speed and join without a jump, most of its typed loops click
// and the seam finder smooths them all, the gun shot dies away, and its files import and split
// as the module and a set file need.
#include "DemoSound.h"
#include "LabelFile.h"
#include "LoopSeams.h"
#include "SoundImport.h"
#include "TimeText.h"
#include "TrackSettings.h"

#include <QtTest>

#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

using namespace oktu;
using namespace oktu::sound;

namespace {

const DemoSound& Demo() {
    static const DemoSound demo = MakeDemoSound();
    return demo;
}

// The period of the stretch: the first lag from minLag on at which it matches itself nearly as
// well as at its best match up to maxLag (which may be a multiple of the period).
std::size_t Period(const std::vector<std::uint8_t>& s, std::size_t from, std::size_t count,
                   std::size_t minLag, std::size_t maxLag) {
    std::vector<double> error;
    for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
        double sum = 0.0;
        for (std::size_t n = from; n < from + count; ++n) {
            sum += std::pow(static_cast<double>(s[n]) - s[n + lag], 2.0);
        }
        error.push_back(sum);
    }
    const double best = *std::min_element(error.begin(), error.end());
    std::size_t i = 0;
    while (error[i] > 2.0 * best + 1.0) {
        ++i;
    }
    while (i + 1 < error.size() && error[i + 1] < error[i]) {
        ++i;
    }
    return minLag + i;
}

double Rms(const std::vector<std::uint8_t>& s, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t n = from; n < to; ++n) {
        sum += std::pow(static_cast<double>(s[n]) - 128.0, 2.0);
    }
    return std::sqrt(sum / static_cast<double>(to - from));
}

} // namespace

class TestDemoSound : public QObject {
    Q_OBJECT

  private slots:
    void endsPassTheBuildsChecks() {
        const DemoSound& d = Demo();
        QCOMPARE(d.samples.size(), d.ends[20]);
        QVERIFY(d.samples.size() <= kMaxSoundSamples);
        const std::array<std::string, 21> texts = DemoTrackTexts(d);
        FieldTexts fields;
        for (std::size_t k = 0; k < 21; ++k) {
            fields[k] = texts[k];
            // Each text lands on its end, to the sample.
            QCOMPARE(SampleOfTime(TextToFloat(texts[k])), static_cast<std::int64_t>(d.ends[k]));
        }
        fields[21] = "10";
        fields[22] = "0.5";
        fields[23] = "0.02";
        const FieldValues v = ReadFieldValues(fields);
        const auto failure = CheckSettings(v.times, v.parameters);
        QVERIFY2(!failure, failure ? failure->message.c_str() : "");
        QCOMPARE(texts[0], std::string("1.500000"));
        QCOMPARE(texts[20], std::string("23.200000"));

        // The label file speaks the demo WAV's time base: read for that file, it gives the same
        // texts; its own times stand the WAV's lead-in later.
        const LabelImport read = ReadLabelFile(DemoLabelFile(d), kImportableWaveOffset);
        QVERIFY(!read.refusal);
        for (std::size_t k = 0; k < 21; ++k) {
            QCOMPARE(read.tracks[k], texts[k]);
        }
        const LabelImport asWritten = ReadLabelFile(DemoLabelFile(d));
        QVERIFY(!asWritten.refusal);
        QCOMPARE(SampleOfTime(TextToFloat(asWritten.tracks[0])),
                 static_cast<std::int64_t>(d.ends[0] + kWaveLeadIn));
    }

    // Each running step holds its own period, shorter than the one before, and joins the next
    // without a jump larger than the sound makes by itself near there.
    void runningStepsRiseAndJoin() {
        const DemoSound& d = Demo();
        std::size_t previous = 10000;
        for (std::size_t k = 1; k <= 16; ++k) {
            const std::size_t middle = (d.ends[k - 1] + d.ends[k]) / 2;
            const std::size_t period = Period(d.samples, middle, 2000, 100, 700);
            QVERIFY2(period < previous, qPrintable(QStringLiteral("step %1: period %2 after %3")
                                                       .arg(k + 1)
                                                       .arg(period)
                                                       .arg(previous)));
            previous = period;
            // The firing frequency rises from 27 Hz by 5.3 Hz a step.
            const double expected = 15625.0 / (27.0 + 5.3 * static_cast<double>(k - 1));
            QVERIFY(std::fabs(static_cast<double>(period) - expected) <= 3.0);
            if (k < 16) {
                const std::size_t b = d.ends[k];
                int largest = 0;
                for (std::size_t n = b - 200; n < b + 200; ++n) {
                    if (n != b) {
                        largest = std::max(largest, std::abs(int(d.samples[n]) - d.samples[n - 1]));
                    }
                }
                QVERIFY(std::abs(int(d.samples[b]) - d.samples[b - 1]) <= largest);
            }
        }
    }

    // Typed at round times most running tracks click; the seam finder makes every one good.
    void loopsClickUntilSmoothed() {
        const DemoSound& d = Demo();
        TrackEnds ends{};
        for (std::size_t k = 0; k < 18; ++k) {
            ends[k] = static_cast<std::int64_t>(d.ends[k]);
        }
        const SeamProposal p = ProposeLoopEnds(d.samples, ends);
        int clicks = 0;
        for (const SeamResult& r : p.tracks) {
            clicks += GradeSeam(*r.measure) != SeamGrade::Good;
            QCOMPARE(GradeSeam(*r.proposedMeasure), SeamGrade::Good);
        }
        QVERIFY(clicks >= 10);
    }

    // The cranking, the running steps and the shoot are loud; the stop and the shoot die away.
    void shapes() {
        const DemoSound& d = Demo();
        QVERIFY(Rms(d.samples, 0, d.ends[0]) > 10.0);
        QVERIFY(Rms(d.samples, d.ends[1], d.ends[16]) > 25.0);
        QVERIFY(Rms(d.samples, d.ends[17] - 1500, d.ends[17]) < 2.0);
        const std::size_t shoot = d.ends[18];
        QVERIFY(Rms(d.samples, shoot, shoot + 800) >
                10.0 * Rms(d.samples, d.ends[19] - 1500, d.ends[19]));
        const std::size_t breech = d.ends[19];
        QVERIFY(Rms(d.samples, breech + 780, breech + 1400) >
                5.0 * Rms(d.samples, breech, breech + 700));
    }

    // The importable file puts the first sample where a track time of 0 points; the module WAV
    // of a piece holds exactly its samples.
    void filesImportAndSplit() {
        const DemoSound& d = Demo();
        const std::vector<std::uint8_t> wave = ImportableWave(d.samples);
        std::vector<std::uint8_t> image(kImageSize, 0);
        QCOMPARE(ImportSound(Image(image.data(), kImageSize), wave), ImportResult::Imported);
        QVERIFY(std::equal(d.samples.begin(), d.samples.end(), image.begin() + kSoundOffset));
        QCOMPARE(std::string(wave.begin(), wave.begin() + 4), std::string("RIFF"));

        const std::array<DemoPiece, 20> pieces = DemoPieces(d);
        std::size_t joined = 0;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            QCOMPARE(pieces[i].begin, i == 18 ? d.ends[17] : joined);
            joined = pieces[i].end;
            const std::vector<std::uint8_t> file = ModuleWave(
                std::span(d.samples).subspan(pieces[i].begin, pieces[i].end - pieces[i].begin));
            QCOMPARE(file.size(), 44 + (pieces[i].end - pieces[i].begin + 1) / 2 * 2);
        }
        QCOMPARE(joined, d.samples.size());
        const std::string set = DemoSetFile(pieces);
        QVERIFY(set.find("\n1 track01.wav\n") != std::string::npos);
        QVERIFY(set.find("\n18 track18.wav\nshoot shoot.wav\nbreech breech.wav\n") !=
                std::string::npos);
    }
};

QTEST_GUILESS_MAIN(TestDemoSound)
#include "test_demo_sound.moc"
