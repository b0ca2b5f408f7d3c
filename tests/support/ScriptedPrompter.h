// A Prompter for window tests: answers the boxes it is told to expect, in order, and records
// every box it did not expect.
#pragma once

#include "Prompter.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace oktu::test {

// Stands in for the user in front of the window's boxes: a test queues the boxes it expects with
// their answers, then runs the code that shows them. Every override goes through Take, which
// records the box and compares it with the head of the queue. A mismatch does not throw or stop
// the test; it becomes a line of text, and the caller still gets an answer. So a test must look at
// Problems or Clean at the end, once all its boxes should have been shown.
class ScriptedPrompter : public Prompter {
  public:
    enum class Kind { Message, Question, Error, Open, Save };
    // Serves both as an expectation and as a record in shown. In a record only kind, text and
    // start carry what was asked; answer, path and extension are fillers there.
    struct Box {
        Kind kind;
        QString text; // the box's text, or the file filter
        Answer answer = Answer::Ok;
        // What the file dialog returns; nullopt gives the caller the same result as a dialog
        // nobody expected.
        std::optional<QString> path;
        QString extension; // save dialogs: the default extension
        // File dialogs: the folder or file they open at (empty: none asked); expected boxes
        // without one take any.
        std::optional<QString> start;
    };

    void ExpectMessage(const QString& text) {
        expected_.append({Kind::Message, text, Answer::Ok, std::nullopt, {}, std::nullopt});
    }
    void ExpectQuestion(const QString& text, Answer answer) {
        expected_.append({Kind::Question, text, answer, std::nullopt, {}, std::nullopt});
    }
    void ExpectError(const QString& text) {
        expected_.append({Kind::Error, text, Answer::Ok, std::nullopt, {}, std::nullopt});
    }
    void ExpectOpen(const QString& filter, std::optional<QString> path,
                    std::optional<QString> start = std::nullopt) {
        expected_.append({Kind::Open, filter, Answer::Ok, std::move(path), {}, std::move(start)});
    }
    // The extension is compared even when left at its default, whereas a start left out is not
    // checked.
    void ExpectSave(const QString& filter, std::optional<QString> path,
                    const QString& extension = QStringLiteral("bin"),
                    std::optional<QString> start = std::nullopt) {
        expected_.append(
            {Kind::Save, filter, Answer::Ok, std::move(path), extension, std::move(start)});
    }

    // Empty when every expected box was shown and no other; else what went wrong.
    QString Problems() const {
        // Works on a copy, so asking repeatedly does not add the unshown boxes to problems_ again.
        QStringList all = problems_;
        for (const Box& b : expected_) {
            all << QStringLiteral("expected but not shown: %1 \"%2\"").arg(Name(b.kind), b.text);
        }
        return all.join('\n');
    }
    bool Clean() const { return Problems().isEmpty(); }
    // Also drops expectations not yet met, without reporting them, so check Clean first.
    void Reset() {
        expected_.clear();
        problems_.clear();
        shown.clear();
        starts.clear();
    }
    QList<Box> shown; // every box in the order shown
    // Where each file dialog was asked to open, in the order asked.
    QList<QString> starts;

    void Message(const QString& text) override { Take(Kind::Message, text); }
    Answer Question(const QString& text, Buttons buttons) override {
        const auto box = Take(Kind::Question, text);
        if (box) {
            return box->answer;
        }
        // An unexpected question still needs an answer: Cancel for the two sets named here, Ok
        // where it is the only button, otherwise No.
        return buttons == Buttons::RetryCancel || buttons == Buttons::ConvertCancel ? Answer::Cancel
               : buttons == Buttons::Ok                                             ? Answer::Ok
                                                                                    : Answer::No;
    }
    void Error(const QString& text) override { Take(Kind::Error, text); }
    using Prompter::OpenFile;
    using Prompter::SaveFile;
    std::optional<QString> OpenFile(const QString& filter, const QString& start) override {
        starts.append(start);
        const auto box = Take(Kind::Open, filter, start);
        return box ? box->path : std::nullopt;
    }
    std::optional<QString> SaveFile(const QString& filter, const QString& extension,
                                    const QString& start) override {
        starts.append(start);
        const auto box = Take(Kind::Save, filter, start);
        // A wrong extension is only noted; the expected path is still returned, so the save goes
        // on.
        if (box && extension != box->extension) {
            problems_ << QStringLiteral(
                             "save dialog with default extension \"%1\", expected \"%2\"")
                             .arg(extension, box->extension);
        }
        return box ? box->path : std::nullopt;
    }

  private:
    static QString Name(Kind k) {
        switch (k) {
        case Kind::Message:
            return "message";
        case Kind::Question:
            return "question";
        case Kind::Error:
            return "error";
        case Kind::Open:
            return "open dialog";
        case Kind::Save:
            return "save dialog";
        }
        return {};
    }
    std::optional<Box> Take(Kind kind, const QString& text, const QString& start = {}) {
        shown.append({kind, text, Answer::Ok, std::nullopt, {}, start});
        // Only the head counts, and a mismatch leaves it queued. With A and B expected but B shown
        // before A, B is reported as unexpected, A then matches, and B stays behind for Problems
        // to report as not shown.
        if (expected_.isEmpty() || expected_.first().kind != kind ||
            expected_.first().text != text) {
            problems_ << QStringLiteral("unexpected %1 \"%2\"%3")
                             .arg(Name(kind), text,
                                  expected_.isEmpty() ? QString()
                                                      : QStringLiteral(" (expected %1 \"%2\")")
                                                            .arg(Name(expected_.first().kind),
                                                                 expected_.first().text));
            return std::nullopt;
        }
        // A wrong start is noted but the box is still taken, so later boxes stay in step with the
        // queue.
        if (expected_.first().start && *expected_.first().start != start) {
            problems_ << QStringLiteral("%1 \"%2\" opened at \"%3\", expected at \"%4\"")
                             .arg(Name(kind), text, start, *expected_.first().start);
        }
        return expected_.takeFirst();
    }

    QList<Box> expected_;
    QStringList problems_;
};

} // namespace oktu::test
