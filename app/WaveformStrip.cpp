// The waveform strip: its buttons and scroll bar, the markers read from the fields, drags written
// back to them, and playback.
#include "WaveformStrip.h"

#include "Language.h"

#include "LabelFile.h"
#include "TimeText.h"
#include "TrackSettings.h"

#include <QLabel>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace oktu {

namespace {

// Inside the strip: the button row, the canvas, the scroll bar, and a margin under it.
constexpr int kMargin = 16;
constexpr int kButtonTop = 6;
constexpr int kButtonHeight = 24;
constexpr int kViewTop = 34;
constexpr int kScrollGap = 2;
constexpr int kScrollHeight = 16;
constexpr int kBottom = 6;
// "Smooth loops" and its range after the label buttons; the view's span after them.
constexpr int kSmoothLeft = kMargin + 232;
constexpr int kSmoothWidth = 92;
constexpr int kRangeWidth = 64;
// The label buttons end at 242 and "Smooth loops" starts at 248, so this comes to 248 + 92 + 4 +
// 64 + 8 = 416. It is only a lower bound: LayOut moves the text further right as the row grows.
constexpr int kInfoLeft = kSmoothLeft + kSmoothWidth + 4 + kRangeWidth + 8;

QString Seconds(double samples, int decimals) {
    return QString::number(samples / kModuleRate, 'f', decimals);
}

} // namespace

// Without an output the strip makes and owns one; a given output stays the caller's and has to
// outlive the strip. The initialisers build on each other, so the members must stay declared in
// the order ownOutput_, output_, player_.
WaveformStrip::WaveformStrip(AudioOutput* output, ResampleFactory resample, QWidget* parent)
    : QWidget(parent), ownOutput_(output == nullptr ? std::make_unique<QtAudioOutput>() : nullptr),
      output_(output == nullptr ? *ownOutput_ : *output), player_(output_, std::move(resample)) {
    auto button = [this](const char* name, const QString& caption, const QString& hint,
                         QRect geometry) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(caption);
        b->setToolTip(hint);
        // Tab reaches it after the fields; a click leaves the focus where it was.
        b->setFocusPolicy(Qt::TabFocus);
        b->setGeometry(geometry);
        return b;
    };
    ImportLabels = button("ImportLabels", text::kImportLabels, QString(),
                          {kMargin, kButtonTop, 110, kButtonHeight});
    ExportLabels = button("ExportLabels", text::kExportLabels, QString(),
                          {kMargin + 116, kButtonTop, 110, kButtonHeight});
    // The x of 0 for these three buttons is a placeholder: LayOut places them from the right edge.
    FitButton = button("FitButton", text::kFit, text::kFitHint, {0, kButtonTop, 44, kButtonHeight});
    ZoomInButton = button("ZoomInButton", text::kZoomIn, text::kZoomInHint,
                          {0, kButtonTop, 28, kButtonHeight});
    ZoomOutButton = button("ZoomOutButton", text::kZoomOut, text::kZoomOutHint,
                           {0, kButtonTop, 28, kButtonHeight});
    SmoothLoops = button("SmoothLoops", text::kSmoothLoops, QString(),
                         {kSmoothLeft, kButtonTop, kSmoothWidth, kButtonHeight});
    LoopRange = new QSpinBox(this);
    LoopRange->setObjectName("LoopRange");
    LoopRange->setRange(0, kLoopRangeMaxMs);
    LoopRange->setValue(kLoopRangeDefaultMs);
    // TranslateCaptions has no case for a spin box's suffix, so it is translated here.
    LoopRange->setSuffix(Shown(text::kLoopRangeSuffix));
    LoopRange->setToolTip(Shown(text::kLoopRangeHint));
    // Reached by Tab and by a click: the editor inside it takes the focus for it.
    LoopRange->setFocusPolicy(Qt::StrongFocus);
    LoopRange->setGeometry(kSmoothLeft + kSmoothWidth + 4, kButtonTop, kRangeWidth, kButtonHeight);
    // QRect::right() is the last pixel inside, so one more gives the first free one: 344 + 64 =
    // 408.
    rowEnd_ = LoopRange->geometry().right() + 1;
    Info = new QLabel(this);
    Info->setObjectName("WaveInfo");
    Info->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    View = new WaveformView(this);
    View->setObjectName("Waveform");
    View->setToolTip(Shown(text::kStripHint));
    ScrollBar = new QScrollBar(Qt::Horizontal, this);
    ScrollBar->setObjectName("WaveScrollBar");
    ScrollBar->setFocusPolicy(Qt::NoFocus);
    setMinimumHeight(kMinimumHeight);
    resize(825, kHeight);
    // Called directly because Qt holds back the resize event of a widget not yet shown. It moves
    // the buttons, Info, View and ScrollBar, so all of them must exist by now.
    LayOut();

    connect(ImportLabels, &QToolButton::clicked, this, &WaveformStrip::importLabelsClicked);
    connect(ExportLabels, &QToolButton::clicked, this, &WaveformStrip::exportLabelsClicked);
    connect(SmoothLoops, &QToolButton::clicked, this, &WaveformStrip::smoothLoopsClicked);
    connect(FitButton, &QToolButton::clicked, View, &WaveformView::Fit);
    connect(ZoomInButton, &QToolButton::clicked, View,
            [this] { View->ZoomAt(2.0, View->width() / 2.0); });
    connect(ZoomOutButton, &QToolButton::clicked, View,
            [this] { View->ZoomAt(0.5, View->width() / 2.0); });
    connect(View, &WaveformView::viewChanged, this, [this] {
        SyncScrollBar();
        ShowInfo();
    });
    // One step of the bar is one pixel of the canvas: value 100 at 50 samples per pixel starts the
    // view at sample 5000. While syncing_ is set the change came from the view itself, and sending
    // it back would round the view to whole pixels.
    connect(ScrollBar, &QScrollBar::valueChanged, this, [this](int value) {
        if (!syncing_) {
            View->SetView(value * View->SamplesPerPixel(), View->SamplesPerPixel());
        }
    });
    connect(View, &WaveformView::markerDragged, this, &WaveformStrip::markerPlaced);
    connect(View, &WaveformView::markerDragFinished, this, &WaveformStrip::markerDragFinished);
    connect(View, &WaveformView::trackClicked, this, [this](int track) { PlayTrack(track); });
    connect(View, &WaveformView::playToggleRequested, this, &WaveformStrip::TogglePlay);
    connect(View, &WaveformView::stopRequested, this, &WaveformStrip::StopPlaying);
    connect(&player_, &TrackPlayer::positionChanged, View, &WaveformView::SetPlayCursor);
    // StopPlaying leaves playing_ and the cursor alone and relies on this signal to reset them, so
    // a stop asked for and one the player reports by itself end in the same state.
    connect(&player_, &TrackPlayer::stopped, this, [this] {
        playing_ = 0;
        View->SetPlayCursor(-1);
        ShowInfo();
    });
    SyncScrollBar();
}

void WaveformStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}

// The right-hand buttons are placed from the right edge inwards. At a width of 825 the edge is
// 809, which puts Fit at 765, zoom in at 731 and zoom out at 699.
void WaveformStrip::LayOut() {
    const int width = std::max(0, this->width() - 2 * kMargin);
    const int right = kMargin + width;
    FitButton->move(right - 44, kButtonTop);
    ZoomInButton->move(right - 44 - 6 - 28, kButtonTop);
    ZoomOutButton->move(right - 44 - 6 - 28 - 4 - 28, kButtonTop);
    // With no added buttons rowEnd_ is 408 and the text starts at 422; in a strip 825 wide that
    // leaves it 269 pixels. On a narrow strip its width stops at 0 instead of going negative.
    const int infoLeft = std::max(kInfoLeft, rowEnd_ + 14);
    Info->setGeometry(infoLeft, kButtonTop, std::max(0, ZoomOutButton->x() - 8 - infoLeft),
                      kButtonHeight);
    // The canvas takes what the fixed rows leave, the height less 58: 242 pixels of 300.
    const int viewHeight = std::max(0, height() - kViewTop - kScrollGap - kScrollHeight - kBottom);
    View->setGeometry(kMargin, kViewTop, width, viewHeight);
    ScrollBar->setGeometry(kMargin, kViewTop + viewHeight + kScrollGap, width, kScrollHeight);
}

// Appends a button made elsewhere to the row; as a child it then belongs to the strip. The first
// one lands at 414, and with a width of 80 it moves rowEnd_ to 494. Calls therefore fix the order
// from left to right.
void WaveformStrip::AddRowButton(QToolButton* button, int width) {
    button->setParent(this);
    button->setFocusPolicy(Qt::TabFocus);
    button->setGeometry(rowEnd_ + 6, kButtonTop, width, kButtonHeight);
    // setParent hides a widget, so it has to be shown again.
    button->show();
    rowEnd_ = button->geometry().right() + 1;
    // Only after rowEnd_ has moved, since Info's left edge is computed from it.
    LayOut();
}

