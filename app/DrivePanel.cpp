// The Drive panel: its controls, the model made from the fields and played through the strip's
// player, what is heard shown on the strip and in the panel, and the loop-end steps graded.
#include "DrivePanel.h"

#include "Language.h"

#include "FieldsModel.h"
#include "ImageDocument.h"
#include "LabelFile.h"
#include "Playback.h"
#include "StatusLog.h"
#include "StepSeams.h"
#include "UserText.h"
#include "WaveformStrip.h"
#include "WindowControls.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace oktu {

namespace {

constexpr int kRefreshMs = 200; // the steps are graded once a run of edits pauses
constexpr int kLeft = 10;
// The width left for controls: the panel is kDrivePanelWidth - 8 wide, as the constructor sets it,
// less a margin of kLeft on both sides.
constexpr int kInner = kDrivePanelWidth - 8 - 2 * kLeft;
constexpr int kCrossfadeDefaultMs = 20;
constexpr int kCrossfadeMaxMs = 1000;

// The lowest whole percent of a band: where the throttle's keys put it.
int BandStart(int band) {
    // Rounded up, because rounding down could fall into the band before: a band that begins at
    // 18.75 percent is entered at 19, while 18 still belongs to its neighbour.
    return static_cast<int>(std::ceil(band * 100.0 / drive::kThrottleBands));
}

int BandOf(int percent) {
    // Running tracks are numbered on from kIdle, so idle comes out as band 0.
    return drive::ThrottleTrack(percent) - drive::kIdle;
}

// The throttle in percent; its keys move it by whole bands, so that each press is one running
// track, as the module reads it.
class ThrottleSlider : public QSlider {
  public:
    using QSlider::QSlider;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        // A step counts from the band the value lies in, not from the value itself. From the
        // middle of band 3, Right goes to the start of band 4 and Left to the start of band 2. The
        // clamp keeps page steps within the first and last band.
        const int band = BandOf(value());
        const auto by = [band](int bands) {
            return BandStart(std::clamp(band + bands, 0, drive::kThrottleBands - 1));
        };
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Right:
            setValue(by(1));
            break;
        case Qt::Key_Down:
        case Qt::Key_Left:
            setValue(by(-1));
            break;
        case Qt::Key_PageUp:
            setValue(by(4));
            break;
        case Qt::Key_PageDown:
            setValue(by(-4));
            break;
        case Qt::Key_Home:
            setValue(0);
            break;
        case Qt::Key_End:
            setValue(100);
            break;
        default:
            // Returns before the accept below, so that QSlider itself decides whether it used the
            // key.
            QSlider::keyPressEvent(event);
            return;
        }
        event->accept();
    }
};

QString TrackName(int track) {
    // Track numbers count from 1 and the names from 0. Silence has no name in that list, so it
    // must be caught before the index is taken.
    return track == drive::kSilence
               ? Shown(text::kSilenceHeard)
               : Shown(text::kRegionNames[static_cast<std::size_t>(track - 1)]);
}

QString SwitchText(const drive::Switch& s) {
    const QString from = TrackName(s.from);
    const QString to = TrackName(s.to);
    // Tested first, so that the jump's wording below can read the measure knowing it is there. A
    // switch without a measure is worded as a crossfade.
    if (s.join == drive::SwitchJoin::Crossfade || !s.measure) {
        return Shown(text::kStepCrossfade).arg(from, to);
    }
    if (s.join == drive::SwitchJoin::RunsOn) {
        return Shown(text::kStepRunsOn).arg(from, to);
    }
    return Shown(text::kStepJump)
        .arg(from, to, Shown(sound::GradeName(sound::GradeSeam(*s.measure))),
             QString::number(*s.measure, 'f', 3));
}

