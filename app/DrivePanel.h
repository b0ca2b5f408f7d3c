// The Drive panel beside the window's control block: the model of the module played live over
// the sound as the fields stand (start, stop, gun, the throttle, the switch rule, a course),
// through the strip's player, with the strip marking what sounds and the loop-end steps graded.
#pragma once

#include "Translatable.h"

#include "DriveSound.h"
#include "LiveEngine.h"

#include <QGroupBox>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QListWidget;
class QSlider;
class QSpinBox;
class QToolButton;

namespace oktu {

class FieldsModel;
class ImageDocument;
class StatusLog;
class WaveformStrip;

namespace text {
inline constexpr char kDrive[] = QT_TRANSLATE_NOOP("oktu", "Drive");
inline constexpr char kStartEngine[] = QT_TRANSLATE_NOOP("oktu", "&Start");
inline constexpr char kStartEngineHint[] =
    QT_TRANSLATE_NOOP("oktu", "Start the engine: the cranking, then idle (Alt+S)");
inline constexpr char kStopEngine[] = QT_TRANSLATE_NOOP("oktu", "St&op");
inline constexpr char kStopEngineHint[] = QT_TRANSLATE_NOOP(
    "oktu", "Stop the engine: the stop track after the Engine Stop Delay (Alt+O)");
inline constexpr char kFireGun[] = QT_TRANSLATE_NOOP("oktu", "&Gun");
inline constexpr char kFireGunHint[] =
    QT_TRANSLATE_NOOP("oktu", "Fire the gun: the gun shoot, then the breech back (Alt+G)");
inline constexpr char kPlayCourse[] = QT_TRANSLATE_NOOP("oktu", "Play a &course");
// The course's ramps (%1) and hold (%2) in seconds.
inline constexpr char kPlayCourseHint[] = QT_TRANSLATE_NOOP(
    "oktu",
    "Start, idle until the engine is ready, up to full speed in %1 s, %2 s there, back to idle "
    "in %1 s, then stop (Alt+C)");
inline constexpr char kThrottle[] = QT_TRANSLATE_NOOP("oktu", "&Throttle");
inline constexpr char kThrottleHint[] = QT_TRANSLATE_NOOP(
    "oktu",
    "Up / Down: one band, one running track; Page Up / Page Down: four; Home: idle; End: full "
    "speed");
// The throttle's percent and the track it selects.
inline constexpr char kThrottleValue[] = QT_TRANSLATE_NOOP("oktu", "%1 %: %2");
inline constexpr char kSwitch[] = QT_TRANSLATE_NOOP("oktu", "S&witch");
inline constexpr char kSwitchHint[] =
    QT_TRANSLATE_NOOP("oktu", "When the playing track hands over to the one the throttle selects");
inline constexpr char kAtLoopEnd[] = QT_TRANSLATE_NOOP("oktu", "at the loop's end");
inline constexpr char kAtOnce[] = QT_TRANSLATE_NOOP("oktu", "at once");
inline constexpr char kCrossfadeOf[] = QT_TRANSLATE_NOOP("oktu", "with a crossfade of");
inline constexpr char kMilliseconds[] = QT_TRANSLATE_NOOP("oktu", " ms");
inline constexpr char kEngineOff[] =
    QT_TRANSLATE_NOOP("oktu", "Engine off: Alt+S starts it, Alt+C plays a course");
inline constexpr char kHeard[] = QT_TRANSLATE_NOOP("oktu", "Playing: %1");
inline constexpr char kHeardOnCourse[] = QT_TRANSLATE_NOOP("oktu", "Playing: %1, on the course");
inline constexpr char kSilenceHeard[] = QT_TRANSLATE_NOOP("oktu", "silence");
inline constexpr char kEscWaiting[] =
    QT_TRANSLATE_NOOP("oktu", "The ESC is not ready: the throttle reads 0 % for %1 s more");
inline constexpr char kLastSwitch[] = QT_TRANSLATE_NOOP("oktu", "Last switch: %1");
// A switch between two tracks: their names, then the grade and the measure of its jump.
inline constexpr char kStepJump[] = QT_TRANSLATE_NOOP("oktu", "%1 to %2: %3 (%4)");
inline constexpr char kStepRunsOn[] = QT_TRANSLATE_NOOP("oktu", "%1 to %2: runs on");
inline constexpr char kStepCrossfade[] = QT_TRANSLATE_NOOP("oktu", "%1 to %2: crossfade");
inline constexpr char kStepsHeading[] = QT_TRANSLATE_NOOP("oktu", "Steps down at the loop's end:");
inline constexpr char kStepsHint[] = QT_TRANSLATE_NOOP(
    "oktu", "How each step down by one band will be heard; a step up runs on into the next track, "
            "with no jump");
} // namespace text

// The room the panel takes beside the control block, its margins included.
inline constexpr int kDrivePanelWidth = 276;

// The panel's controls, under the object names the tests and the guide know.
struct DriveControls {
    QToolButton* DriveButton = nullptr; // in the strip's row: shows or hides the panel
    QToolButton* StartButton = nullptr;
    QToolButton* StopButton = nullptr;
    QToolButton* GunButton = nullptr;
    QToolButton* CourseButton = nullptr;
    QLabel* ThrottleLabel = nullptr;
    QSlider* Throttle = nullptr; // percent, moved by the keys one band at a time
    QLabel* ThrottleValue = nullptr;
    QLabel* SwitchLabel = nullptr;
    QComboBox* SwitchRule = nullptr;
    QSpinBox* CrossfadeMs = nullptr;
    QLabel* State = nullptr;      // what sounds, or that the engine is off
    QLabel* LastSwitch = nullptr; // the last switch heard and its grade
    QLabel* Message = nullptr;    // why nothing plays
    QLabel* StepsHeading = nullptr;
    QListWidget* Steps = nullptr; // the loop-end steps, graded
};

class DrivePanel : public QGroupBox, private DriveControls {
    Q_OBJECT
  public:
    struct Parts {
        const ImageDocument& document;
        const FieldsModel& fields;
        WaveformStrip& strip; // its player plays, its view shows what sounds
        StatusLog& log;
    };
    // Made hidden, beside the control block on area.
    DrivePanel(Parts parts, QWidget* area);
    ~DrivePanel() override;

