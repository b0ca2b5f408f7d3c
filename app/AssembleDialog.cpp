// The "Assemble…" dialog: its table of rows, the set files, the row player and the assembly.
#include "AssembleDialog.h"

#include "Language.h"
#include "TranslatedCaptions.h"

#include "ImageFiles.h"
#include "Prompter.h"
#include "SoundConvert.h"
#include "SoundImport.h"
#include "SoundSource.h"
#include "TextFiles.h"
#include "UserText.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace oktu {

namespace {

enum Column { kTrack, kFile, kChoose, kPlay, kClear, kColumns };

std::filesystem::path Fs(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString FromFs(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

QStringList LocalFiles(const QMimeData* data) {
    QStringList files;
    if (data == nullptr) {
        return files;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            files << url.toLocalFile();
        }
    }
    return files;
}

// The override cursor for as long as a command that takes a moment runs, whatever ends it.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Why a row's file could not be opened, in the words the assembly uses.
std::string WhyNotOpened(const QString& path) {
    const QFileInfo file(path);
    if (!file.exists()) {
        return std::string(sound::text::kNoSuchFile);
    }
    if (!file.isFile()) {
        return std::string(sound::text::kNotRegular);
    }
    return std::string(sound::text::kCannotRead);
}

} // namespace

AssembleDialog::AssembleDialog(Prompter& boxes, AudioOutput& output, ResampleFactory resample,
                               QWidget* parent)
    : QDialog(parent), boxes_(boxes), player_(output, std::move(resample)) {
    setObjectName("AssembleDialog");
    setWindowTitle(text::kAssembleTitle);

    auto* hint = new QLabel(text::kAssembleDropHint, this);
    hint->setWordWrap(true);

    Table = new QTableWidget(static_cast<int>(sound::kSlotCount), kColumns, this);
    Table->setObjectName("AssembleTable");
    Table->setHorizontalHeaderLabels(
        {text::kTrackColumn, text::kFileColumn, QString(), QString(), QString()});
    Table->verticalHeader()->hide();
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->setSelectionMode(QAbstractItemView::SingleSelection);
    Table->horizontalHeader()->setSectionResizeMode(kFile, QHeaderView::Stretch);
    Table->horizontalHeader()->setSectionResizeMode(kTrack, QHeaderView::ResizeToContents);
    Table->viewport()->setAcceptDrops(true);
    Table->viewport()->installEventFilter(this);
    Table->setDragDropMode(QAbstractItemView::DropOnly);
    for (std::size_t slot = 0; slot < sound::kSlotCount; ++slot) {
        const int row = static_cast<int>(slot);
        auto* track = new QTableWidgetItem(Q(sound::SlotWords(slot)));
        Table->setItem(row, kTrack, track);
        Table->setItem(row, kFile, new QTableWidgetItem);
        auto rowButton = [this, row](const char* caption, auto&& clicked) {
            auto* b = new QToolButton(Table);
            b->setText(caption);
            b->setAutoRaise(true);
            connect(b, &QToolButton::clicked, this, clicked);
            return b;
        };
        Table->setCellWidget(row, kChoose, rowButton(text::kChoosePiece, [this, slot] {
                                 Guarded(boxes_, [&] { ChooseFile(slot); });
                             }));
        playButtons_[slot] = rowButton(
            text::kPlayPiece, [this, slot] { Guarded(boxes_, [&] { TogglePlay(slot); }); });
        Table->setCellWidget(row, kPlay, playButtons_[slot]);
        Table->setCellWidget(row, kClear, rowButton(text::kClearPiece, [this, slot] {
                                 Guarded(boxes_, [&] { SetFile(slot, QString()); });
                             }));
        ShowRow(slot);
    }
    Table->resizeColumnsToContents();
    Table->horizontalHeader()->setSectionResizeMode(kFile, QHeaderView::Stretch);

    Peak = new QDoubleSpinBox(this);
    Peak->setObjectName("AssemblePeak");
    Peak->setRange(sound::kMinPeakDbfs, sound::kMaxPeakDbfs);
    Peak->setDecimals(1);
    Peak->setSingleStep(0.5);
    Peak->setValue(sound::kDefaultPeakDbfs);
    Trim = new QCheckBox(text::kTrimLabel, this);
    Trim->setObjectName("AssembleTrim");
    Trim->setChecked(true);
    TrimMs = new QDoubleSpinBox(this);
    TrimMs->setObjectName("AssembleTrimMs");
    TrimMs->setRange(1, 200);
    TrimMs->setDecimals(0);
    TrimMs->setValue(sound::kDefaultTrimMs);
    connect(Trim, &QCheckBox::toggled, TrimMs, &QWidget::setEnabled);

    LoadSetButton = new QPushButton(text::kLoadSet, this);
    SaveSetButton = new QPushButton(text::kSaveSet, this);
    AssembleButton = new QPushButton(text::kAssembleButton, this);
    AssembleButton->setDefault(true);
    auto* close = new QPushButton(text::kCloseAssemble, this);
    connect(LoadSetButton, &QPushButton::clicked, this,
            [this] { Guarded(boxes_, [this] { LoadSet(); }); });
    connect(SaveSetButton, &QPushButton::clicked, this,
            [this] { Guarded(boxes_, [this] { SaveSet(); }); });
    connect(AssembleButton, &QPushButton::clicked, this,
            [this] { Guarded(boxes_, [this] { AssembleRows(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    Status = new QLabel(this);
    Status->setObjectName("AssembleStatus");
    Status->setWordWrap(true);
    Status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* options = new QHBoxLayout;
    options->addWidget(new QLabel(text::kPeakLabel, this));
    options->addWidget(Peak);
    options->addSpacing(16);
    options->addWidget(Trim);
    options->addWidget(TrimMs);
    options->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(LoadSetButton);
    buttons->addWidget(SaveSetButton);
    buttons->addStretch();
    buttons->addWidget(AssembleButton);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(Table, 1);
    layout->addLayout(options);
    layout->addWidget(Status);
    layout->addLayout(buttons);

    connect(&player_, &TrackPlayer::stopped, this, [this] {
        if (playing_) {
            playButtons_[*playing_]->setText(text::kPlayPiece);
        }
        playing_.reset();
    });
    // All 21 rows in view where the screen has the room.
    const int rows = Table->verticalHeader()->length() +
                     Table->horizontalHeader()->sizeHint().height() + 2 * Table->frameWidth();
    int height = rows + 150;
    if (const QScreen* screen =
            parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen()) {
        height = std::min(height, screen->availableGeometry().height() - 80);
    }
    resize(760, std::max(480, height));
    TranslateCaptions(this);
}

AssembleDialog::~AssembleDialog() {
    // The player lets go of the sound it plays before that sound goes.
    player_.Stop();
}

QString AssembleDialog::File(std::size_t slot) const {
    return files_.at(slot);
}

void AssembleDialog::SetFile(std::size_t slot, const QString& path) {
    if (playing_ == slot) {
        StopPlaying();
    }
    files_.at(slot) = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    lines_.at(slot) = 0;
    if (blamed_ == slot) {
        Blame(std::nullopt, QString());
    }
    ShowRow(slot);
}

void AssembleDialog::ShowRow(std::size_t slot) {
    QTableWidgetItem* item = Table->item(static_cast<int>(slot), kFile);
    item->setText(QDir::toNativeSeparators(files_[slot]));
    item->setToolTip(item->text());
    playButtons_[slot]->setEnabled(!files_[slot].isEmpty());
}

void AssembleDialog::Blame(std::optional<std::size_t> slot, const QString& reason) {
    if (blamed_) {
        for (int c = kTrack; c <= kFile; ++c) {
            Table->item(static_cast<int>(*blamed_), c)->setBackground(QBrush());
        }
    }
    blamed_ = slot;
    Status->setText(reason);
    if (blamed_) {
        const int row = static_cast<int>(*blamed_);
        for (int c = kTrack; c <= kFile; ++c) {
            Table->item(row, c)->setBackground(QColor(255, 205, 205));
        }
        Table->selectRow(row);
        Table->scrollToItem(Table->item(row, kFile));
    }
}

void AssembleDialog::ChooseFile(std::size_t slot) {
    const auto path = boxes_.OpenFile(text::kPieceFilter);
    if (path) {
        SetFile(slot, *path);
    }
}

void AssembleDialog::DropFiles(std::size_t slot, const QStringList& paths) {
    for (const QString& path : paths) {
        if (slot >= sound::kSlotCount) {
            break;
        }
        SetFile(slot++, path);
    }
}

bool AssembleDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Table->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            const int row = Table->rowAt(drag->position().toPoint().y());
            if (row >= 0 && !LocalFiles(drag->mimeData()).isEmpty()) {
                drag->acceptProposedAction();
            } else {
                drag->ignore();
            }
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const int row = Table->rowAt(drop->position().toPoint().y());
            const QStringList files = LocalFiles(drop->mimeData());
            if (row >= 0 && !files.isEmpty()) {
                drop->acceptProposedAction();
                Guarded(boxes_, [&] { DropFiles(static_cast<std::size_t>(row), files); });
            }
            return true;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void AssembleDialog::StopPlaying() {
    player_.Stop();
    if (playing_) {
        playButtons_[*playing_]->setText(text::kPlayPiece);
    }
    playing_.reset();
}

void AssembleDialog::TogglePlay(std::size_t slot) {
    const bool wasThis = playing_ == slot;
    StopPlaying();
    if (wasThis || files_.at(slot).isEmpty()) {
        return;
    }
    const QString name = QDir::toNativeSeparators(files_[slot]);
    auto refuse = [&](const std::string& reason) {
        Blame(slot, Shown(text::kCannotPlayPiece).arg(name, Q(reason)));
    };
    // Heard as the assembly will take it: at the module's rate and in its 8 bits.
    std::vector<std::uint8_t> samples;
    {
        const BusyCursor busy;
        sound::Opened opened = sound::SoundSource::OpenFile(Fs(files_[slot]));
        if (opened.status == sound::OpenStatus::CannotOpen) {
            refuse(WhyNotOpened(files_[slot]));
            return;
        }
        if (opened.status != sound::OpenStatus::Opened) {
            refuse(opened.reason);
            return;
        }
        const sound::ConvertResult converted =
            sound::ConvertSound(*opened.source, kMaxSoundSamples, samples);
        if (converted.status == sound::ConvertStatus::Failed ||
            converted.status == sound::ConvertStatus::Stopped) {
            refuse(converted.reason);
            return;
        }
    }
    if (samples.empty()) {
        refuse(std::string(sound::text::kEmptyPiece));
        return;
    }
    heard_ = std::move(samples);
    if (!player_.Play(heard_, 0, heard_.size(), false)) {
        Status->setText(text::kNoSoundOutput);
        return;
    }
    playing_ = slot;
    playButtons_[slot]->setText(text::kStopPiece);
}

sound::SoundSet AssembleDialog::RowsAsSet() const {
    sound::SoundSet set;
    for (std::size_t slot = 0; slot < sound::kSlotCount; ++slot) {
        if (!files_[slot].isEmpty()) {
            set.pieces[slot] = sound::SetPiece{Fs(files_[slot]).string(), lines_[slot]};
        }
    }
    return set;
}

void AssembleDialog::LoadSet() {
    const auto path = boxes_.OpenFile(text::kSetFilter);
    if (!path) {
        return;
    }
    const QString name = QDir::toNativeSeparators(*path);
    const TextRead file = ReadTextFile(*path, sound::kMaxSetFileSize);
    if (file.status == TextReadStatus::CannotOpen) {
        const std::string why = InputRefusal(*path);
        const QString message = why.empty() ? Shown(oktu::text::kCannotOpenFile)
                                            : Q(why) + "\n" + oktu::text::kCannotOpenFile;
        Blame(std::nullopt, message);
        boxes_.Message(oktu::text::kCannotOpenFile);
        return;
    }
    const sound::SetFileRead read =
        file.status == TextReadStatus::TooLarge
            ? sound::SetFileRead{{},
                                 sound::SetRefusal{0, std::string(sound::text::kSetFileTooLarge)}}
            : sound::ReadSetFile(file.content);
    if (read.refusal) {
        // The rows stay as they were: a set refused means nothing.
        const QString message = Q(sound::SetRefusalMessage(name.toStdString(), *read.refusal));
        Blame(std::nullopt, message);
        boxes_.Message(message);
        return;
    }
    StopPlaying();
    const std::filesystem::path folder = Fs(QFileInfo(*path).absolutePath());
    for (std::size_t slot = 0; slot < sound::kSlotCount; ++slot) {
        const auto& piece = read.set.pieces[slot];
        files_[slot] = piece ? FromFs(sound::ResolveSetPath(folder, piece->path).lexically_normal())
                             : QString();
        lines_[slot] = piece ? piece->line : 0;
        ShowRow(slot);
    }
    setPath_ = QFileInfo(*path).absoluteFilePath();
    Blame(std::nullopt, Shown(text::kSetRead).arg(name));
}

void AssembleDialog::SaveSet() {
    const sound::SoundSet rows = RowsAsSet();
    if (std::none_of(rows.pieces.begin(), rows.pieces.end(),
                     [](const auto& piece) { return piece.has_value(); })) {
        boxes_.Message(text::kNothingToSave);
        return;
    }
    const auto path = boxes_.SaveFile(text::kSetFilter, text::kSetExtension);
    if (!path) {
        return;
    }
    const QString name = QDir::toNativeSeparators(*path);
    // The paths are written relative to the set file's folder, so that the set travels with
    // its sounds.
    const std::filesystem::path folder = Fs(QFileInfo(*path).absolutePath());
    sound::SoundSet set;
    for (std::size_t slot = 0; slot < sound::kSlotCount; ++slot) {
        if (!files_[slot].isEmpty()) {
            set.pieces[slot] = sound::SetPiece{sound::SetPathFor(folder, Fs(files_[slot])), 0};
        }
    }
    const sound::SetFileWrite written = sound::WriteSetFile(set);
    if (!written.refusal.empty()) {
        const QString message = Shown(text::kSetNotWritten).arg(Q(written.refusal));
        Blame(std::nullopt, message);
        boxes_.Message(message);
        return;
    }
    switch (SaveTextFile(*path, written.content)) {
    case SaveStatus::Saved:
        setPath_ = QFileInfo(*path).absoluteFilePath();
        // The rows now stand for the lines of the file just written.
        {
            const sound::SetFileRead read = sound::ReadSetFile(written.content);
            for (std::size_t slot = 0; slot < sound::kSlotCount; ++slot) {
                lines_[slot] = read.set.pieces[slot] ? read.set.pieces[slot]->line : 0;
            }
        }
        Blame(std::nullopt, Shown(text::kSetWritten).arg(name));
        return;
    case SaveStatus::CannotOpen:
    case SaveStatus::WriteFailed:
        break;
    }
    const QString message = Shown(text::kSetNotWritten).arg(name);
    Blame(std::nullopt, message);
    boxes_.Message(message);
}

void AssembleDialog::AssembleRows() {
    StopPlaying();
    result_.reset();
    const sound::SoundSet set = RowsAsSet();
    const std::string setName =
        setPath_.isEmpty() ? std::string() : QDir::toNativeSeparators(setPath_).toStdString();
    auto refuse = [&](std::optional<std::size_t> slot, const std::string& message) {
        Blame(slot, Q(message));
        boxes_.Message(Q(message));
    };
    if (const auto conflict = sound::SetConflict(set)) {
        // The later of the two is blamed: the gun track is one file or two, never both.
        std::optional<std::size_t> slot;
        if (set.pieces[sound::kGunSlot] &&
            (set.pieces[sound::kShootSlot] || set.pieces[sound::kBreechSlot])) {
            slot = sound::kGunSlot;
        }
        refuse(slot, sound::SetRefusalMessage(setName, *conflict));
        return;
    }
    sound::AssembleOptions options;
    options.peakDbfs = Peak->value();
    options.trim = Trim->isChecked();
    options.trimMs = TrimMs->value();
    sound::AssembleResult made;
    {
        const BusyCursor busy;
        Status->setText(text::kAssembling);
        Status->repaint();
        made = sound::Assemble(set, "/", options);
    }
    if (!made.sound) {
        const sound::AssembleRefusal refusal = made.refusal.value_or(
            sound::AssembleRefusal{{}, 0, std::string(sound::text::kStopped)});
        refuse(refusal.slot, sound::AssembleRefusalMessage(setName, refusal));
        return;
    }
    result_ = std::move(made.sound);
    Blame(std::nullopt, QString());
    emit assembled();
    accept();
}

QString AssembleDialog::ResultName() const {
    if (!setPath_.isEmpty()) {
        return setPath_;
    }
    // A set never saved is named by the folder of its first file.
    for (const QString& file : files_) {
        if (!file.isEmpty()) {
            return QFileInfo(file).absolutePath();
        }
    }
    return {};
}

std::vector<QString> AssembleDialog::ReportLines() const {
    std::vector<QString> lines;
    if (result_) {
        for (const std::string& line : sound::AssembleReportLines(*result_)) {
            lines.push_back(Q(line));
        }
    }
    return lines;
}

void AssembleDialog::done(int result) {
    StopPlaying();
    QDialog::done(result);
}

} // namespace oktu
