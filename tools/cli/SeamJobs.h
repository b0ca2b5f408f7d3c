// The loop seams of oktu-cli: the seams command, and the smoothing of build --smooth-loops.
#pragma once

#include "Arguments.h"
#include "SoundImage.h"

#include <QStringList>

#include <cstddef>

namespace oktu::cli {

// seams (--sound FILE [--raw] | --image FILE) (--tracks ... | --labels FILE) [--loop-range MS]
// [--json]
int RunSeams(const Options& options);

// Replaces the texts of the ends of tracks 1 to 17 among the 21 `tracks` by the ends the seam
// finder proposes on the image's sound (its first soundLength samples), and prints a line for
// every track it moved. False, with the reasons on stderr, when not one seam could be measured.
bool SmoothLoops(ConstImage image, std::size_t soundLength, QStringList& tracks, double rangeMs);

} // namespace oktu::cli