QIcon GradeIcon(const drive::Switch& s) {
    QPixmap square(10, 10);
    square.fill(Qt::transparent);
    QPainter p(&square);
    p.setPen(Qt::black);
    p.setBrush(SeamColour(sound::GradeSeam(s.measure.value_or(0.0))));
    // A one-pixel pen draws a rectangle one pixel larger than its size each way, so 9 by 9 fills
    // the square of 10 by 10.
    p.drawRect(0, 0, 9, 9);
    return QIcon(square);
}

} // namespace

// The geometry is set before Build, which sizes the steps list from the panel's height, and Wire
// connects the controls that Build makes. The hide at the end is explicit because SetShown and
// FieldsChanged go by isHidden, which is the panel's own state, not whether the window is on
// screen.
DrivePanel::DrivePanel(Parts parts, QWidget* area) : QGroupBox(area), parts_(parts), area_(area) {
    setObjectName("DrivePanel");
    setTitle(Shown(text::kDrive));
    setGeometry(kControlsWidth + 4, 2, kDrivePanelWidth - 8, kControlsHeight - 4);
    Build();
    Wire();
    hide();
}

// The sound runs in the strip's player, which does not belong to the panel, and the playing source
// holds its own share of the engine. Without this it could play on after the panel is gone.
DrivePanel::~DrivePanel() {
    Silence();
}

void DrivePanel::Build() {
    DriveButton = new QToolButton; // the strip puts it in its row
    DriveButton->setObjectName("DriveButton");
    DriveButton->setText(Shown(text::kDrive));
    DriveButton->setCheckable(true);
    // Buttons never take the focus, as the window's others: their Alt keys press them.
    const auto button = [this](const char* name, const char* caption, const QString& hint,
                               QRect geometry) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(caption);
        b->setToolTip(hint);
        b->setFocusPolicy(Qt::NoFocus);
        b->setGeometry(geometry);
        return b;
    };
    // Three buttons with two gaps of 6 pixels between them fill the inner width.
    const int third = (kInner - 12) / 3;
    StartButton =
        button("DriveStart", text::kStartEngine, text::kStartEngineHint, {kLeft, 20, third, 26});
    StopButton = button("DriveStop", text::kStopEngine, text::kStopEngineHint,
                        {kLeft + third + 6, 20, third, 26});
    GunButton = button("DriveGun", text::kFireGun, text::kFireGunHint,
                       {kLeft + 2 * (third + 6), 20, third, 26});

    ThrottleLabel = new QLabel(text::kThrottle, this);
    ThrottleLabel->setGeometry(kLeft, 54, 70, 18);
    ThrottleValue = new QLabel(this);
    ThrottleValue->setObjectName("DriveThrottleValue");
    ThrottleValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ThrottleValue->setGeometry(kLeft + 70, 54, kInner - 70, 18);
    Throttle = new ThrottleSlider(Qt::Horizontal, this);
    Throttle->setObjectName("DriveThrottle");
    Throttle->setRange(0, 100);
    Throttle->setTickPosition(QSlider::TicksBelow);
    Throttle->setTickInterval(25);
    Throttle->setToolTip(Shown(text::kThrottleHint));
    Throttle->setGeometry(kLeft, 72, kInner, 26);
    ThrottleLabel->setBuddy(Throttle);

    SwitchLabel = new QLabel(text::kSwitch, this);
    SwitchLabel->setGeometry(kLeft, 106, 50, 22);
    SwitchRule = new QComboBox(this);
    SwitchRule->setObjectName("DriveSwitchRule");
    // The order is part of the code's logic: Rule takes index 1 as at once and 2 as a crossfade,
    // with the loop end as the default, and Wire enables the milliseconds at index 2. A new entry
    // in between would shift them.
    SwitchRule->addItems({text::kAtLoopEnd, text::kAtOnce, text::kCrossfadeOf});
    SwitchRule->setToolTip(Shown(text::kSwitchHint));
    SwitchRule->setGeometry(kLeft + 50, 104, kInner - 50 - 72, 24);
    SwitchLabel->setBuddy(SwitchRule);
    CrossfadeMs = new QSpinBox(this);
    CrossfadeMs->setObjectName("DriveCrossfadeMs");
    CrossfadeMs->setRange(1, kCrossfadeMaxMs);
    CrossfadeMs->setValue(kCrossfadeDefaultMs);
    CrossfadeMs->setSuffix(Shown(text::kMilliseconds));
    CrossfadeMs->setEnabled(false);
    CrossfadeMs->setGeometry(kLeft + kInner - 68, 104, 68, 24);

    CourseButton = button(
        "DriveCourse", text::kPlayCourse,
        Shown(text::kPlayCourseHint).arg(drive::kCourseRampSeconds).arg(drive::kCourseHoldSeconds),
        {kLeft, 136, kInner, 26});

    const auto lines = [this](const char* name, int top, int height) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setGeometry(kLeft, top, kInner, height);
        return l;
    };
    State = lines("DriveState", 170, 30);
    State->setText(Shown(text::kEngineOff));
    LastSwitch = lines("DriveLastSwitch", 200, 30);
    Message = lines("DriveMessage", 230, 30);
    QPalette red = Message->palette();
    red.setColor(QPalette::WindowText, looks::kStop);
    Message->setPalette(red);
    StepsHeading = lines("DriveStepsHeading", 262, 16);
    StepsHeading->setText(Shown(text::kStepsHeading));
    Steps = new QListWidget(this);
    Steps->setObjectName("DriveSteps");
    Steps->setToolTip(Shown(text::kStepsHint));
    Steps->setGeometry(kLeft, 280, kInner, height() - 280 - 6);

    // The keys go from the throttle to the rule, its crossfade and the steps.
    setFocusPolicy(Qt::NoFocus);
    QWidget::setTabOrder(Throttle, SwitchRule);
    QWidget::setTabOrder(SwitchRule, CrossfadeMs);
    QWidget::setTabOrder(CrossfadeMs, Steps);
    // Keys go to the child that has the focus, so the filter sits on every child, inner ones such
    // as the spin box's line edit included. A control made after this loop would miss the Esc
    // handling. DriveButton is not reached, as it has no parent yet.
    for (QWidget* w : findChildren<QWidget*>()) {
        w->installEventFilter(this);
    }
    // The slider already stands at its first value and its signal is not connected yet, so the
    // text has to be written once by hand.
    ShowThrottle();
}