    const DriveControls& Controls() const { return *this; }

    // Shows the panel (the window widens for it when it can) or hides it, which silences it.
    void SetShown(bool shown);
    // The panel's key: shows it and puts the focus in it; from inside it, hides it.
    void KeyPressed();

    void StartClick();
    void StopClick();
    void GunClick();
    void CourseClick();
    // The sound ends at once, as when the module's power is cut.
    void Silence();

    // The model that plays; null while silent.
    const drive::LiveEngine* Live() const { return live_.get(); }
    drive::SwitchRule Rule() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Build();
    void Wire();
    // The sound as the fields stand; null, with the reason shown, when it cannot be played.
    std::shared_ptr<const DriveSound> ReadSound();
    // Starts the model playing with `first` asked of it; false, with the reason shown, when it
    // cannot.
    bool PowerOn(const std::function<void(drive::LiveEngine&)>& first);
    // Asks control of the model that plays, or of a new one.
    void Control(const std::function<void(drive::LiveEngine&)>& control);
    void Refresh();
    void FieldsChanged();
    void Heard();
    void Stopped();
    void ThrottleMoved(int percent);
    void ShowThrottle();
    void ShowMessage(const QString& message);
    void Resize(bool shown);

    Parts parts_;
    QWidget* area_;
    std::shared_ptr<drive::LiveEngine> live_;
    std::int64_t startSample_ = 0; // the model's sample where the player started
    std::size_t switchesHeard_ = 0;
    bool following_ = false; // the slider follows a course, not the hand
    bool stale_ = true;      // the steps wait for the panel to show
    QTimer refresh_;
    int grownBy_ = 0; // how much the window widened for the panel
    QPointer<QWidget> focusBefore_;
};

} // namespace oktu
