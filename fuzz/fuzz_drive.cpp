// Fuzz target: the drive model. The first byte chooses the input's form. Even: a throttle
// course's text, read or refused with a reason; a course that was read holds its points in
// range and in time order, and gives events of a new track each, in time order. Odd: a track
// table and a run over a small sound: the table is played or refused with a reason, and a run
// of events at any times, in pieces of any size, with any switch rule, always moves on, plays
// every sample from inside the track it names, and keeps its timeline in time order.
#include "Course.h"
#include "Engine.h"
#include "FuzzSupport.h"
#include "ModuleSound.h"

#include <algorithm>
#include <vector>

using namespace oktu;
using namespace oktu::drive;
using namespace oktu::fuzz;

namespace {

constexpr std::size_t kSoundSize = 4096;
constexpr std::int64_t kRunLength = 20'000;

void FuzzCourse(std::string_view text) {
    const CourseRead read = ReadCourse(text);
    if (!read.refusal.empty()) {
        Require(read.points.empty(), "a refused course gave points");
        return;
    }
    Require(!read.points.empty() && read.points.size() <= kMostCoursePoints,
            "a course read with no point or too many");
    for (std::size_t i = 0; i < read.points.size(); ++i) {
        const CoursePoint& p = read.points[i];
        Require(p.seconds >= 0.0 && p.seconds <= kLongestRunSeconds, "a time out of range");
        Require(p.percent >= 0.0 && p.percent <= 100.0, "a percent out of range");
        Require(i == 0 || p.seconds >= read.points[i - 1].seconds, "a time that goes back");
    }
    const std::vector<Event> events = CourseEvents(read.points, kRunLength);
    Require(!events.empty() && events.front().sample == 0, "a course without its first event");
    for (std::size_t i = 1; i < events.size(); ++i) {
        Require(events[i].sample > events[i - 1].sample, "course events out of order");
        Require(ThrottleTrack(events[i].percent) != ThrottleTrack(events[i - 1].percent),
                "a course event that selects the same track");
    }
}

void FuzzRun(ByteReader& in) {
    static const std::vector<std::uint8_t> sound = [] {
        std::vector<std::uint8_t> s(kSoundSize);
        for (std::size_t i = 0; i < s.size(); ++i) {
            s[i] = static_cast<std::uint8_t>(i * 37 + 11);
        }
        return s;
    }();
    TrackAddresses table{};
    for (auto& address : table) {
        // Mostly inside the sound, sometimes before or beyond it.
        address = static_cast<std::uint32_t>(100 + in.Word() % (kSoundSize + 100));
    }
    const Timing timing{in.Byte(), in.Byte(), in.Byte()};
    const auto read = ReadTracks(sound, table, timing);
    if (const auto* refusal = std::get_if<std::string>(&read)) {
        Require(!refusal->empty(), "a table refused without a reason");
        return;
    }
    const ModuleSound& module = std::get<ModuleSound>(read);
    const std::uint8_t ruleByte = in.Byte();
    const SwitchRule rule{static_cast<SwitchKind>(ruleByte % 3),
                          ruleByte % 3 == 2 ? 1 + ruleByte / 3 : 0};
    Engine engine(module, rule);
    const std::size_t count = in.Byte() % 32;
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t at = in.Word() % kRunLength;
        const std::uint8_t control = in.Byte();
        engine.Schedule({at, static_cast<Control>(control % 4),
                         static_cast<double>(static_cast<int>(in.Byte()) - 20)});
    }
    std::vector<std::uint8_t> out(static_cast<std::size_t>(kRunLength));
    std::size_t done = 0;
    while (done < out.size()) {
        const std::size_t piece = std::min<std::size_t>(1 + in.Byte() * 97, out.size() - done);
        engine.Render(std::span(out).subspan(done, piece));
        done += piece;
    }
    Require(engine.Now() == kRunLength, "a run that did not play every sample");
    for (std::int64_t n = 0; n < kRunLength; n += 7) {
        const Playing p = engine.PlayingAt(n);
        if (p.track != kSilence) {
            const Span& span = module.tracks[static_cast<std::size_t>(p.track)];
            Require(p.position >= span.begin && p.position < span.end,
                    "a sample played from outside its track");
        }
    }
    const auto& timeline = engine.Timeline();
    Require(std::is_sorted(timeline.begin(), timeline.end(),
                           [](const Moment& a, const Moment& b) { return a.sample < b.sample; }),
            "a timeline out of order");
    for (const Switch& s : engine.Switches()) {
        Require(s.from != s.to, "a switch to the track that plays");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ByteReader in({data, size});
    if (in.Byte() % 2 == 0) {
        FuzzCourse(AsText(in.Rest()));
    } else {
        FuzzRun(in);
    }
    return 0;
}