void DrivePanel::Wire() {
    connect(DriveButton, &QToolButton::toggled, this, &DrivePanel::SetShown);
    connect(StartButton, &QToolButton::clicked, this, &DrivePanel::StartClick);
    connect(StopButton, &QToolButton::clicked, this, &DrivePanel::StopClick);
    connect(GunButton, &QToolButton::clicked, this, &DrivePanel::GunClick);
    connect(CourseButton, &QToolButton::clicked, this, &DrivePanel::CourseClick);
    connect(Throttle, &QSlider::valueChanged, this, &DrivePanel::ThrottleMoved);
    const auto ruleChanged = [this] {
        CrossfadeMs->setEnabled(SwitchRule->currentIndex() == 2);
        // A running engine takes the new rule as it plays; without one, PowerOn reads the rule at
        // the next start.
        if (live_) {
            live_->SetRule(Rule());
        }
    };
    connect(SwitchRule, &QComboBox::currentIndexChanged, this, ruleChanged);
    connect(CrossfadeMs, &QSpinBox::valueChanged, this, ruleChanged);

    TrackPlayer& player = parts_.strip.Player();
    connect(&player, &TrackPlayer::positionChanged, this, &DrivePanel::Heard);
    connect(&player, &TrackPlayer::stopped, this, [this] {
        // The player is shared with the strip, so its end concerns the panel only while an engine
        // of the panel's is live.
        if (live_) {
            Stopped();
        }
    });
    refresh_.setSingleShot(true);
    refresh_.setInterval(kRefreshMs);
    connect(&refresh_, &QTimer::timeout, this, &DrivePanel::Refresh);
    connect(&parts_.fields, &FieldsModel::fieldsChanged, this, &DrivePanel::FieldsChanged);
    connect(&parts_.document, &ImageDocument::changed, this, &DrivePanel::FieldsChanged);
}

