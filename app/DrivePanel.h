// The Drive panel beside the window's control block: the model of the module played live over
// the sound as the fields stand (start, stop, gun, the throttle, the switch rule, a course),
// through the strip's player, with the strip marking what sounds and the loop-end steps graded.
#pragma once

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
inline constexpr char kDrive[] = "Drive";
inline constexpr char kStartEngine[] = "&Start";
inline constexpr char kStartEngineHint[] = "Start the engine: the cranking, then idle (Alt+S)";
inline constexpr char kStopEngine[] = "St&op";
inline constexpr char kStopEngineHint[] =
    "Stop the engine: the stop track after the Engine Stop Delay (Alt+O)";
inline constexpr char kFireGun[] = "&Gun";
inline constexpr char kFireGunHint[] = "Fire the gun: the gun shoot, then the breech back (Alt+G)";
inline constexpr char kPlayCourse[] = "Play a &course";
// The course's ramps (%1) and hold (%2) in seconds.
inline constexpr char kPlayCourseHint[] =
    "Start, idle until the engine is ready, up to full speed in %1 s, %2 s there, back to idle "
    "in %1 s, then stop (Alt+C)";
inline constexpr char kThrottle[] = "&Throttle";
inline constexpr char kThrottleHint[] =
    "Up / Down: one band, one running track; Page Up / Page Down: four; Home: idle; End: full "
    "speed";
// The throttle's percent and the track it selects.
inline constexpr char kThrottleValue[] = "%1 %: %2";
inline constexpr char kSwitch[] = "S&witch";
inline constexpr char kSwitchHint[] =
    "When the playing track hands over to the one the throttle selects";
inline constexpr char kAtLoopEnd[] = "at the loop's end";
inline constexpr char kAtOnce[] = "at once";
inline constexpr char kCrossfadeOf[] = "with a crossfade of";
inline constexpr char kMilliseconds[] = " ms";
inline constexpr char kEngineOff[] = "Engine off: Alt+S starts it, Alt+C plays a course";
inline constexpr char kHeard[] = "Playing: %1";
inline constexpr char kHeardOnCourse[] = "Playing: %1, on the course";
inline constexpr char kSilenceHeard[] = "silence";
inline constexpr char kEscWaiting[] = "The ESC is not ready: the throttle reads 0 % for %1 s more";
inline constexpr char kLastSwitch[] = "Last switch: %1";
// A switch between two tracks: their names, then the grade and the measure of its jump.
inline constexpr char kStepJump[] = "%1 to %2: %3 (%4)";
inline constexpr char kStepRunsOn[] = "%1 to %2: runs on";
inline constexpr char kStepCrossfade[] = "%1 to %2: crossfade";
inline constexpr char kStepsHeading[] = "Steps down at the loop's end:";
inline constexpr char kStepsHint[] =
    "How each step down by one band will be heard; a step up runs on into the next track, "
    "with no jump";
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
