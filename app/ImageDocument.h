// The working image: its 1 MiB of bytes, where it stands (sound or image loaded, changed since
// its last build, ready to program), the file it came from, and the file commands that fill
// it and save it. It owns no control: what it shows goes through a DocumentView. Its flags change
// only through its commands; one notice tells of every change.
#pragma once

#include "Translatable.h"

#include "ImageFiles.h"
#include "SoundImage.h"
#include "TrackSettings.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace oktu {

class Prompter;

namespace text {
// The WAV filter first, as it always was; then every other sound form the import decodes.
inline constexpr char kWaveFilter[] =
    "Fichier wav|*.wav|FLAC|*.flac|Ogg Vorbis|*.ogg;*.oga|Opus|*.opus|MP3|*.mp3|"
    "AIFF|*.aif;*.aiff;*.aifc|All files|*";
inline constexpr char kOpenBinFilter[] = "Fichier bin|*.*bin";
inline constexpr char kSaveBinFilter[] = "Fichier bin|*.bin";
inline constexpr char kBinExtension[] = "bin";
inline constexpr char kWaveFileOpened[] = QT_TRANSLATE_NOOP("oktu", " Wave File Opened :");
inline constexpr char kFillAllFields[] =
    QT_TRANSLATE_NOOP("oktu", "Now FILL ALL FIELDS with APPROPRIATE values");
inline constexpr char kPressBuild[] =
    QT_TRANSLATE_NOOP("oktu", "When done Press  'Build and Save File'  button");
inline constexpr char kOpenSoundFirst[] =
    QT_TRANSLATE_NOOP("oktu", "Before Saving Please Open an Original Sound");
} // namespace text

// What the document shows and reads of the window.
class DocumentView {
  public:
    virtual ~DocumentView() = default;
    virtual void ClearLog() = 0;
    virtual void AddLogLine(const QString& line) = 0;
    // The file the window now stands for (its title).
    virtual void ShowFile(const QString& path) = 0;
    // The image's sound; it stays in place until the next call.
    virtual void ShowSound(std::span<const std::uint8_t> samples) = 0;
    // After a save: the progress bar back at its start.
    virtual void ResetProgress() = 0;
    // The fields.
    virtual FieldTexts Fields() const = 0;
    virtual void ShowFields(const FieldTexts& texts) = 0;
    virtual void ShowDurations() = 0;
    virtual bool TestsOn() const = 0;
    virtual void FocusField(int edit) = 0;
    // The fields now show what the image saved or opened holds; whether they still do (an undo
    // may bring them back there).
    virtual void MarkFieldsSaved() = 0;
    virtual bool FieldsAsSaved() const = 0;
};

class ImageDocument : public QObject {
    Q_OBJECT
  public:
    ImageDocument(Prompter& boxes, DocumentView& view);

    // Zero-filled at first, so that images built from the same inputs are the same bytes.
    Image Bytes() { return Image(bytes_.data(), kImageSize); }
    ConstImage Bytes() const { return ConstImage(bytes_.data(), kImageSize); }

    bool SoundLoaded() const { return soundLoaded_; }
    bool ImageLoaded() const { return imageLoaded_; }
    // Changed since it was last built, saved or opened: a field's reaction or an import marked
    // it, and the sound or the fields are not what was saved (an undo back to the saved texts
    // is no change).
    bool Modified() const { return marked_ && (soundChanged_ || !view_.FieldsAsSaved()); }
    // Built and saved, or opened: ready to program or compare.
    bool ImageReady() const { return imageReady_; }
    // The last file read or written; empty before the first.
    const QString& Path() const { return path_; }
    // Where the sound is joined from pieces, as sound samples (each piece's first sample but the
    // first piece's), when an assembly made it; empty for any other sound. They belong to the
    // sound: kept through edits of the fields, builds and saves, forgotten when another sound is
    // imported, an image is opened or "Clear tracks" clears the window.
    const std::vector<std::int64_t>& Joins() const { return joins_; }
    // The track texts and exact addresses of the image opened last, which a build keeps where
    // the fields still show them; null before an image is opened.
    const OpenedTracks* OpenedTable() const { return openedTable_ ? &*openedTable_ : nullptr; }
    // The time base of the imported sound file's labels: where its samples stand in the image
    // (0 for a converted or assembled sound, and for an opened image).
    std::int64_t LabelOffset() const { return labelOffset_; }

    // A field's reaction: the image no longer matches the fields.
    void FieldsEdited();

    // A start or "Clear tracks": nothing loaded, nothing changed, no file, no sound shown. The
    // bytes stay.
    void Reset();

    // "Open Original Sound File": the user's sound into the image.
    void ImportSound();
    // A sound made elsewhere (an assembled set) into the image, as a converted import: the log
    // names path and gives lines, the title names path; joins are where its pieces meet. False,
    // with the message box, when the sound is longer than the image holds; the image is then
    // unchanged.
    bool ImportSamples(const QString& path, std::span<const std::uint8_t> samples,
                       const std::vector<QString>& lines, std::vector<std::int64_t> joins = {});
    enum class BuildResult { NotBuilt, BuiltNotSaved, Saved };
    // "Build and Save File": the fields into the image, then the image into a file.
    BuildResult BuildAndSave();
    // Asks for a file and writes image (the working one, or one read from the module) there;
    // the dialog offers name when one is given.
    bool SaveImage(ConstImage image, const QString& name = {});
    // The name a save of the working image offers: the sound's or image's own, as a .bin file.
    QString ImageName() const;
    // "Open File": an image file into the image and the fields.
    bool OpenImage();

  signals:
    // A flag or the file changed.
    void changed();
    // A sound was imported, an image opened or saved, or an assembled set's sound taken, from
    // this file.
    void fileTaken(const QString& path);

  private:
    // Tests put a document into the state they start from.
    friend class DocumentTestAccess;
    void SetSoundLoaded(bool loaded) { SetFlag(soundLoaded_, loaded); }
    void SetImageLoaded(bool loaded) { SetFlag(imageLoaded_, loaded); }
    void SetImageReady(bool ready) { SetFlag(imageReady_, ready); }
    void SetFlag(bool& flag, bool value);
    // Changed: as by an import. Not changed: as by a save, the fields' texts as saved.
    void SetModified(bool modified);
    // Built and saved, or opened: nothing changed since, the fields' texts as saved.
    void Saved();
    void ShowSound(std::size_t samples);
    void ShowFile(const QString& path);
    void ShowSoundFile(const QString& path, const std::vector<std::string>& lines);
    void SoundImported(std::size_t samples);
    // A sound or image file that could not be opened: why, when known, then the message box.
    void RefuseInput(const QString& path);

    Prompter& boxes_;
    DocumentView& view_;
    std::vector<std::uint8_t> bytes_;
    QString path_;
    bool soundLoaded_ = false;
    bool imageLoaded_ = false;
    bool marked_ = false;       // `Modified` as the fields' reactions and the imports set it
    bool soundChanged_ = false; // the sound changed since the last save or open
    bool imageReady_ = false;
    // The track texts and exact addresses of the image opened last: a field still showing its
    // text keeps its address at the next build. None before an image is opened.
    std::optional<OpenedTracks> openedTable_;
    std::vector<std::int64_t> joins_; // of the assembled sound in the image; empty for others
    std::int64_t labelOffset_ = 0;
};

} // namespace oktu