drive::SwitchRule DrivePanel::Rule() const {
    switch (SwitchRule->currentIndex()) {
    case 1:
        return {drive::SwitchKind::AtOnce, 0};
    case 2:
        // Held to at least one sample, so that a crossfade never has length zero.
        return {drive::SwitchKind::Crossfade,
                std::max<std::int64_t>(1, drive::MillisecondsToSamples(CrossfadeMs->value()))};
    default:
        return {};
    }
}

// ---- Showing and hiding ------------------------------------------------------------------------
void DrivePanel::SetShown(bool shown) {
    // Makes a call that changes nothing harmless, so the window is not resized twice for the same
    // state.
    if (shown == !isHidden()) {
        return;
    }
    if (!shown) {
        Silence();
    }
    setVisible(shown);
    // KeyPressed shows and hides the panel without the button, so the button is brought into step
    // here. Its signals are blocked because toggled is connected to this very method.
    const QSignalBlocker quiet(DriveButton);
    DriveButton->setChecked(shown);
    Resize(shown);
    // Edits made while the panel was hidden only set stale_; the steps are graded now, when they
    // can be seen.
    if (shown && stale_) {
        Refresh();
    }
}

void DrivePanel::KeyPressed() {
    QWidget* focus = QApplication::focusWidget();
    // The key does one of two things. With the focus inside the panel it hides the panel and gives
    // the focus back to where it was. Otherwise, even if the panel is already open, it remembers
    // the current focus and goes to the throttle.
    if (!isHidden() && isAncestorOf(focus)) {
        SetShown(false);
        if (focusBefore_) {
            focusBefore_->setFocus(Qt::ShortcutFocusReason);
        }
        return;
    }
    focusBefore_ = focus;
    SetShown(true);
    Throttle->setFocus(Qt::ShortcutFocusReason);
}

void DrivePanel::Resize(bool shown) {
    const int needed = kControlsWidth + kDrivePanelWidth;
    const int room = area_->width(); // before its new minimum widens it within the scrolled view
    area_->setMinimumWidth(shown ? needed : kControlsWidth);
    QWidget* form = window();
    if (form == this || form->isMaximized() || form->isFullScreen()) {
        // A window that fills the screen keeps its size, and 0 is noted so that hiding the panel
        // later does not shrink it by an old amount.
        grownBy_ = 0;
        return;
    }
    if (!shown) {
        if (grownBy_ > 0) {
            // Takes back just what was added, so the user's own resizing survives: a window grown
            // by 40 and then dragged to 1100 goes to 1060.
            form->resize(form->width() - grownBy_, form->height());
        }
        grownBy_ = 0;
        return;
    }
    // As much wider as the panel needs and the screen has room for; beyond that, the window
    // scrolls as it does when it is small.
    int grow = std::max(0, needed - room);
    if (const QScreen* screen = form->screen(); screen != nullptr && grow > 0) {
        const QRect free = screen->availableGeometry();
        const int frame = form->frameGeometry().width() - form->width();
        // The room left counts the window's frame too. If the panel lacks 100 pixels, the screen
        // offers 1000, the frame takes 10 and the window is 950 wide, it grows by 40.
        grow = std::min(grow, std::max(0, free.width() - frame - form->width()));
        form->resize(form->width() + grow, form->height());
        // Growing goes to the right, so a window near the screen's edge is moved left by as much
        // as it now sticks out.
        const int over = form->frameGeometry().right() - free.right();
        if (over > 0 && form->isVisible()) {
            form->move(form->x() - over, form->y());
        }
    }
    grownBy_ = grow;
}

