// oktu-cli run as a program by the tests: each run kept, so that a test's cleanup can check that
// every run ended by itself and without a sanitizer's report.
#pragma once

#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <utility>

namespace oktu::test {

struct Result {
    int code = -1; // -1: crashed or did not end in time
    QString out;
    QString err;
};

class CliRuns {
  public:
    // A sanitizer's report ends the program with this code, never confused with the tool's own.
    static constexpr int kSanitizerExit = 86;

    explicit CliRuns(QString program) : program_(std::move(program)) {}

    Result Run(const QStringList& arguments, const QProcessEnvironment& extra = {}) {
        QProcess process;
        Start(process, arguments, extra);
        return Finish(process);
    }

    // A run that goes on until the test stops it (ports --watch): started here, then Finish
    // waits for its end and keeps it. Output read before Finish is the test's own.
    void Start(QProcess& process, const QStringList& arguments,
               const QProcessEnvironment& extra = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString exitCode = "exitcode=" + QString::number(kSanitizerExit);
        env.insert("ASAN_OPTIONS", exitCode);
        env.insert("LSAN_OPTIONS", exitCode);
        // The texts as written, whatever language the machine's user reads: a test that wants
        // another sets the locale variables itself.
        env.insert("LANGUAGE", "C");
        for (const QString& key : extra.keys()) {
            env.insert(key, extra.value(key));
        }
        process.setProcessEnvironment(env);
        process.start(program_, arguments);
    }

    Result Finish(QProcess& process) {
        Result r;
        if (process.waitForFinished(60'000) && process.exitStatus() == QProcess::NormalExit) {
            r.code = process.exitCode();
        }
        r.out = QString::fromUtf8(process.readAllStandardOutput());
        r.err = QString::fromUtf8(process.readAllStandardError());
        runs_ << r;
        return r;
    }

    void Clear() { runs_.clear(); }

    // The first run that crashed, hung or met a sanitizer, told; empty when there is none.
    QString Problems() const {
        for (const Result& r : runs_) {
            if (r.code < 0) {
                return "crashed: " + r.err;
            }
            if (r.code == kSanitizerExit || r.err.contains("Sanitizer") ||
                r.err.contains("runtime error")) {
                return r.err;
            }
        }
        return {};
    }

  private:
    QString program_;
    QList<Result> runs_;
};

} // namespace oktu::test
