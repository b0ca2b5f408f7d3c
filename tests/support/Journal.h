// One timeline shared by the scripted module and the recording view, to check the order of
// port operations, pauses and status-log lines together.
#pragma once

#include <string>
#include <vector>

namespace oktu::test {

struct Journal {
    std::vector<std::string> entries;
    void Add(std::string entry) { entries.push_back(std::move(entry)); }
};

} // namespace oktu::test