// Playback was started on the samples the view holds, so it is stopped before they are replaced.
// The selected track belonged to the old sound and is dropped as well.
void WaveformStrip::SetSound(std::span<const std::uint8_t> samples) {
    StopPlaying();
    View->SelectTrack(0);
    View->SetSound(samples);
}

void WaveformStrip::ShowFieldText(int field, const QString& fieldText) {
    if (field > WaveformView::kMarkerCount) {
        return; // a parameter
    }
    const std::string text = fieldText.toStdString();
    std::optional<std::int64_t> sample;
    if (IsNumberText(text)) {
        try {
            sample = SampleOfTime(TextToFloat(text));
        } catch (const ConversionError&) {
            // beyond a float: no marker, as for any text that is not a time
        }
    }
    // Also reached with sample empty, so that a marker from the field's earlier text does not stay
    // behind.
    View->SetMarker(field, sample);
}

// The bar counts in pixels at the present zoom. A sound of 1,000,000 samples at 1000 per pixel is
// 1000 pixels long; on a canvas of 800 the maximum is 200, and a first sample of 50,000 gives the
// value 50. A sound that fits the canvas gives a maximum of 0.
void WaveformStrip::SyncScrollBar() {
    const double spp = View->SamplesPerPixel();
    const double total = static_cast<double>(View->Sound().size()) / spp;
    const int maximum = static_cast<int>(std::max(0.0, std::ceil(total - View->width())));
    // Set before setRange, not just around setValue: a shrinking range can already change the
    // value and emit valueChanged.
    syncing_ = true;
    ScrollBar->setRange(0, maximum);
    ScrollBar->setPageStep(View->width());
    ScrollBar->setSingleStep(std::max(1, View->width() / 16));
    ScrollBar->setValue(static_cast<int>(std::lround(View->FirstSample() / spp)));
    syncing_ = false;
}

void WaveformStrip::ShowInfo() {
    // A playing track takes precedence over the view's span, so zooming or scrolling during
    // playback keeps its name shown. Tracks count from 1, the names from 0.
    if (playing_ != 0) {
        const QString name = Shown(text::kRegionNames[static_cast<std::size_t>(playing_ - 1)]);
        Info->setText(Shown(player_.Loops() ? text::kPlayingLoop : text::kPlayingOnce).arg(name));
        return;
    }
    if (View->Sound().empty()) {
        Info->clear();
        return;
    }
    // Enough decimals to tell the two ends apart at this zoom.
    const double span = View->width() * View->SamplesPerPixel() / kModuleRate;
    // A view of 10 s gets 1 decimal; one of 0.05 s gets ceil(1.3) + 2 = 4.
    const int decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(span))) + 2, 1, 5);
    Info->setText(Shown(text::kViewSpan)
                      .arg(Seconds(View->FirstSample(), decimals),
                           Seconds(View->SampleAt(View->width()), decimals)));
}

// The track is selected even when it cannot be played. Without a span nothing else happens, and a
// track already sounding goes on. An empty loop leaves the choice to TrackLoops; a given value
// overrides it.
void WaveformStrip::PlayTrack(int track, std::optional<bool> loop) {
    View->SelectTrack(track);
    const auto span = View->TrackSpan(track);
    if (!span) {
        return;
    }
    // A track end before the sound (a negative time) plays from the sound's start.
    const auto begin = static_cast<std::size_t>(std::max<std::int64_t>(span->begin, 0));
    const auto end = static_cast<std::size_t>(std::max<std::int64_t>(span->end, 0));
    if (!player_.Play(View->Sound(), begin, end, loop.value_or(WaveformView::TrackLoops(track)))) {
        emit logLine(text::kNoSoundOutput);
        return;
    }
    // Set after Play, so that a stopped signal raised while Play replaces an earlier track cannot
    // clear the new number. It follows Playing(), not Play's result, so Info never names a track
    // that is not sounding.
    playing_ = player_.Playing() ? track : 0;
    ShowInfo();
}

void WaveformStrip::TogglePlay() {
    if (player_.Playing()) {
        StopPlaying();
    } else if (View->SelectedTrack() != 0) {
        PlayTrack(View->SelectedTrack());
    }
}

// Whatever is playing is stopped, even if it is another track than the one asked for; a second
// call then starts that one. Field 0 stands for the selected track, and a track of 0 plays
// nothing.
void WaveformStrip::TogglePlayOf(int field, std::optional<bool> loop) {
    if (player_.Playing()) {
        StopPlaying();
        return;
    }
    const int track = field != 0 ? WaveformView::TrackEndedBy(field) : View->SelectedTrack();
    if (track != 0) {
        PlayTrack(track, loop);
    }
}

void WaveformStrip::StopPlaying() {
    player_.Stop();
}

} // namespace oktu