// ---- The sound ---------------------------------------------------------------------------------
std::shared_ptr<const DriveSound> DrivePanel::ReadSound() {
    const ImageDocument& document = parts_.document;
    auto read = ReadDriveSound(document.Bytes(), document.SoundLoaded() || document.ImageLoaded(),
                               parts_.fields.Texts(), document.OpenedTable());
    // The reading gives either a text that says why there is no sound, or the sound itself. The
    // text is shown here and null returned, so callers have nothing to report; a successful
    // reading clears the old message.
    if (const auto* why = std::get_if<QString>(&read)) {
        ShowMessage(*why);
        return nullptr;
    }
    ShowMessage({});
    return std::get<std::shared_ptr<const DriveSound>>(std::move(read));
}

void DrivePanel::FieldsChanged() {
    if (isHidden()) {
        stale_ = true;
    } else {
        // Starting a running timer begins its wait again, so edits at 0, 100 and 250 ms lead to
        // one Refresh at 450 ms.
        refresh_.start();
    }
}

void DrivePanel::Refresh() {
    stale_ = false;
    // Emptied before the reading, so that if it fails no grades of the former sound stand beside
    // the message.
    Steps->clear();
    const auto sound = ReadSound();
    if (!sound) {
        return;
    }
    for (const drive::Switch& step : drive::LoopEndSteps(sound->module)) {
        Steps->addItem(new QListWidgetItem(GradeIcon(step), SwitchText(step)));
    }
}

// Makes an engine from the current fields, sets its throttle and rule, gives it its first command
// and hands it to the strip's player. Returns false, with the reason shown and live_ still empty,
// when the fields make no sound or the output cannot play.
bool DrivePanel::PowerOn(const std::function<void(drive::LiveEngine&)>& first) {
    const auto sound = ReadSound();
    if (!sound) {
        return false;
    }
    // The engine keeps its sound as the fields stood: edits while it plays are heard at the
    // next start.
    auto live = std::make_shared<drive::LiveEngine>(sound->module, Rule(), sound);
    live->Throttle(Throttle->value());
    // Asked before the output pulls: a first pull of an engine with nothing to do would end it.
    first(*live);
    // The player counts the samples it has played, while the engine has a clock of its own; start
    // links the two. With start at 100 and 250.7 samples played, the engine is asked about sample
    // 350. Heard does the same sum with startSample_.
    const std::int64_t start = live->Now();
    const bool playing = parts_.strip.Player().Play(
        std::make_unique<drive::LiveSource>(live), [live, start](double played) {
            const drive::Playing p = live->PlayingAt(start + static_cast<std::int64_t>(played));
            // A negative position stands for silence, when no place in the sound is being played.
            return p.track == drive::kSilence ? -1.0 : static_cast<double>(p.position);
        });
    if (!playing) {
        ShowMessage(Shown(text::kNoSoundOutput));
        parts_.log.Add(text::kNoSoundOutput);
        return false;
    }
    // Set after Play has returned, so a stopped signal for a sound that this one replaces, should
    // it come during the call, is not taken for the end of this engine.
    live_ = std::move(live);
    startSample_ = start;
    // A new engine has its own list of switches, so Heard must read it from the beginning.
    switchesHeard_ = 0;
    LastSwitch->clear();
    return true;
}

// With an engine live the command goes straight to it; otherwise a new one is powered on with the
// command as its first. So the gun or the course can be the first button pressed, without Start.
void DrivePanel::Control(const std::function<void(drive::LiveEngine&)>& control) {
    if (live_) {
        control(*live_);
    } else {
        PowerOn(control);
    }
}

// ---- The controls ------------------------------------------------------------------------------
void DrivePanel::StartClick() {
    Control([](drive::LiveEngine& live) { live.Start(); });
}

void DrivePanel::StopClick() {
    // Does not power anything on. The engine is told to stop and the player is left running, so
    // live_ stays set until the player reports its end; Silence, in contrast, stops the player
    // itself.
    if (live_) {
        live_->Stop();
    }
}

