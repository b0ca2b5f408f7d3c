// The range rows of the Assemble dialog: their controls made, filled and read.
#include "RangeRowsBox.h"

#include "Language.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace oktu {

namespace {

// Builds a grid of controls, one line for each range, and keeps it in step with a copy of the rows
// handed to Show. Data comes in through Show, which rebuilds the grid when the number of rows
// differs and then fills the controls with their signals blocked. An edit goes the other way: the
// control's signal reaches Edited, which changes one value in shown_ and emits the whole range.
// Clicks and dropped files only leave as signals with the row's index. After Show, rows_ and
// shown_ run in parallel, so one index means the same row in both.
enum Column { kFirst, kTo, kLast, kFile, kChoose, kFrom, kSpeedTo, kUpTo, kSeconds, kPlay, kClear };

// A speed or a length shown as the set file writes it ("1.25", not "1.250000"): a set file's
// number is shown as it is and kept as it is until the user changes it.
class NumberBox : public QDoubleSpinBox {
  public:
    NumberBox(double low, double high, double step, QWidget* parent) : QDoubleSpinBox(parent) {
        // Must come before setRange, which rounds its limits to the decimals in force: at the
        // default two, a low of 1e-6 would become 0.
        setDecimals(6);
        setRange(low, high);
        setSingleStep(step);
        setKeyboardTracking(false); // one edit for a number typed, not one per key
    }
    QString textFromValue(double value) const override {
        // The fewest digits that read back as the same double, and 'f' keeps exponents out: the
        // lowest speed reads 0.000001, not 1e-06.
        return locale().toString(value, 'f', QLocale::FloatingPointShortest);
    }
};

} // namespace

QStringList DroppedFiles(const QMimeData* data) {
    QStringList files;
    if (data == nullptr) {
        return files;
    }
    for (const QUrl& url : data->urls()) {
        // A web address is skipped and does not spoil the list, so a mixed drag keeps its local
        // files, in the order carried.
        if (url.isLocalFile()) {
            files << url.toLocalFile();
        }
    }
    return files;
}

RangeRowsBox::RangeRowsBox(QWidget* parent) : QGroupBox(Shown(text::kRangesTitle), parent) {
    setObjectName("AssembleRanges");
    auto* layout = new QVBoxLayout(this);
    grid_ = new QWidget(this);
    layout->addWidget(grid_);
    add_ = new QPushButton(Shown(text::kAddRange), this);
    add_->setObjectName("AddRange");
    connect(add_, &QPushButton::clicked, this, &RangeRowsBox::addClicked);
    auto* hint = new QLabel(Shown(text::kRangesHint), this);
    hint->setWordWrap(true);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(add_);
    bottom->addWidget(hint, 1);
    layout->addLayout(bottom);
    Build(0);
}

