// The strip tests' sound: a square wave whose zero crossings are known, and track ends on it.
#pragma once

#include "SoundImage.h"
#include "TrackSettings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdint>

namespace oktu::test {

inline constexpr int kStripSamples = 20 * kModuleRate; // 20 s
// 21 track ends that pass the checks; field k ends at k seconds up to the stop.
inline const QStringList kStripEnds = {"1",  "2",  "3",  "4",  "5",    "6",  "7",
                                       "8",  "9",  "10", "11", "12",   "13", "14",
                                       "15", "16", "17", "18", "18.5", "19", "19.5"};

// A square wave of 100 samples: rising zero crossings exactly at the multiples of 100.
inline QByteArray StripSamples() {
    QByteArray s(kStripSamples, '\0');
    for (int i = 0; i < kStripSamples; ++i) {
        s[i] = static_cast<char>(i % 100 < 50 ? 200 : 60);
    }
    return s;
}

// The sample a field text addresses: 128 + t * 15,625 truncated, less the 128 of the table.
inline std::int64_t SampleOf(const QString& text) {
    const double t = TextToFloat(text.toStdString());
    return static_cast<std::int64_t>(std::trunc(t * kModuleRate + 128.0)) - 128;
}

} // namespace oktu::test
