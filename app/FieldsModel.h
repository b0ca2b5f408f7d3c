// The 24 field texts (Edit1 to Edit24) as one model without widgets: each text and who set it,
// one notice of the fields a change touched, the hold of the duration summary, and the undo
// stack whose commands change the texts and whose clean index stands for the saved image.
#pragma once

#include "Translatable.h"

#include "TrackSettings.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUndoStack>

#include <array>
#include <utility>
#include <vector>

namespace oktu {

// Who set a field's text; a notice also names the undo and the redo that put texts back.
enum class FieldOrigin {
    Start,       // the start texts of a start
    Set,         // set on the field's editor by something other than the keyboard
    Typed,       // typed by the user
    Marker,      // a marker dragged or moved by keys on the waveform
    OpenedImage, // read from an opened image
    Labels,      // read from a label file
    Assembled,   // the ends of an assembled sound
    Cleared,     // the start texts of "Clear tracks"
    Smoothed,    // moved by "Smooth loops"
    Undone,      // notices only: an undo put the texts back
    Redone,      // notices only: a redo put the texts back
};

// The changes whose boxes wait for the edit's end: those the user makes by hand, and the texts
// an undo, a redo or "Smooth loops" puts in as if typed.
bool EndsLater(FieldOrigin change);

namespace text {
inline constexpr char kUndo[] = QT_TRANSLATE_NOOP("oktu", "Undo");
inline constexpr char kRedo[] = QT_TRANSLATE_NOOP("oktu", "Redo");
inline constexpr char kUndoStep[] = QT_TRANSLATE_NOOP("oktu", "Undo %1");
inline constexpr char kRedoStep[] = QT_TRANSLATE_NOOP("oktu", "Redo %1");
// The undo steps, each with the field it touched where it is one.
inline constexpr char kTypedStep[] = QT_TRANSLATE_NOOP("oktu", "edit of %1");
inline constexpr char kMarkerStep[] = QT_TRANSLATE_NOOP("oktu", "marker move of %1");
inline constexpr char kSetStep[] = QT_TRANSLATE_NOOP("oktu", "change of %1");
inline constexpr char kLabelsStep[] = QT_TRANSLATE_NOOP("oktu", "label import");
inline constexpr char kAssembledStep[] = QT_TRANSLATE_NOOP("oktu", "assembled track ends");
inline constexpr char kClearedStep[] = QT_TRANSLATE_NOOP("oktu", "Clear tracks");
inline constexpr char kSmoothedStep[] = QT_TRANSLATE_NOOP("oktu", "Smooth loops");
// The fields as the undo steps name them: "track 5" for Edit1 to Edit18, then these.
inline constexpr char kTrackName[] = QT_TRANSLATE_NOOP("oktu", "track %1");
inline constexpr std::array<const char*, 6> kFieldNames = {
    QT_TRANSLATE_NOOP("oktu", "gun track beginning"),
    QT_TRANSLATE_NOOP("oktu", "breech back"),
    QT_TRANSLATE_NOOP("oktu", "end of shoot"),
    QT_TRANSLATE_NOOP("oktu", "Waiting for ESC Init"),
    QT_TRANSLATE_NOOP("oktu", "Engine Stop Delay"),
    QT_TRANSLATE_NOOP("oktu", "Cranking Filter")};
} // namespace text

// "track 5", "breech back", "Cranking Filter": field n as the undo steps name it.
QString FieldName(int n);

// One field's new text.
struct FieldText {
    int n;
    QString text;
};

class FieldsModel : public QObject {
    Q_OBJECT
  public:
    FieldsModel();
    ~FieldsModel() override;
    FieldsModel(const FieldsModel&) = delete;
    FieldsModel& operator=(const FieldsModel&) = delete;

    const QString& Text(int n) const { return texts_[Index(n)]; }
    FieldOrigin Origin(int n) const { return origins_[Index(n)]; }
    FieldTexts Texts() const;
    TrackTexts TrackFieldTexts() const;

