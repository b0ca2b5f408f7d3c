// Fuzz target: label files. The input is a label file's content; the reading refuses it with a
// line and a reason, or gives 21 track ends that are all number texts. Track ends that were
// read are written as a label file again, from their values and from the image table they
// encode to, and each reads back to the same image addresses (from the table, beyond 1,024 s,
// to the same or a neighbouring one).
#include "FuzzSupport.h"
#include "LabelFile.h"
#include "NumberOracle.h"
#include "SoundImage.h"
#include "TrackSettings.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace oktu;
using namespace oktu::fuzz;

namespace {

// The first address of 1,024 s: below it, every address has a time text of its own.
constexpr std::uint32_t kFloatFineBelow = 128 + 1024 * 15625;

// The image addresses of the 21 track ends a label file gives, or nothing when it is refused.
std::optional<std::array<std::uint32_t, 21>> AddressesOf(const std::string& file) {
    const LabelImport read = ReadLabelFile(file);
    if (read.refusal)
        return std::nullopt;
    std::array<std::uint32_t, 21> addresses{};
    for (std::size_t k = 0; k < addresses.size(); ++k)
        addresses[k] = TimeToAddress(TextToFloat(read.tracks[k]));
    return addresses;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view content = AsText({data, size});
    const LabelImport read = ReadLabelFile(content);
    if (read.refusal) {
        const auto lines = 1 + std::count(content.begin(), content.end(), '\n');
        Require(read.refusal->line >= 0 && read.refusal->line <= lines,
                "a refusal names a line the file does not have");
        Require(!read.refusal->reason.empty(), "a refusal without a reason");
        const std::string message = LabelRefusalMessage("labels.txt", *read.refusal);
        Require(message.starts_with("labels.txt: "), "a refusal message without the file's name");
        return 0;
    }

    TrackTimes times{};
    for (std::size_t k = 0; k < read.tracks.size(); ++k) {
        const Expected e = Expect(read.tracks[k]);
        Require(e.accepted, "a label file gave a track end that is no number");
        times[k + 1] = e.value;
    }
    std::array<std::uint32_t, 21> addresses{};
    for (std::size_t k = 0; k < addresses.size(); ++k)
        addresses[k] = TimeToAddress(times[k + 1]);

    // Written from the values, as the window's export does.
    const auto fromValues = AddressesOf(LabelFileForTimes(times));
    Require(fromValues.has_value(), "a label file written from track ends is refused");
    Require(*fromValues == addresses, "a label file written from track ends reads back otherwise");

    // Written from an image's table that a build made of the same values.
    static std::vector<std::uint8_t> image(kImageSize);
    EncodeTrackTable(Image(image), times);
    const auto fromImage = AddressesOf(LabelFileForImage(ConstImage(image)));
    Require(fromImage.has_value(), "a label file written from an image is refused");
    for (std::size_t k = 0; k < addresses.size(); ++k) {
        // From 1,024 s on (also where a negative time wraps to), a float's steps are wider than
        // an address: the text of the address's middle may read back as a neighbour.
        const std::uint32_t back = (*fromImage)[k];
        const bool exact = back == addresses[k];
        const bool neighbour =
            ((back - addresses[k]) & 0xFFFFFFu) == 1 || ((addresses[k] - back) & 0xFFFFFFu) == 1;
        Require(exact || (addresses[k] >= kFloatFineBelow && neighbour),
                "a label file written from an image reads back otherwise");
    }
    return 0;
}