void DrivePanel::GunClick() {
    Control([](drive::LiveEngine& live) { live.Gun(); });
}

void DrivePanel::CourseClick() {
    Control([](drive::LiveEngine& live) { live.RunCourse(); });
}

void DrivePanel::Silence() {
    if (live_) {
        parts_.strip.Player().Stop(); // its end comes back as Stopped
    }
}

void DrivePanel::ThrottleMoved(int) {
    ShowThrottle();
    // While a course runs, Heard moves the slider to follow it. Sending that movement on to the
    // engine would make it look like the user's hand on the throttle; the text beside the slider
    // is updated either way.
    if (live_ && !following_) {
        live_->Throttle(Throttle->value());
    }
}

void DrivePanel::ShowThrottle() {
    const int percent = Throttle->value();
    ThrottleValue->setText(
        Shown(text::kThrottleValue).arg(percent).arg(TrackName(drive::ThrottleTrack(percent))));
}

void DrivePanel::ShowMessage(const QString& message) {
    Message->setText(message);
}

// ---- What is heard -----------------------------------------------------------------------------
void DrivePanel::Heard() {
    if (!live_) {
        return;
    }
    // The engine's sample that has been played so far. The model may already have computed beyond
    // it, so everything shown below is asked for at this point and not at the engine's own
    // present.
    const std::int64_t heard =
        startSample_ + static_cast<std::int64_t>(parts_.strip.Player().PlayedSamples());
    const drive::Playing playing = live_->PlayingAt(heard);
    parts_.strip.Controls().View->SetPlayingTrack(playing.track);
    const auto plan = live_->PlanThrottleAt(heard);
    QString state = Shown(plan ? text::kHeardOnCourse : text::kHeard).arg(TrackName(playing.track));
    const std::int64_t escInit = live_->Module().timing.escInit;
    if (heard < escInit) {
        // Both values are in samples; divided by the module's rate they give the seconds still to
        // wait, shown with one decimal.
        const double left = static_cast<double>(escInit - heard) / kModuleRate;
        state += '\n' + Shown(text::kEscWaiting).arg(left, 0, 'f', 1);
    }
    State->setText(state);
    if (plan) {
        // setValue calls ThrottleMoved before it returns, so the flag has to be up around just
        // this call. The plan is rounded to a whole percent: 37.6 puts the slider at 38.
        following_ = true;
        Throttle->setValue(static_cast<int>(std::lround(*plan)));
        following_ = false;
    }
    // The switches the listener has heard by now; the model may be ahead of them.
    for (const drive::Switch& s : live_->SwitchesFrom(switchesHeard_)) {
        // The switches are taken as being in order of time, so the first one still to come ends
        // the search.
        if (s.sample > heard) {
            break;
        }
        // Counted so that the next update begins after this switch. When several fall within one
        // update, the label ends up with the latest.
        ++switchesHeard_;
        LastSwitch->setText(Shown(text::kLastSwitch).arg(SwitchText(s)));
    }
}

void DrivePanel::Stopped() {
    // Letting go of the engine makes the next Start build a new one from the fields as they then
    // stand. The last switch stays readable until PowerOn clears it.
    live_.reset();
    parts_.strip.Controls().View->SetPlayingTrack(0);
    State->setText(Shown(text::kEngineOff));
}

bool DrivePanel::eventFilter(QObject* watched, QEvent* event) {
    // Esc silences the model while it plays, before the window's Esc (a module task's abort)
    // takes the key.
    const bool key = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
    if (key && live_ && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Accepting the ShortcutOverride makes Qt deliver Esc as an ordinary key press instead of
        // firing a shortcut. The key therefore comes through here twice, and the sound is stopped
        // on the second. With no engine live, Esc passes on untouched.
        event->accept();
        if (event->type() == QEvent::KeyPress) {
            Silence();
        }
        return true;
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace oktu