    // ---- Changes ----
    // Field n's editor now holds text: typed by the user (a run of typing in one field is one
    // undo step until the edit ends) or set on it otherwise.
    void Edited(int n, const QString& text, FieldOrigin origin);
    // Sets the texts given, in field order, as one change of its kind: one undo step, but for
    // Start and OpenedImage, after which the undo starts afresh. A marker's moves within one
    // drag are one step. Fields whose text stays as it is are left out.
    void Set(FieldOrigin origin, const std::vector<FieldText>& texts);
    void SetAll(FieldOrigin origin, const FieldTexts& texts);
    // The edit of the fields has ended (Enter, the focus leaving, a marker let go, the end of a
    // smoothing): the fields whose change waited tell so, once per edit.
    void EndEdits(const QList<int>& fields);
    void EndEdit(int n) { EndEdits({n}); }

    // ---- The duration summary ----
    // While one is held, a change may not draw the summary.
    class [[nodiscard]] SummaryHold {
      public:
        explicit SummaryHold(FieldsModel& model) : model_(&model) { ++model_->summaryHolds_; }
        SummaryHold(SummaryHold&& other) noexcept : model_(std::exchange(other.model_, nullptr)) {}
        SummaryHold(const SummaryHold&) = delete;
        SummaryHold& operator=(const SummaryHold&) = delete;
        SummaryHold& operator=(SummaryHold&&) = delete;
        ~SummaryHold() {
            if (model_ != nullptr) {
                --model_->summaryHolds_;
            }
        }

      private:
        FieldsModel* model_;
    };
    SummaryHold HoldSummary() { return SummaryHold(*this); }
    bool SummaryEnabled() const { return summaryHolds_ == 0; }

    // ---- Undo ----
    // The steps, for those who look at them; they are changed only through the model.
    const QUndoStack& Steps() const { return stack_; }
    bool CanUndo() const { return stack_.canUndo(); }
    bool CanRedo() const { return stack_.canRedo(); }
    // "Undo edit of track 5"; "Undo" when there is nothing to undo.
    QString UndoText() const;
    QString RedoText() const;
    // Puts back the texts before the last step, or after the next one, as if typed: the
    // fields' reactions run, their boxes come at the end.
    void Undo();
    void Redo();
    // No steps: the texts now are where undo starts (a start, an opened image).
    void Restart();
    // The texts now are the saved image's: undo or redo back to them is back to the saved state.
    void MarkSaved();
    bool AsSaved() const { return stack_.isClean(); }

  signals:
    // Field n now holds text (its editor may hold it already: typed there).
    void textSet(int n, const QString& text);
    // The fields whose texts one change touched, in field order, and the kind of change.
    void fieldsChanged(const QList<int>& fields, FieldOrigin change);
    // The edits of these fields have ended.
    void editsEnded(const QList<int>& fields);
    // Undo or redo became possible or impossible, or their texts changed, or the saved state
    // was reached or left.
    void stepsChanged();

  private:
    friend class FieldsCommand;
    static std::size_t Index(int n) { return static_cast<std::size_t>(n - 1); }
    // The texts and origins given into the fields, then the notice. Used by the commands.
    void Apply(const QList<int>& fields, const QStringList& texts,
               const std::vector<FieldOrigin>& origins, FieldOrigin change);
    // Ends the running merge of typing or marker moves: the next change is a step of its own.
    void EndRun() { ++run_; }
    int Run() const { return run_; }
    // The last step undone (undo) or the next one redone, its boxes at the end.
    void PutBack(bool undo);
    void Push(FieldOrigin origin, const QList<int>& fields, const QStringList& before,
              const std::vector<FieldOrigin>& beforeOrigins);

    std::array<QString, kFieldCount> texts_;
    std::array<FieldOrigin, kFieldCount> origins_{};
    std::array<bool, kFieldCount> editOpen_{}; // a change whose boxes wait for its edit's end
    QUndoStack stack_;
    int run_ = 0;
    int summaryHolds_ = 0;
    bool applying_ = false;  // an undo or redo is putting texts back
    QList<int> lastApplied_; // the fields the last undo or redo put back
};

} // namespace oktu
