// The field texts' model: changes made, told and pushed as undo steps, one command for each
// kind of change; undo and redo put back.
#include "FieldsModel.h"

#include "Language.h"

#include <QUndoCommand>

#include <memory>
#include <stdexcept>

namespace oktu {

namespace {

enum MergeId { kTypingRun = 1, kMarkerRun = 2 };

} // namespace

// The texts and origins of the fields a change touched, before and after it.
class FieldsCommand : public QUndoCommand {
  public:
    // The change is already made: the model holds the texts after it. text: what the undo and
    // redo actions name it.
    FieldsCommand(FieldsModel& model, QList<int> fields, QStringList before,
                  std::vector<FieldOrigin> beforeOrigins, const QString& text);

    void undo() override;
    void redo() override;

  protected:
    // A run in one field (typing, a marker's drag) that goes on takes the later command's
    // texts; a run back where it began is no step at all.
    bool MergeRun(const QUndoCommand* other);

  private:
    FieldsModel& model_;
    QList<int> fields_;
    QStringList before_;
    QStringList after_;
    std::vector<FieldOrigin> beforeOrigins_;
    std::vector<FieldOrigin> afterOrigins_;
    int run_;
    bool done_ = false; // the first redo is the push of a change already made
};
FieldsCommand::FieldsCommand(FieldsModel& model, QList<int> fields, QStringList before,
                             std::vector<FieldOrigin> beforeOrigins, const QString& text)
    : QUndoCommand(text), model_(model), fields_(std::move(fields)), before_(std::move(before)),
      beforeOrigins_(std::move(beforeOrigins)), run_(model.Run()) {
    for (const int n : fields_) {
        after_ << model_.Text(n);
        afterOrigins_.push_back(model_.Origin(n));
    }
}

void FieldsCommand::undo() {
    model_.Apply(fields_, before_, beforeOrigins_, FieldOrigin::Undone);
}

void FieldsCommand::redo() {
    if (done_) {
        model_.Apply(fields_, after_, afterOrigins_, FieldOrigin::Redone);
    }
    done_ = true;
}

bool FieldsCommand::MergeRun(const QUndoCommand* other) {
    const auto* next = dynamic_cast<const FieldsCommand*>(other);
    if (next == nullptr || next->run_ != run_ || next->fields_ != fields_) {
        return false;
    }
    after_ = next->after_;
    afterOrigins_ = next->afterOrigins_;
    setObsolete(after_ == before_);
    return true;
}

namespace {

// A change of one field, named by it. A run of them (key strokes until the edit ends, a drag's
// moves) is one step where the kind has a run.
template <const char* Pattern, int RunId> class FieldCommand final : public FieldsCommand {
  public:
    FieldCommand(FieldsModel& m, QList<int> f, QStringList b, std::vector<FieldOrigin> o)
        : FieldsCommand(m, f, std::move(b), std::move(o),
                        Shown(Pattern).arg(FieldName(f.value(0)))) {}
    int id() const override { return RunId; }
    bool mergeWith(const QUndoCommand* other) override { return RunId >= 0 && MergeRun(other); }
};

// A change of many fields at once, named by its kind.
template <const char* Name> class FieldsStep final : public FieldsCommand {
  public:
    FieldsStep(FieldsModel& m, QList<int> f, QStringList b, std::vector<FieldOrigin> o)
        : FieldsCommand(m, std::move(f), std::move(b), std::move(o), Shown(Name)) {}
};

using TypingCommand = FieldCommand<text::kTypedStep, kTypingRun>;
using MarkerCommand = FieldCommand<text::kMarkerStep, kMarkerRun>; // a drag, or a key's move
using SetCommand = FieldCommand<text::kSetStep, -1>; // set on the edit, not from the keyboard
using LabelsCommand = FieldsStep<text::kLabelsStep>;
using AssembledCommand = FieldsStep<text::kAssembledStep>;
using ClearedCommand = FieldsStep<text::kClearedStep>;
using SmoothedCommand = FieldsStep<text::kSmoothedStep>;

// The undo step of a change of the given kind.
std::unique_ptr<FieldsCommand> MakeFieldsCommand(FieldsModel& model, FieldOrigin origin,
                                                 QList<int> fields, QStringList before,
                                                 std::vector<FieldOrigin> beforeOrigins) {
    auto f = std::move(fields);
    auto b = std::move(before);
    auto o = std::move(beforeOrigins);
    switch (origin) {
    case FieldOrigin::Typed:
        return std::make_unique<TypingCommand>(model, f, b, o);
    case FieldOrigin::Marker:
        return std::make_unique<MarkerCommand>(model, f, b, o);
    case FieldOrigin::Set:
        return std::make_unique<SetCommand>(model, f, b, o);
    case FieldOrigin::Labels:
        return std::make_unique<LabelsCommand>(model, f, b, o);
    case FieldOrigin::Assembled:
        return std::make_unique<AssembledCommand>(model, f, b, o);
    case FieldOrigin::Cleared:
        return std::make_unique<ClearedCommand>(model, f, b, o);
    case FieldOrigin::Smoothed:
        return std::make_unique<SmoothedCommand>(model, f, b, o);
    case FieldOrigin::Start:
    case FieldOrigin::OpenedImage:
    case FieldOrigin::Undone:
    case FieldOrigin::Redone:
        break;
    }
    throw std::logic_error("no undo step for this kind of change");
}

} // namespace

bool EndsLater(FieldOrigin change) {
    switch (change) {
    case FieldOrigin::Typed:
    case FieldOrigin::Marker:
    case FieldOrigin::Smoothed:
    case FieldOrigin::Undone:
    case FieldOrigin::Redone:
        return true;
    case FieldOrigin::Start:
    case FieldOrigin::Set:
    case FieldOrigin::OpenedImage:
    case FieldOrigin::Labels:
    case FieldOrigin::Assembled:
    case FieldOrigin::Cleared:
        break;
    }
    return false;
}

QString FieldName(int n) {
    constexpr int kNamedTracks = 18;
    if (n <= kNamedTracks) {
        return Shown(text::kTrackName).arg(n);
    }
    return Shown(text::kFieldNames.at(static_cast<std::size_t>(n - kNamedTracks - 1)));
}

FieldsModel::FieldsModel() {
    origins_.fill(FieldOrigin::Start);
    connect(&stack_, &QUndoStack::indexChanged, this, &FieldsModel::stepsChanged);
    connect(&stack_, &QUndoStack::cleanChanged, this, &FieldsModel::stepsChanged);
}

FieldsModel::~FieldsModel() {
    // The stack tells of its end while it goes: nobody listens any more.
    stack_.disconnect(this);
}

FieldTexts FieldsModel::Texts() const {
    FieldTexts texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        texts[i] = texts_[i].toStdString();
    }
    return texts;
}

