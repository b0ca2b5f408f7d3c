// The status log: its lines, and the tab stop that puts the duration summary in columns.
#include "StatusLog.h"

#include "Language.h"

#include "TrackSettings.h"

#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>

#include <cmath>
#include <string>
#include <vector>

namespace oktu {

namespace {

// The widest duration the summary is expected to show: 8 is the widest digit in most fonts.
constexpr char kWidestDuration[] = "-88.888";

// Where each tab-separated piece of a summary line starts, for tab stops every `stop` pixels:
// a tab moves on to the next stop to the right.
std::vector<qreal> PieceStarts(const QStringList& pieces, const QFontMetricsF& metrics,
                               qreal stop) {
    std::vector<qreal> starts;
    qreal x = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            x = (std::floor(x / stop) + 1) * stop;
        }
        starts.push_back(x);
        x += metrics.horizontalAdvance(pieces[i]);
    }
    starts.push_back(x); // the line's end
    return starts;
}

// The status log's tab stop: one that puts the "=", the durations and "sec" of every summary
// line in columns, in the log's own font, and keeps each line within the log's width. The
// summary's labels differ in width (two tabs follow "Cranking ", one follows "Engine Stop  "),
// so the stop must lie between the widths of the short labels and those of the long ones; the
// middle of the range that works leaves the most room on both sides.
qreal SummaryTabStop(const QFontMetricsF& metrics, qreal width) {
    std::vector<QStringList> lines;
    for (const std::string& entry : DurationSummary(TrackTexts{})) {
        for (const QString& line : QString::fromStdString(entry).split(QStringLiteral("\r\n"))) {
            QStringList pieces = line.split('\t');
            if (pieces.size() >= 3 && pieces.back() == QStringLiteral("sec")) {
                pieces[pieces.size() - 2] = kWidestDuration; // the duration's place
            }
            lines.push_back(pieces);
        }
    }
    // A duration narrower than a stop leaves "sec" on the same stop however wide it is.
    const qreal widestDuration = metrics.horizontalAdvance(QString(kWidestDuration));
    const auto works = [&](qreal stop) {
        if (widestDuration >= stop) {
            return false;
        }
        // The last three pieces of every duration line ("=", duration, "sec") start at the
        // same places; the heading's last piece stands over the durations.
        std::vector<qreal> columns;
        for (std::size_t l = 0; l < lines.size(); ++l) {
            const std::vector<qreal> starts = PieceStarts(lines[l], metrics, stop);
            if (starts.back() > width) {
                return false;
            }
            const std::size_t n = lines[l].size();
            const std::vector<qreal> last =
                l == 0 ? std::vector<qreal>{starts[n - 1]}
                       : std::vector<qreal>{starts[n - 3], starts[n - 2], starts[n - 1]};
            if (l == 1) {
                columns = last;
            } else if (l > 1 && last != columns) {
                return false;
            }
        }
        return !columns.empty() &&
               PieceStarts(lines[0], metrics, stop)[lines[0].size() - 1] == columns[1];
    };
    constexpr qreal kStep = 0.25;
    qreal first = 0;
    for (qreal stop = 8; stop <= width; stop += kStep) {
        if (works(stop)) {
            if (first == 0) {
                first = stop;
            }
        } else if (first != 0) {
            return std::round((first + stop - kStep) / 2);
        }
    }
    return first != 0 ? first : 40; // no stop lines them up in this font: a fixed one
}

} // namespace

StatusLog::StatusLog(QPlainTextEdit* memo) : memo_(memo) {
    // The room a line has: the log's inside, less the document's margins on both sides.
    const qreal width = memo_->width() - 2 * memo_->frameWidth() -
                        memo_->verticalScrollBar()->sizeHint().width() -
                        2 * memo_->document()->documentMargin();
    memo_->setTabStopDistance(SummaryTabStop(QFontMetricsF(memo_->font()), width));
    lines_ = QStringList{QString()};
    memo_->setPlainText(QString());
}

void StatusLog::Add(const QString& line) {
    lines_.append(ShownLines(line).split(QStringLiteral("\r\n")));
    memo_->setPlainText(lines_.join('\n'));
    memo_->verticalScrollBar()->setValue(memo_->verticalScrollBar()->maximum());
}

void StatusLog::Clear() {
    lines_.clear();
    memo_->clear();
}

} // namespace oktu
