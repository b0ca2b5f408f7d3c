// Reading and writing the program's byte files: sound files, image files (atomic saves).
#pragma once

#include "Translatable.h"

#include "AtomicSave.h"
#include "SoundImage.h"

#include <QFile>
#include <QString>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace oktu {

namespace text {
// What the window and the command-line tool say about sound and image files.
inline constexpr char kCannotOpenFile[] = QT_TRANSLATE_NOOP(
    "oktu", "The file could not be opened check if not already opened by an other program");
inline constexpr char kSoundTooLong[] =
    QT_TRANSLATE_NOOP("oktu", "ERROR : File is greater than allowed duration");
inline constexpr char kBadFlashSize[] = QT_TRANSLATE_NOOP("oktu", "ERROR : Bad flash size ! : ");
inline constexpr char kNotAnImage[] =
    QT_TRANSLATE_NOOP("oktu", " : Is corrupted or not an Orvalen file");
inline constexpr char kCannotWrite[] =
    QT_TRANSLATE_NOOP("oktu", "The file could not be writed, please check if not already opened");
inline constexpr char kWriteFailed[] = QT_TRANSLATE_NOOP(
    "oktu", "ERROR during wrinting or corrupted File                        File not saved: ");
inline constexpr char kSavedPrefix[] = QT_TRANSLATE_NOOP("oktu", "File : ");
inline constexpr char kSavedSuffix[] = QT_TRANSLATE_NOOP("oktu", " is built and saved");
// Why an input was refused before it was opened; the path follows.
inline constexpr char kNotRegularFile[] =
    QT_TRANSLATE_NOOP("oktu", "Not a regular file (a folder, a device or a pipe): ");
} // namespace text

// Why a file that could not be opened was refused without trying, for the status log or
// standard error: kNotRegularFile and the path when it exists and is no regular file; empty
// otherwise (a missing file, a refused permission: the system's own refusal).
std::string InputRefusal(const QString& path);

// The first bytes of a file, at most maxBytes; nullopt when it cannot be opened for reading or
// is not a regular file (a link to one counts). A read that ends early gives the bytes read so
// far.
std::optional<std::vector<std::uint8_t>> ReadFileStart(const QString& path, std::size_t maxBytes);

// Opens path for reading when it is a regular file (a link to one counts), without ever waiting:
// a named pipe, a device or a folder is refused, and the file is checked once opened, so it
// cannot be swapped for one of them in between. False otherwise; file is then not open.
bool OpenRegularFile(QFile& file, const QString& path);

enum class LoadStatus { Accepted, CannotOpen, TooShort, BadSignature, ReadFailed };

// Opens an image file for reading only and checks its size and signature before anything is
// read into target: target changes only when the file is accepted (or, rarely, when the
// system fails in the middle of the read: ReadFailed, and target is no longer a whole image).
LoadStatus LoadImageFile(const QString& path, Image target);

// What the user is told when an image file is refused (empty for Accepted); name is the file
// name as shown.
std::string LoadRefusal(LoadStatus status, const std::string& name);

// Whether SaveImageFile could write path now: its folder exists and takes a new file, and the
// target, if it exists, is a regular file that may be replaced. Nothing is left behind.
bool CanSaveImageFile(const QString& path);

// Writes the 1,048,576 bytes atomically: the file appears whole or not at all, and an existing
// file keeps its bytes when anything fails.
SaveStatus SaveImageFile(const QString& path, ConstImage image);

} // namespace oktu