TrackTexts FieldsModel::TrackFieldTexts() const {
    TrackTexts texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        texts[i] = texts_[i].toStdString();
    }
    return texts;
}

void FieldsModel::Edited(int n, const QString& text, FieldOrigin origin) {
    Set(origin, {{n, text}});
}

void FieldsModel::Set(FieldOrigin origin, const std::vector<FieldText>& texts) {
    QList<int> fields;
    QStringList before;
    std::vector<FieldOrigin> beforeOrigins;
    for (const FieldText& t : texts) {
        const std::size_t i = Index(t.n);
        if (texts_[i] == t.text) {
            continue;
        }
        fields << t.n;
        before << texts_[i];
        beforeOrigins.push_back(origins_[i]);
        texts_[i] = t.text;
        origins_[i] = origin;
        editOpen_[i] = EndsLater(origin);
        emit textSet(t.n, t.text);
    }
    const bool fresh = origin == FieldOrigin::Start || origin == FieldOrigin::OpenedImage;
    if (origin != FieldOrigin::Typed && origin != FieldOrigin::Marker) {
        EndRun(); // a step of its own, never merged with the typing before or after it
    }
    if (!fields.isEmpty() && !fresh && !applying_) {
        stack_.push(
            MakeFieldsCommand(*this, origin, fields, std::move(before), std::move(beforeOrigins))
                .release());
    }
    if (!fields.isEmpty()) {
        emit fieldsChanged(fields, origin);
    }
    if (fresh) {
        Restart(); // there is nothing before it to go back to
    }
}

void FieldsModel::SetAll(FieldOrigin origin, const FieldTexts& texts) {
    std::vector<FieldText> all;
    for (int n = 1; n <= kFieldCount; ++n) {
        all.push_back({n, QString::fromStdString(texts[Index(n)])});
    }
    Set(origin, all);
}

void FieldsModel::EndEdits(const QList<int>& fields) {
    EndRun();
    QList<int> ended;
    for (const int n : fields) {
        if (std::exchange(editOpen_[Index(n)], false)) {
            ended << n;
        }
    }
    if (!ended.isEmpty()) {
        emit editsEnded(ended);
    }
}

QString FieldsModel::UndoText() const {
    return stack_.canUndo() ? Shown(text::kUndoStep).arg(stack_.undoText()) : Shown(text::kUndo);
}

QString FieldsModel::RedoText() const {
    return stack_.canRedo() ? Shown(text::kRedoStep).arg(stack_.redoText()) : Shown(text::kRedo);
}

void FieldsModel::Undo() {
    PutBack(true);
}

void FieldsModel::Redo() {
    PutBack(false);
}

void FieldsModel::PutBack(bool undo) {
    if (applying_ || !(undo ? stack_.canUndo() : stack_.canRedo())) {
        return;
    }
    EndRun();
    lastApplied_.clear();
    if (undo) {
        stack_.undo();
    } else {
        stack_.redo();
    }
    EndEdits(std::exchange(lastApplied_, {}));
}

void FieldsModel::Restart() {
    EndRun();
    stack_.clear();
}

void FieldsModel::MarkSaved() {
    EndRun();
    stack_.setClean();
}

void FieldsModel::Apply(const QList<int>& fields, const QStringList& texts,
                        const std::vector<FieldOrigin>& origins, FieldOrigin change) {
    struct Applying {
        bool& a;
        explicit Applying(bool& flag) : a(flag) { a = true; }
        ~Applying() { a = false; }
    } applying{applying_};
    QList<int> changed;
    for (qsizetype k = 0; k < fields.size(); ++k) {
        const int n = fields[k];
        const std::size_t i = Index(n);
        if (texts_[i] == texts[k]) {
            continue;
        }
        changed << n;
        texts_[i] = texts[k];
        origins_[i] = origins[static_cast<std::size_t>(k)]; // back with the origin it had
        editOpen_[i] = true;
        emit textSet(n, texts[k]);
    }
    lastApplied_ = changed;
    if (!changed.isEmpty()) {
        emit fieldsChanged(changed, change);
    }
}

} // namespace oktu
