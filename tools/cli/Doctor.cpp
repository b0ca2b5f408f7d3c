// oktu-cli doctor: the port checks of the link room, as lines or as one JSON object.
#include "Doctor.h"

#include "Jobs.h"
#include "PortDoctor.h"
#include "QtSerialPort.h"
#include "UserText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace oktu::cli {

namespace {

struct Report {
    std::string port; // empty: the system lists none
    std::vector<doctor::Finding> findings;
};

// Every finding has the same five members, even where a text is empty, so a reader of the JSON
// need not test for a missing key.
QJsonObject ToJson(const Report& report) {
    QJsonArray findings;
    for (const doctor::Finding& f : report.findings) {
        findings.append(QJsonObject{
            {"verdict", Q(doctor::VerdictName(f.verdict))},
            {"check", Q(f.check)},
            {"text", Q(f.text)},
            {"fix", Q(f.fix)},
            {"command", Q(f.command)},
        });
    }
    // A report without a port gets null here, not an empty string, which sets "the system lists
    // none" apart from a port's name.
    return QJsonObject{{"port", report.port.empty() ? QJsonValue() : QJsonValue(Q(report.port))},
                       {"findings", findings}};
}

} // namespace

int RunDoctor(const Options& o) {
    // The constant is known at compile time, but this is no template, so the code after this block
    // must still compile on systems without the checks.
    if constexpr (!doctor::kAvailable) {
        if (o.json) {
            std::fputs(QJsonDocument(QJsonObject{{"ports", QJsonArray()}}).toJson().constData(),
                       stdout);
        } else {
            std::printf("%s\n", text::kNothingToCheck);
        }
        return kExitDone;
    }
    const doctor::SystemView system = doctor::RealSystem();
    std::vector<Report> reports;
    // A port given by name is diagnosed without being looked up in the system's list, so one that
    // is not listed still gets its findings.
    if (!o.port.isEmpty()) {
        const std::string port = o.port.toStdString();
        reports.push_back({port, doctor::DiagnosePort(system, port)});
    } else {
        for (const SystemPort& port : ListSystemPorts()) {
            reports.push_back({port.name, doctor::DiagnosePort(system, port.name)});
        }
        // With no port at all, one nameless report carries the reasons, so both forms of output
        // have something to tell.
        if (reports.empty()) {
            reports.push_back({std::string(), doctor::DiagnoseNoPorts(system)});
        }
    }

    bool failed = false;
    // Worked out before printing because the JSON object contains it and the exit code depends on
    // it in both forms. One failure on any port is enough.
    for (const Report& r : reports) {
        failed = failed || doctor::AnyFailure(r.findings);
    }
    if (o.json) {
        QJsonArray ports;
        for (const Report& r : reports) {
            ports.append(ToJson(r));
        }
        std::fputs(QJsonDocument(QJsonObject{{"ports", ports}, {"failed", failed}})
                       .toJson(QJsonDocument::Indented)
                       .constData(),
                   stdout);
    } else {
        bool first = true;
        for (const Report& r : reports) {
            if (!first) {
                std::fputs("\n", stdout);
            }
            first = false;
            // The report for "no ports" has an empty name, so its findings are printed without a
            // heading.
            if (!r.port.empty()) {
                std::printf("%s\n", r.port.c_str());
            }
            for (const doctor::Finding& f : r.findings) {
                std::printf("%s%s\n", text::kFindingIndent, doctor::FindingLine(f).c_str());
            }
        }
    }
    std::fflush(stdout);
    return failed ? kExitFailed : kExitDone;
}

} // namespace oktu::cli
