// The track ends as a label file: read into the fields as one change, written from them.
#pragma once

#include "Translatable.h"

#include <cstdint>

class QString;

namespace oktu {

class Prompter;
class StatusLog;
class TrackFields;

namespace text {
inline constexpr char kLabelFilter[] = "Label files|*.txt";
inline constexpr char kLabelExtension[] = "txt";
inline constexpr char kLabelsRead[] =
    QT_TRANSLATE_NOOP("oktu", "Track ends read from the label file ");
inline constexpr char kLabelsWritten[] = QT_TRANSLATE_NOOP("oktu", "Label file written: ");
inline constexpr char kLabelsNotWritten[] =
    QT_TRANSLATE_NOOP("oktu", "The label file could not be written: ");
} // namespace text

class LabelFiles {
  public:
    LabelFiles(TrackFields& fields, Prompter& boxes, StatusLog& log)
        : fields_(fields), boxes_(boxes), log_(log) {}

    // A label file speaks its sound file's time base: offset is where that file's samples stand
    // in the image (ImageDocument::LabelOffset).
    // "Import labels…": a label file chosen, its ends into the track fields as one undo step
    // and one summary.
    void Import(std::int64_t offset);
    // "Export labels…": the track fields' times as a label file.
    void Export(std::int64_t offset);

  private:
    TrackFields& fields_;
    Prompter& boxes_;
    StatusLog& log_;
};

} // namespace oktu
