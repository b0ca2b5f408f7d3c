// "Smooth loops": the fields' texts read as track ends, the finder's proposal written back as a
// marker drop writes a time, and the log lines of what moved and what could not be measured.
#include "LoopSmoothing.h"

#include "Language.h"

#include "LoopSeams.h"
#include "StatusLog.h"
#include "TimeText.h"
#include "TrackFields.h"
#include "UserText.h"
#include "WaveformView.h"

#include <QMenu>

#include <algorithm>

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace oktu {

namespace {

constexpr int kFirstLoop = 2;
constexpr int kLastLoop = 17;
constexpr int kEnds = 18; // the ends of tracks #1 to #18 take part

QString Measure(double m) {
    return QString::number(m, 'f', 3);
}

QString Grade(double m) {
    return Shown(sound::GradeName(sound::GradeSeam(m)));
}

} // namespace

std::size_t LoopRangeSamples(int milliseconds) {
    return milliseconds <= 0
               ? 0
               : static_cast<std::size_t>(std::trunc(milliseconds * double{kModuleRate} / 1000.0));
}

SmoothPlan PlanSmoothLoops(std::span<const std::uint8_t> sound, const FieldTexts& texts,
                           std::size_t range, bool checked, int onlyTrack,
                           std::span<const std::int64_t> joins) {
    if (sound.empty()) {
        // One line rather than the same reason for every track.
        return {{}, {text::kNoSoundForSeams}};
    }
    const sound::TypedEnds typed = sound::EndsOfTexts(std::span(texts).first<kEnds>());
    const sound::TrackEnds& ends = typed.ends;
    // Judged by the checks' own rules on the very texts a moved end receives.
    sound::SeamLimits limits =
        checked ? sound::CheckedSeamLimits(
                      typed, [](std::int64_t sample) { return TimeTextForSample(sample); })
                : sound::SeamLimits{};
    // A join of pieces counts as a click whatever it measures: no loop takes one inside.
    limits.joins.assign(joins.begin(), joins.end());
    const auto onJoin = [joins](std::int64_t sample) {
        return std::ranges::find(joins, sample) != joins.end();
    };
    int first = kFirstLoop;
    int last = kLastLoop;
    if (onlyTrack != 0) {
        limits = sound::OneLoopLimits(limits, onlyTrack);
        // The tracks whose seams its two ends touch.
        first = std::max(kFirstLoop, onlyTrack - 1);
        last = std::min(kLastLoop, onlyTrack + 1);
    }
    const sound::SeamProposal p = sound::ProposeLoopEnds(sound, ends, range, limits);

    SmoothPlan plan;
    if (!joins.empty()) {
        plan.lines << Shown(text::kSeamJoinsKept).arg(joins.size() + 1);
    }
    // The new texts: only ends that moved, as a marker dropped on that sample writes them.
    std::array<QString, kEnds> newText;
    for (int k = 1; k <= kLastLoop; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        newText[i] = QString::fromStdString(texts[i]);
        if (p.ends[i] == ends[i]) {
            continue;
        }
        if (const auto t = TimeTextForSample(p.ends[i])) {
            newText[i] = QString::fromStdString(*t);
            plan.texts.emplace_back(k, newText[i]);
        }
    }
    bool keptOnJoin = false;
    for (int k = first; k <= last; ++k) {
        const sound::SeamResult& r = p.tracks[static_cast<std::size_t>(k - kFirstLoop)];
        if (!r.measure) {
            QString why = Q(r.problem);
            for (const int end : {k - 1, k}) {
                if (const QString e = Q(typed.notATime[static_cast<std::size_t>(end - 1)]);
                    !e.isEmpty()) {
                    why = Shown(text::kSeamFieldProblem).arg(k).arg(e).arg(end);
                    break;
                }
            }
            plan.lines << why;
            continue;
        }
        const auto start = static_cast<std::size_t>(k - 2);
        const auto end = static_cast<std::size_t>(k - 1);
        if (p.ends[start] != ends[start] || p.ends[end] != ends[end]) {
            plan.lines << Shown(text::kSeamMoved)
                              .arg(k)
                              .arg(QString::fromStdString(texts[start]),
                                   QString::fromStdString(texts[end]), newText[start], newText[end],
                                   Grade(*r.measure), Measure(*r.measure),
                                   Grade(*r.proposedMeasure), Measure(*r.proposedMeasure));
        } else if ((onJoin(ends[start]) || onJoin(ends[end])) &&
                   sound::GradeSeam(*r.measure) != sound::SeamGrade::Good) {
            plan.lines
                << Shown(text::kSeamKeptOnJoin).arg(k).arg(Grade(*r.measure), Measure(*r.measure));
            keptOnJoin = true;
        }
        if (const auto& click = r.clickInside) {
            const QString at = Q(TimeTextForSample(click->at).value_or(std::to_string(click->at)));
            plan.lines << (onJoin(click->at)
                               ? Shown(text::kSeamJoinInside).arg(k).arg(at)
                               : Shown(text::kSeamClickInside)
                                     .arg(k)
                                     .arg(at, Grade(click->measure), Measure(click->measure)));
        }
    }
    if (keptOnJoin) {
        plan.lines << text::kSeamRetrimHint;
    }
    if (!p.anyMeasured) {
        plan.lines << text::kNoSeamMeasured;
    } else if (plan.texts.empty()) {
        plan.lines << Shown(text::kSeamsAtBest)
                          .arg(QString::number(static_cast<double>(range) * 1000.0 / kModuleRate,
                                               'f', 1));
    }
    return plan;
}

void LoopSmoother::Smooth(int rangeMs, int onlyTrack) {
    FieldsModel& model = fields_.Model();
    const std::vector<std::int64_t> joins = joins_ ? joins_() : std::vector<std::int64_t>{};
    const SmoothPlan plan = PlanSmoothLoops(view_.Sound(), model.Texts(), LoopRangeSamples(rangeMs),
                                            fields_.TestsOn(), onlyTrack, joins);
    std::vector<FieldText> texts;
    QList<int> moved;
    for (const auto& [field, t] : plan.texts) {
        texts.push_back({field, t});
        moved << field;
    }
    // One undo step; the fields' reactions run as for a marker drag.
    model.Set(FieldOrigin::Smoothed, texts);
    // After the fields' reactions, which draw the duration summary afresh.
    for (const QString& line : plan.lines) {
        log_.Add(line);
    }
    // The boxes their new texts call for, as when a dragged marker is let go.
    model.EndEdits(moved);
}

QMenu* LoopSmoother::ContextMenu(QPoint pos, const QList<QAction*>& actions,
                                 const std::function<void(int)>& smoothTrack) const {
    auto* menu = new QMenu(&view_);
    if (const int track = view_.LoopTrackAt(pos.x()); track != 0) {
        QAction* smooth = menu->addAction(Shown(text::kSmoothThisLoop));
        smooth->setObjectName("SmoothThisLoop");
        QObject::connect(smooth, &QAction::triggered, menu,
                         [smoothTrack, track] { smoothTrack(track); });
        menu->addSeparator();
    }
    menu->addActions(actions);
    return menu;
}

} // namespace oktu
