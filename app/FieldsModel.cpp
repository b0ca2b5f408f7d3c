// The field texts' model: changes made, told and pushed as undo steps; undo and redo put back.
#include "FieldsModel.h"

#include "FieldCommands.h"

namespace oktu {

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
        return QString(text::kTrackName).arg(n);
    }
    return text::kFieldNames.at(static_cast<std::size_t>(n - kNamedTracks - 1));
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
    return stack_.canUndo() ? QString(text::kUndoStep).arg(stack_.undoText())
                            : QString(text::kUndo);
}

QString FieldsModel::RedoText() const {
    return stack_.canRedo() ? QString(text::kRedoStep).arg(stack_.redoText())
                            : QString(text::kRedo);
}

void FieldsModel::Undo() {
    if (applying_ || !stack_.canUndo()) {
        return;
    }
    EndRun();
    lastApplied_.clear();
    stack_.undo();
    EndEdits(std::exchange(lastApplied_, {}));
}

void FieldsModel::Redo() {
    if (applying_ || !stack_.canRedo()) {
        return;
    }
    EndRun();
    lastApplied_.clear();
    stack_.redo();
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