void RangeRowsBox::Build(std::size_t count) {
    auto* grid = new QWidget(this);
    auto* cells = new QGridLayout(grid);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setHorizontalSpacing(4);
    // Spans the first track, the "to" and the last track; the speeds' heading spans kFrom to kUpTo
    // in the same way.
    cells->addWidget(new QLabel(Shown(text::kRangeTracksColumn), grid), 0, kFirst, 1, 3);
    cells->addWidget(new QLabel(Shown(text::kRangeFileColumn), grid), 0, kFile);
    cells->addWidget(new QLabel(Shown(text::kRangeSpeedsColumn), grid), 0, kFrom, 1, 3);
    cells->addWidget(new QLabel(Shown(text::kRangeLengthColumn), grid), 0, kSeconds);
    cells->setColumnStretch(kFile, 1);
    // Drops only the pointers: the old controls belong to the old grid and live until it is
    // deleted. As eventFilter compares with rows_, it no longer handles drags on the old File
    // fields.
    rows_.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const int row = static_cast<int>(i) + 1;
        RangeRowControls c;
        const auto trackBox = [grid](const QString& tip) {
            auto* box = new QSpinBox(grid);
            // Slots count from 0 and tracks from 1, so a track shown as 5 is slot 4; the
            // valueChanged handlers below take the 1 off again.
            box->setRange(static_cast<int>(sound::kFirstRunningSlot) + 1,
                          static_cast<int>(sound::kLastRunningSlot) + 1);
            box->setToolTip(tip);
            box->setKeyboardTracking(false);
            return box;
        };
        const auto button = [grid](const QString& caption) {
            auto* b = new QToolButton(grid);
            b->setText(caption);
            b->setFocusPolicy(Qt::StrongFocus);
            return b;
        };
        c.First = trackBox(Shown(text::kRangeFirstTip));
        c.Last = trackBox(Shown(text::kRangeLastTip));
        c.File = new QLineEdit(grid);
        c.File->setReadOnly(true);
        // Without this Qt sends the field no drag events; the filter then answers them, since a
        // read-only QLineEdit takes no drop of its own.
        c.File->setAcceptDrops(true);
        c.File->installEventFilter(this);
        c.File->setMinimumWidth(160);
        c.Choose = button(Shown(text::kChoosePiece));
        // The low limit is the smallest step six decimals can hold, which keeps a speed of 0 from
        // being entered.
        c.From = new NumberBox(1e-6, sound::kMaxSpeed, 0.05, grid);
        c.From->setToolTip(Shown(text::kRangeFromTip));
        c.To = new NumberBox(1e-6, sound::kMaxSpeed, 0.05, grid);
        c.To->setToolTip(Shown(text::kRangeToTip));
        c.Seconds =
            new NumberBox(sound::kShortestRangeSeconds, sound::kLongestRangeSeconds, 0.1, grid);
        c.Seconds->setSuffix(Shown(text::kRangeSeconds));
        c.Seconds->setToolTip(Shown(text::kRangeLengthTip));
        c.Play = button(Shown(text::kPlayPiece));
        c.Play->setToolTip(Shown(text::kRangePlayTip));
        c.Clear = button(Shown(text::kClearPiece));
        // The keyboard's order is the reading order.
        cells->addWidget(c.First, row, kFirst);
        cells->addWidget(new QLabel(Shown(text::kRangeTo), grid), row, kTo);
        cells->addWidget(c.Last, row, kLast);
        cells->addWidget(c.File, row, kFile);
        cells->addWidget(c.Choose, row, kChoose);
        cells->addWidget(c.From, row, kFrom);
        cells->addWidget(new QLabel(Shown(text::kRangeTo), grid), row, kSpeedTo);
        cells->addWidget(c.To, row, kUpTo);
        cells->addWidget(c.Seconds, row, kSeconds);
        cells->addWidget(c.Play, row, kPlay);
        cells->addWidget(c.Clear, row, kClear);
        // Connected only after the range is set: setRange lifts the box's starting 0 to the lowest
        // track, which would otherwise arrive in Edited as an edit.
        connect(c.First, &QSpinBox::valueChanged, this, [this, i](int track) {
            Edited(i, [track](sound::SpeedRange& r) {
                r.first = static_cast<std::size_t>(track - 1);
            });
        });
        connect(c.Last, &QSpinBox::valueChanged, this, [this, i](int track) {
            Edited(i,
                   [track](sound::SpeedRange& r) { r.last = static_cast<std::size_t>(track - 1); });
        });
        connect(c.From, &QDoubleSpinBox::valueChanged, this,
                [this, i](double v) { Edited(i, [v](sound::SpeedRange& r) { r.from = v; }); });
        connect(c.To, &QDoubleSpinBox::valueChanged, this,
                [this, i](double v) { Edited(i, [v](sound::SpeedRange& r) { r.to = v; }); });
        connect(c.Seconds, &QDoubleSpinBox::valueChanged, this,
                [this, i](double v) { Edited(i, [v](sound::SpeedRange& r) { r.seconds = v; }); });
        connect(c.Choose, &QToolButton::clicked, this, [this, i] { emit chooseClicked(i); });
        connect(c.Play, &QToolButton::clicked, this, [this, i] { emit playClicked(i); });
        connect(c.Clear, &QToolButton::clicked, this, [this, i] { emit clearClicked(i); });
        rows_.push_back(c);
    }
    // The old controls may be the sender of the signal that brought this change: they go later.
    layout()->replaceWidget(grid_, grid);
    // Out of the layout but still a child of the box, the old grid would stay visible until the
    // event loop deletes it.
    grid_->hide();
    grid_->deleteLater();
    grid_ = grid;
    if (!rows_.empty()) {
        // New widgets join the end of the tab order, behind the older add_; this moves add_ after
        // the last row's Clear.
        setTabOrder(rows_.back().Clear, add_);
    }
}

