// The "Assemble…" dialog: its table of track rows and its range rows, their keys, drops and
// player, and the assembly of what they name.
#include "AssembleDialog.h"

#include "Language.h"
#include "TranslatedCaptions.h"

#include "Prompter.h"
#include "RowPreview.h"
#include "UserText.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace oktu {

namespace {

// The values are the table's column numbers, and kColumns, coming last, is their count. A new
// column goes before kColumns and needs its own header label in BuildTable. Blame paints from
// kTrack to kFile, so those two must stay side by side.
enum Column { kTrack, kFile, kChoose, kPlay, kClear, kColumns };

// The override cursor for as long as a command that takes a moment runs, whatever ends it.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    // Qt keeps override cursors on a stack, so each one set needs exactly one restore; a copy
    // would restore once too often.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

QString Native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

// The order matters: AddRange near the end runs ShowRows, which writes into Table and Ranges, and
// through it ChainFocus, which names the options and buttons as well. A control that joins the
// keyboard's order must therefore exist before AddRange is called.
AssembleDialog::AssembleDialog(Prompter& boxes, AudioOutput& output, ResampleFactory resample,
                               QWidget* parent)
    : QDialog(parent), boxes_(boxes), player_(output, std::move(resample)) {
    setObjectName("AssembleDialog");
    setWindowTitle(Shown(text::kAssembleTitle));

    auto* hint = new QLabel(Shown(text::kAssembleDropHint) + "\n" + text::kAssembleKeysHint, this);
    hint->setWordWrap(true);
    BuildTable();
    BuildRanges();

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
    // Connected after the box is ticked; the field starts enabled, so the two agree without a
    // first signal.
    connect(Trim, &QCheckBox::toggled, TrimMs, &QWidget::setEnabled);

    LoadSetButton = new QPushButton(text::kLoadSet, this);
    SaveSetButton = new QPushButton(text::kSaveSet, this);
    AssembleButton = new QPushButton(text::kAssembleButton, this);
    // Return pressed elsewhere in the dialog can press Assemble; inside the table TableKey takes
    // the key first, to choose a file.
    AssembleButton->setDefault(true);
    CloseButton = new QPushButton(text::kCloseAssemble, this);
    connect(LoadSetButton, &QPushButton::clicked, this,
            [this] { Guarded(boxes_, [this] { LoadSet(); }); });
    connect(SaveSetButton, &QPushButton::clicked, this,
            [this] { Guarded(boxes_, [this] { SaveSet(); }); });
    connect(AssembleButton, &QPushButton::clicked, this,
            [this] { Guarded(boxes_, [this] { AssembleRows(); }); });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);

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
    buttons->addWidget(CloseButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(Table, 1);
    layout->addWidget(Ranges);
    layout->addLayout(options);
    layout->addWidget(Status);
    layout->addLayout(buttons);

    // Reached when a sound ends by itself as well as after a stop. Whichever of this and
    // StopPlaying runs first empties playing_, and the other then finds no row to put back. The
    // row is copied because its kind and index are still needed after the reset.
    connect(&player_, &TrackPlayer::stopped, this, [this] {
        if (playing_) {
            const SetRow row = *playing_;
            playing_.reset();
            if (row.kind == SetRow::Kind::Track) {
                playButtons_[row.index]->setText(Shown(text::kPlayPiece));
            } else {
                Ranges->ShowPlaying(std::nullopt);
            }
        }
    });
    AddRange(); // one range row to fill, beside the track rows
    // All 21 rows in view where the screen has the room.
    const int rows = Table->verticalHeader()->length() +
                     Table->horizontalHeader()->sizeHint().height() + 2 * Table->frameWidth();
    int height = rows + 150 + Ranges->sizeHint().height();
    if (const QScreen* screen =
            parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen()) {
        height = std::min(height, screen->availableGeometry().height() - 80);
    }
    // The minimum is applied after the screen's limit and wins over it: with 500 pixels available
    // the limit is 420, and the dialog still opens 480 high.
    resize(920, std::max(480, height));
    TranslateCaptions(this);
}

// Members are destroyed in the reverse of their declaration, so heard_ goes before player_ does.
// Leaving the stop to the player's own destruction would come after the samples are gone.
AssembleDialog::~AssembleDialog() {
    // The player lets go of the sound it plays before that sound goes.
    player_.Stop();
}

// Makes one table row per slot, with the row number equal to the slot number; the other methods
// convert between the two with a plain cast. The kTrack and kFile items made here are used by
// ShowRow and Blame without a null check, so each row must have both.
void AssembleDialog::BuildTable() {
    Table = new QTableWidget(static_cast<int>(sound::kSlotCount), kColumns, this);
    Table->setObjectName("AssembleTable");
    Table->setHorizontalHeaderLabels(
        {text::kTrackColumn, text::kFileColumn, QString(), QString(), QString()});
    Table->verticalHeader()->hide();
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table; its rows' buttons answer keys (TableKey) instead of taking the focus.
    Table->setTabKeyNavigation(false);
    // Keys arrive at the table itself but drags at its viewport, so both are filtered, and
    // eventFilter tells them apart by the object watched.
    Table->installEventFilter(this);
    Table->viewport()->setAcceptDrops(true);
    Table->viewport()->installEventFilter(this);
    Table->setDragDropMode(QAbstractItemView::DropOnly);
    for (std::size_t slot = 0; slot < sound::kSlotCount; ++slot) {
        const int row = static_cast<int>(slot);
        Table->setItem(row, kTrack, new QTableWidgetItem(Q(sound::SlotWords(slot))));
        Table->setItem(row, kFile, new QTableWidgetItem);
        auto rowButton = [this](const char* caption, auto&& clicked) {
            auto* b = new QToolButton(Table);
            b->setText(caption);
            b->setAutoRaise(true);
            b->setFocusPolicy(Qt::NoFocus);
            connect(b, &QToolButton::clicked, this, clicked);
            return b;
        };
        // The slot is captured by value, because a click comes long after this loop's variable is
        // gone.
        chooseButtons_[slot] = rowButton(
            text::kChoosePiece, [this, slot] { Guarded(boxes_, [&] { ChooseFile(slot); }); });
        playButtons_[slot] = rowButton(
            text::kPlayPiece, [this, slot] { Guarded(boxes_, [&] { TogglePlay(slot); }); });
        clearButtons_[slot] = rowButton(text::kClearPiece, [this, slot] {
            Guarded(boxes_, [&] { SetFile(slot, QString()); });
        });
        Table->setCellWidget(row, kChoose, chooseButtons_[slot]);
        Table->setCellWidget(row, kPlay, playButtons_[slot]);
        Table->setCellWidget(row, kClear, clearButtons_[slot]);
    }
    Table->resizeColumnsToContents();
    Table->horizontalHeader()->setSectionResizeMode(kTrack, QHeaderView::ResizeToContents);
    Table->horizontalHeader()->setSectionResizeMode(kFile, QHeaderView::Stretch);
    // Gives the table a current row from the start; TableKey leaves every key alone while there is
    // none.
    Table->setCurrentCell(0, kFile);
}

void AssembleDialog::BuildRanges() {
    Ranges = new RangeRowsBox(this);
    // Wraps a command so that it can be connected to a signal with any arguments: they are taken
    // by value and passed on to the command inside Guarded. The command itself is copied into the
    // slot, since this function has returned by the time a signal comes.
    const auto guarded = [this](auto&& command) {
        return [this, command](auto... args) { Guarded(boxes_, [&] { command(args...); }); };
    };
    connect(Ranges, &RangeRowsBox::rangeEdited, this,
            guarded([this](std::size_t row, const sound::SpeedRange& r) { SetRange(row, r); }));
    connect(Ranges, &RangeRowsBox::chooseClicked, this,
            guarded([this](std::size_t row) { ChooseRangeFile(row); }));
    connect(Ranges, &RangeRowsBox::playClicked, this,
            guarded([this](std::size_t row) { ToggleRangePlay(row); }));
    connect(Ranges, &RangeRowsBox::clearClicked, this,
            guarded([this](std::size_t row) { ClearRange(row); }));
    connect(Ranges, &RangeRowsBox::filesDropped, this,
            guarded([this](std::size_t row, const QStringList& paths) {
                // A range row has one recording, so the first path is taken and the others are
                // ignored. The signal must carry at least one path, as first() needs a list that
                // is not empty.
                SetRangeFile(row, paths.first());
            }));
    connect(Ranges, &RangeRowsBox::addClicked, this, guarded([this] {
                const std::size_t row = AddRange();
                // AddRange has shown the rows before it returns, so the new row's controls can be
                // reached here by its index.
                Ranges->Rows()[row].First->setFocus();
            }));
}

// Returns nullopt for a blamed range row too, not just when nothing is blamed; Blamed tells the
// two cases apart.
std::optional<std::size_t> AssembleDialog::BlamedRow() const {
    if (blamed_ && blamed_->kind == SetRow::Kind::Track) {
        return blamed_->index;
    }
    return std::nullopt;
}

// A track's own file alters its own row alone, so the sound and the blame end here only when they
// belong to this slot, and one row is redrawn. An empty optional never equals a row, so the
// comparisons also cover nothing playing and nothing blamed.
void AssembleDialog::SetFile(std::size_t slot, const QString& path) {
    if (playing_ == SetRow::Track(slot)) {
        StopPlaying();
    }
    rows_.SetFile(slot, path);
    if (blamed_ == SetRow::Track(slot)) {
        Blame(std::nullopt, QString());
    }
    ShowRow(slot);
}

void AssembleDialog::SetRange(std::size_t row, const sound::SpeedRange& range) {
    // What it plays and what its old tracks showed no longer hold.
    if (playing_) {
        StopPlaying();
    }
    rows_.SetRange(row, range);
    if (blamed_ == SetRow::Range(row)) {
        Blame(std::nullopt, QString());
    }
    ShowRows();
}

void AssembleDialog::SetRangeFile(std::size_t row, const QString& path) {
    // Whatever plays is stopped, not just this range row: a track row may be playing a sound made
    // from this range's recording.
    if (playing_) {
        StopPlaying();
    }
    rows_.SetRangeFile(row, path);
    if (blamed_ == SetRow::Range(row)) {
        Blame(std::nullopt, QString());
    }
    ShowRows();
}

std::size_t AssembleDialog::AddRange() {
    const std::size_t row = rows_.AddRange();
    ShowRows();
    return row;
}

void AssembleDialog::ClearRange(std::size_t row) {
    if (playing_) {
        StopPlaying();
    }
    // Taking a row away changes the index of the range rows after it. A blame kept by index could
    // then point at a different row or past the end, so the blame on any range row is dropped,
    // while one on a track row stays.
    if (blamed_ && blamed_->kind == SetRow::Kind::Range) {
        Blame(std::nullopt, QString());
    }
    rows_.RemoveRange(row);
    // When the last range row goes, an empty one takes its place, so there is still a row to fill.
    if (rows_.Ranges().empty()) {
        rows_.AddRange();
    }
    ShowRows();
}

// Shows where a track's sound comes from. The track's own file wins: a range that covers the slot
// is looked up only when that file is empty. TogglePlay, DropFiles and ResultName follow the same
// rule, and a change to it has to be made in all of them.
void AssembleDialog::ShowRow(std::size_t slot) {
    QTableWidgetItem* item = Table->item(static_cast<int>(slot), kFile);
    const QString& own = rows_.File(slot);
    const auto range = own.isEmpty() ? rows_.RangeOf(slot) : std::nullopt;
    if (range) {
        const RangeRow& r = rows_.Ranges()[*range];
        item->setText(Shown(text::kMadeByRange)
                          .arg(Native(r.file))
                          .arg(sound::SpeedOfSlot(r.range, slot), 0, 'f', 3)
                          .arg(RangeRowName(r.range)));
    } else {
        item->setText(Native(own));
    }
    QFont font = Table->font();
    // Italics mark a track made by a range. The font is set in both cases, so a row loses its
    // italics again once it has a file of its own.
    font.setItalic(range.has_value());
    item->setFont(font);
    item->setToolTip(item->text());
    // A track a range makes is changed through its range row; it can be heard from here.
    chooseButtons_[slot]->setEnabled(!range);
    clearButtons_[slot]->setEnabled(!range);
    playButtons_[slot]->setEnabled(!own.isEmpty() || range);
}

void AssembleDialog::ShowRows() {
    for (std::size_t slot = 0; slot < sound::kSlotCount; ++slot) {
        ShowRow(slot);
    }
    Ranges->Show(rows_.Ranges());
    // The count starts at 0, so the first call, from the constructor's AddRange, chains the focus.
    // Later calls that leave the number of range rows as it was leave the keyboard's order alone.
    if (rangeRowsShown_ != rows_.Ranges().size()) {
        rangeRowsShown_ = rows_.Ranges().size();
        ChainFocus();
    }
}

void AssembleDialog::ChainFocus() {
    std::vector<QWidget*> order{Table};
    for (const RangeRowControls& c : Ranges->Rows()) {
        order.insert(order.end(),
                     {c.First, c.Last, c.File, c.Choose, c.From, c.To, c.Seconds, c.Play, c.Clear});
    }
    order.insert(order.end(), {Ranges->AddButton(), Peak, Trim, TrimMs, LoadSetButton,
                               SaveSetButton, AssembleButton, CloseButton});
    // setTabOrder places its second widget right after its first, so the pairs are linked from
    // front to back. With one range row there are 1 + 9 + 8 = 18 widgets and 17 links.
    for (std::size_t i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

// Moves the blame from one row to another, or takes it away for nullopt. The old track's colour
// must go before blamed_ is overwritten, because blamed_ is the record of which row was painted.
// Without a row the reason is just a status text, and an empty one clears the line.
void AssembleDialog::Blame(std::optional<SetRow> row, const QString& reason) {
    if (blamed_ && blamed_->kind == SetRow::Kind::Track) {
        for (int c = kTrack; c <= kFile; ++c) {
            // An empty brush gives the cell back the table's own background.
            Table->item(static_cast<int>(blamed_->index), c)->setBackground(QBrush());
        }
    }
    blamed_ = row;
    Status->setText(reason);
    Ranges->ShowBlamed(row && row->kind == SetRow::Kind::Range ? std::optional(row->index)
                                                               : std::nullopt);
    if (row && row->kind == SetRow::Kind::Track) {
        const int r = static_cast<int>(row->index);
        for (int c = kTrack; c <= kFile; ++c) {
            Table->item(r, c)->setBackground(QColor(255, 205, 205));
        }
        Table->selectRow(r);
        Table->scrollToItem(Table->item(r, kFile));
    }
}

void AssembleDialog::Refuse(const RowRefusal& refusal) {
    // The row is marked before the message is shown, so the user can see which one is meant while
    // reading it; the text stays in the status line afterwards.
    Blame(refusal.row, refusal.message);
    boxes_.Message(refusal.message);
}

void AssembleDialog::ChooseFile(std::size_t slot) {
    const auto path = boxes_.OpenFile(text::kPieceFilter, rows_.StartFolder());
    // No path means that nothing was chosen, and the row keeps the file it had.
    if (path) {
        SetFile(slot, *path);
    }
}

void AssembleDialog::ChooseRangeFile(std::size_t row) {
    const auto path = boxes_.OpenFile(text::kPieceFilter, rows_.StartFolder());
    if (path) {
        SetRangeFile(row, *path);
    }
}

void AssembleDialog::DropFiles(std::size_t slot, const QStringList& paths) {
    for (const QString& path : paths) {
        // With slots 3 to 5 made by a range and three files dropped on slot 2, the files go to
        // slots 2, 6 and 7. The first file moves on in the same way when it lands on a range's
        // track. A slot that has its own file is not skipped but gets the new one, and files left
        // over after the last slot are ignored.
        while (slot < sound::kSlotCount && rows_.File(slot).isEmpty() && rows_.RangeOf(slot)) {
            ++slot; // a track its range makes keeps being made
        }
        if (slot >= sound::kSlotCount) {
            break;
        }
        SetFile(slot++, path);
    }
}

// Works through the row's buttons, so a key does just what a click does. The key counts as used
// even when its button is disabled; otherwise Enter on a track made by a range could travel on to
// the dialog and press its default button, Assemble.
bool AssembleDialog::TableKey(int key) {
    const int row = Table->currentRow();
    if (row < 0) {
        return false;
    }
    const auto slot = static_cast<std::size_t>(row);
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (chooseButtons_[slot]->isEnabled()) {
            chooseButtons_[slot]->click();
        }
        return true;
    case Qt::Key_Space:
        if (playButtons_[slot]->isEnabled()) {
            playButtons_[slot]->click();
        }
        return true;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        if (clearButtons_[slot]->isEnabled()) {
            clearButtons_[slot]->click();
        }
        return true;
    default:
        return false;
    }
}

bool AssembleDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Table && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The Enter of the numeric keypad comes with KeypadModifier, so it is let in beside plain
        // keys. Combinations with Ctrl, Alt or Shift are left to the table.
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            return TableKey(key->key()) || QDialog::eventFilter(watched, event);
        }
    }
    if (watched == Table->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Qt's drag enter and drag move events both derive from QDropEvent, so this one cast
            // serves both cases.
            auto* drag = static_cast<QDropEvent*>(event);
            // rowAt takes a height within the viewport, so scrolling is already allowed for, and
            // it gives -1 below the last row, where a drop is turned down.
            const int row = Table->rowAt(drag->position().toPoint().y());
            if (row >= 0 && !DroppedFiles(drag->mimeData()).isEmpty()) {
                drag->acceptProposedAction();
            } else {
                drag->ignore();
            }
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const int row = Table->rowAt(drop->position().toPoint().y());
            const QStringList files = DroppedFiles(drop->mimeData());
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

// Callers use this without asking first whether anything plays. A track's button is put back only
// while playing_ still names it, as the player's stopped signal may already have done so.
void AssembleDialog::StopPlaying() {
    player_.Stop();
    if (playing_ && playing_->kind == SetRow::Kind::Track) {
        playButtons_[playing_->index]->setText(Shown(text::kPlayPiece));
    }
    Ranges->ShowPlaying(std::nullopt);
    playing_.reset();
}

void AssembleDialog::Play(SetRow row, const QString& name, RowSound heard) {
    // A reason that is not empty means there is no sound to play: the row is blamed with that
    // reason, and playing_ stays empty.
    if (!heard.reason.empty()) {
        Blame(row, Shown(text::kCannotPlayPiece).arg(Native(name), Q(heard.reason)));
        return;
    }
    // The player plays from heard_, so the buffer must stay untouched until it stops. Both callers
    // run StopPlaying first; replacing the samples under a running player would pull them away
    // from it.
    heard_ = std::move(heard.samples);
    if (!player_.Play(heard_, 0, heard_.size(), heard.loop)) {
        Status->setText(Shown(text::kNoSoundOutput));
        return;
    }
    // Set once the player has really started, so that a failed start leaves no row with a stop
    // caption.
    playing_ = row;
    if (row.kind == SetRow::Kind::Track) {
        playButtons_[row.index]->setText(Shown(text::kStopPiece));
    } else {
        Ranges->ShowPlaying(row.index);
    }
}

void AssembleDialog::TogglePlay(std::size_t slot) {
    // Read before StopPlaying, which empties playing_. A press on the row that plays just ends it,
    // while a press on another row ends the old sound and goes on to start the new one.
    const bool wasThis = playing_ == SetRow::Track(slot);
    StopPlaying();
    const QString& own = rows_.File(slot);
    const auto range = own.isEmpty() ? rows_.RangeOf(slot) : std::nullopt;
    if (wasThis || (own.isEmpty() && !range)) {
        return;
    }
    // Heard as the assembly will take it: at the module's rate and in its 8 bits.
    const BusyCursor busy;
    if (range) {
        const RangeRow& r = rows_.Ranges()[*range];
        Play(SetRow::Track(slot), r.file, RangeSound(r, slot, Trim->isChecked(), Peak->value()));
    } else {
        // The trim and peak settings are handed over for a range's sound alone; a track's own file
        // is played without them.
        Play(SetRow::Track(slot), own, PieceSound(own));
    }
}

void AssembleDialog::ToggleRangePlay(std::size_t row) {
    const bool wasThis = playing_ == SetRow::Range(row);
    StopPlaying();
    const RangeRow& r = rows_.Ranges().at(row);
    if (wasThis || r.file.isEmpty()) {
        return;
    }
    const BusyCursor busy;
    // Passing nullopt in place of a slot asks for all the range's tracks rather than one.
    Play(SetRow::Range(row), r.file, RangeSound(r, std::nullopt, Trim->isChecked(), Peak->value()));
}

void AssembleDialog::LoadSet() {
    const auto outcome = LoadSetFile(rows_, boxes_);
    if (!outcome) {
        return;
    }
    if (outcome->rowsChanged) {
        StopPlaying();
        if (rows_.Ranges().empty()) {
            rows_.AddRange();
        }
        ShowRows();
    }
    // Comes after ShowRows, because the range row to be marked must be on show first.
    Blame(outcome->blamed, outcome->status);
}

void AssembleDialog::SaveSet() {
    if (const auto outcome = SaveSetFile(rows_, boxes_)) {
        Blame(outcome->blamed, outcome->status);
    }
}

void AssembleDialog::AssembleRows() {
    StopPlaying();
    // Dropped before anything can fail, so that after a refusal Result does not still hold the
    // sound of an earlier assembly.
    result_.reset();
    const RowsSet rows = rows_.AsSet();
    if (rows.refusal) {
        Refuse(*rows.refusal);
        return;
    }
    sound::AssembleOptions options;
    options.peakDbfs = Peak->value();
    options.trim = Trim->isChecked();
    options.trimMs = TrimMs->value();
    sound::AssembleResult made;
    {
        // The block ends before any refusal is shown, so the wait cursor is gone by the time the
        // message box asks for a click.
        const BusyCursor busy;
        Status->setText(Shown(text::kAssembling));
        // Assemble runs on this thread and holds up the event loop. setText alone would merely
        // schedule a repaint that comes after the work is done, so the label is painted at once.
        Status->repaint();
        made = sound::Assemble(rows.set, "/", options);
    }
    // A failure may come without a refusal of its own; one with the kStopped text then takes its
    // place, so the user is told something in either case.
    if (!made.sound) {
        Refuse(rows_.Refusal(made.refusal.value_or(
            sound::AssembleRefusal{{}, 0, TranslatedPattern(sound::text::kStopped)})));
        return;
    }
    // The result must be in place before assembled is emitted: AssembleLauncher reads Result,
    // ResultName and ReportLines while it handles the signal. The dialog closes after that.
    result_ = std::move(made.sound);
    Blame(std::nullopt, QString());
    emit assembled();
    accept();
}

QString AssembleDialog::ResultName() const {
    if (!rows_.SetPath().isEmpty()) {
        return rows_.SetPath();
    }
    // A set never saved is named by the folder of its first file.
    for (std::size_t slot = 0; slot < sound::kSlotCount; ++slot) {
        const auto range = rows_.File(slot).isEmpty() ? rows_.RangeOf(slot) : std::nullopt;
        const QString& file = range ? rows_.Ranges()[*range].file : rows_.File(slot);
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

// Both accept and reject end here, so a successful assembly, the Close button and Esc all silence
// the player. The destructor would not do, since AssembleLauncher keeps the dialog after it
// closes.
void AssembleDialog::done(int result) {
    StopPlaying();
    QDialog::done(result);
}

} // namespace oktu