void RangeRowsBox::Show(const std::vector<RangeRow>& rows) {
    // Both counts are compared because Fill uses one index for both vectors.
    if (rows.size() != shown_.size() || rows_.size() != rows.size()) {
        shown_ = rows;
        Build(rows.size());
    }
    shown_ = rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Fill(i);
    }
    // A new grid has fresh buttons and palettes, so both marks are put on again. They go by index:
    // with playing_ at 1, the second row reads "Stop" whatever it now holds.
    ShowPlaying(playing_);
    ShowBlamed(blamed_);
}

void RangeRowsBox::Fill(std::size_t i) {
    const RangeRow& r = shown_[i];
    const RangeRowControls& c = rows_[i];
    // Unblocked, setValue would come back through Edited as if the user had typed. What the box
    // rounds or clamps so changes only the display: 1.23456789 shows as 1.234568 while shown_
    // keeps all its digits.
    const QSignalBlocker b1(c.First), b2(c.Last), b3(c.From), b4(c.To), b5(c.Seconds);
    c.First->setValue(static_cast<int>(r.range.first) + 1);
    c.Last->setValue(static_cast<int>(r.range.last) + 1);
    c.From->setValue(r.range.from);
    c.To->setValue(r.range.to);
    c.Seconds->setValue(r.range.seconds);
    c.File->setText(QDir::toNativeSeparators(r.file));
    c.File->setToolTip(c.File->text());
    c.Play->setEnabled(!r.file.isEmpty());
}

void RangeRowsBox::Edited(std::size_t row, const std::function<void(sound::SpeedRange&)>& change) {
    if (row >= shown_.size()) {
        return;
    }
    // Works on a copy because the signal passes a reference: a slot that calls Show replaces
    // shown_, and a reference into it could dangle.
    sound::SpeedRange range = shown_[row].range;
    change(range);
    // Stored before the signal, so that edits add up: after "from" is set to 1.5, an edit of "to"
    // sends both new values.
    shown_[row].range = range;
    emit rangeEdited(row, range);
}

void RangeRowsBox::ShowPlaying(std::optional<std::size_t> row) {
    playing_ = row;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // An empty optional equals no index, so nullopt sets every button back to "Play".
        rows_[i].Play->setText(Shown(playing_ == i ? text::kStopPiece : text::kPlayPiece));
    }
}

void RangeRowsBox::ShowBlamed(std::optional<std::size_t> row) {
    blamed_ = row;
    // Only the two colours of the blame are set: the rest follows the dialog's palette.
    QPalette blame;
    blame.setColor(QPalette::Base, QColor(255, 205, 205));
    blame.setColor(QPalette::Text, Qt::black);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // A default palette lets the field inherit its colours again, which also clears the row
        // blamed before.
        rows_[i].File->setPalette(blamed_ == i ? blame : QPalette());
    }
}

bool RangeRowsBox::eventFilter(QObject* watched, QEvent* event) {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (watched != rows_[i].File) {
            continue;
        }
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Drag enter and move events derive from QDropEvent, so one cast serves both.
            auto* drag = static_cast<QDropEvent*>(event);
            if (!DroppedFiles(drag->mimeData()).isEmpty()) {
                drag->acceptProposedAction();
            } else {
                drag->ignore();
            }
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList files = DroppedFiles(drop->mimeData());
            if (!files.isEmpty()) {
                drop->acceptProposedAction();
                // A slot may call Show and rebuild the rows here, so nothing after this line may
                // use rows_[i].
                emit filesDropped(i, files);
            }
            return true;
        }
        default:
            // Returning true here would swallow the field's painting, keys and focus.
            return QGroupBox::eventFilter(watched, event);
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace oktu
