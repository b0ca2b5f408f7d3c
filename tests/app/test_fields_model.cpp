// The field texts' model over plain line edits: each kind of change told once with its fields
// and its origin, its undo step and what undo and redo put back, the run of typing that is one
// step, the saved state that undo returns to, and the summary hold.
#include "FieldEditors.h"
#include "FieldsModel.h"
#include "GoodFields.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <vector>

using namespace oktu;
using namespace oktu::test;

Q_DECLARE_METATYPE(oktu::FieldOrigin)

namespace {

// The start texts of these tests: every field differs from what the changes below give it.
FieldTexts BaseTexts() {
    return {"1",  "2",  "3",  "4",  "5",  "6",  "7",    "8",  "9",    "10", "11",  "12",
            "13", "14", "15", "16", "17", "18", "18.5", "19", "19.5", "10", "0.5", "0.02"};
}

QList<int> Range(int first, int last) {
    QList<int> fields;
    for (int n = first; n <= last; ++n) {
        fields << n;
    }
    return fields;
}

std::vector<FieldText> GoodTracks() {
    std::vector<FieldText> texts;
    const FieldTexts good = GoodFields();
    for (int n = 1; n <= kTrackFieldCount; ++n) {
        texts.push_back({n, QString::fromStdString(good[static_cast<std::size_t>(n - 1)])});
    }
    return texts;
}

// The model with its 24 edits on a window that shows, so that typing reaches them.
struct Fields {
    QWidget window;
    std::array<QLineEdit*, kFieldCount> edits{};
    FieldsModel model;
    std::unique_ptr<FieldEditors> editors;
    Fields() {
        for (int n = 1; n <= kFieldCount; ++n) {
            edits[static_cast<std::size_t>(n - 1)] = new QLineEdit(&window);
            edits[static_cast<std::size_t>(n - 1)]->move(0, 24 * (n - 1));
        }
        editors = std::make_unique<FieldEditors>(edits, model);
        model.SetAll(FieldOrigin::Start, BaseTexts());
        window.resize(200, 24 * kFieldCount);
        window.show();
        if (!QTest::qWaitForWindowActive(&window)) {
            qWarning("the window did not become active");
        }
    }
    QLineEdit* Edit(int n) const { return edits[static_cast<std::size_t>(n - 1)]; }
    // Types keys into field n, as the user does.
    void Type(int n, const QString& keys) {
        Edit(n)->setFocus();
        Edit(n)->end(false);
        QTest::keyClicks(Edit(n), keys);
    }
    // The change of the given kind, made as the window makes it.
    void Change(FieldOrigin kind) {
        switch (kind) {
        case FieldOrigin::Typed:
            Type(3, "55");
            break;
        case FieldOrigin::Set:
            Edit(20)->setText("19.25");
            break;
        case FieldOrigin::Marker: // two moves of one drag
            model.Set(FieldOrigin::Marker, {{5, "5.25"}});
            model.Set(FieldOrigin::Marker, {{5, "5.5"}});
            break;
        case FieldOrigin::OpenedImage:
            model.SetAll(FieldOrigin::OpenedImage, GoodFields());
            break;
        case FieldOrigin::Labels:
        case FieldOrigin::Assembled:
            model.Set(kind, GoodTracks());
            break;
        case FieldOrigin::Cleared: {
            std::vector<FieldText> start;
            for (const FieldInfo& f : kFields) {
                start.push_back(
                    {f.edit, QString::fromUtf8(f.startText.data(), qsizetype(f.startText.size()))});
            }
            model.Set(FieldOrigin::Cleared, start);
            break;
        }
        case FieldOrigin::Smoothed:
            model.Set(FieldOrigin::Smoothed, {{2, "2.001"}, {3, "3.002"}});
            break;
        case FieldOrigin::Start:
        case FieldOrigin::Undone:
        case FieldOrigin::Redone:
            break;
        }
    }
    QStringList EditTexts() const {
        QStringList texts;
        for (QLineEdit* e : edits) {
            texts << e->text();
        }
        return texts;
    }
    QStringList ModelTexts() const {
        QStringList texts;
        for (int n = 1; n <= kFieldCount; ++n) {
            texts << model.Text(n);
        }
        return texts;
    }
};

} // namespace

class TestFieldsModel : public QObject {
    Q_OBJECT
  private slots:
    void eachChangeToldWithItsOrigin_data();
    void eachChangeToldWithItsOrigin();
    void typingInOneFieldIsOneStep();
    void savedStateIsWhereUndoReturns();
    void summaryHeldWhileAHoldLives();
    void fieldNamesOfTheSteps_data();
    void fieldNamesOfTheSteps();
};

void TestFieldsModel::eachChangeToldWithItsOrigin_data() {
    QTest::addColumn<FieldOrigin>("kind");
    QTest::addColumn<QList<int>>("fields");
    QTest::addColumn<bool>("endsLater"); // its boxes wait for the edit's end
    QTest::addColumn<QString>("undoText");
    QTest::newRow("typed") << FieldOrigin::Typed << QList<int>{3} << true << "Undo edit of track 3";
    QTest::newRow("set on the edit")
        << FieldOrigin::Set << QList<int>{20} << false << "Undo change of breech back";
    QTest::newRow("a marker's drag")
        << FieldOrigin::Marker << QList<int>{5} << true << "Undo marker move of track 5";
    QTest::newRow("opened image: no step")
        << FieldOrigin::OpenedImage << Range(1, 24) << false << "Undo";
    QTest::newRow("label file") << FieldOrigin::Labels << Range(1, 21) << false
                                << "Undo label import";
    QTest::newRow("assembled") << FieldOrigin::Assembled << Range(1, 21) << false
                               << "Undo assembled track ends";
    QTest::newRow("Clear tracks: the parameters stay")
        << FieldOrigin::Cleared << Range(1, 21) << false << "Undo Clear tracks";
    QTest::newRow("Smooth loops") << FieldOrigin::Smoothed << QList<int>{2, 3} << true
                                  << "Undo Smooth loops";
}

void TestFieldsModel::eachChangeToldWithItsOrigin() {
    QFETCH(FieldOrigin, kind);
    QFETCH(QList<int>, fields);
    QFETCH(bool, endsLater);
    QFETCH(QString, undoText);
    Fields f;
    const QStringList before = f.ModelTexts();
    QSignalSpy told(&f.model, &FieldsModel::fieldsChanged);
    QSignalSpy ended(&f.model, &FieldsModel::editsEnded);

    f.Change(kind);
    QVERIFY(!told.isEmpty());
    QCOMPARE(told.last().at(0).value<QList<int>>(), fields);
    QCOMPARE(told.last().at(1).value<FieldOrigin>(), kind);
    QCOMPARE(f.EditTexts(), f.ModelTexts()); // the edits show what the model holds
    for (const int n : fields) {
        QCOMPARE(f.model.Origin(n), kind);
    }
    const QStringList after = f.ModelTexts();
    QVERIFY(after != before);
    const bool step = kind != FieldOrigin::OpenedImage;
    QCOMPARE(f.model.Steps().count(), step ? 1 : 0);
    QCOMPARE(f.model.CanUndo(), step);
    QCOMPARE(f.model.UndoText(), undoText);

    // The edit's end: told only for the changes whose boxes wait for it, and once.
    QVERIFY(ended.isEmpty());
    f.model.EndEdits(Range(1, 24));
    QCOMPARE(ended.size(), endsLater ? 1 : 0);
    if (endsLater) {
        QCOMPARE(ended.last().at(0).value<QList<int>>(), fields);
    }
    f.model.EndEdits(Range(1, 24));
    QCOMPARE(ended.size(), endsLater ? 1 : 0);
    if (!step) {
        return;
    }

    // Undo puts the texts back with the origins they had, as if typed: their boxes at the end.
    told.clear();
    ended.clear();
    f.model.Undo();
    QCOMPARE(f.ModelTexts(), before);
    QCOMPARE(f.EditTexts(), before);
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.last().at(0).value<QList<int>>(), fields);
    QCOMPARE(told.last().at(1).value<FieldOrigin>(), FieldOrigin::Undone);
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended.last().at(0).value<QList<int>>(), fields);
    for (const int n : fields) {
        QCOMPARE(f.model.Origin(n), FieldOrigin::Start);
    }
    QCOMPARE(f.model.RedoText(), undoText.replace("Undo", "Redo"));

    f.model.Redo();
    QCOMPARE(f.ModelTexts(), after);
    QCOMPARE(f.EditTexts(), after);
    QCOMPARE(told.last().at(1).value<FieldOrigin>(), FieldOrigin::Redone);
    for (const int n : fields) {
        QCOMPARE(f.model.Origin(n), kind);
    }
    QCOMPARE(f.model.Steps().count(), 1); // the undone step came back, no other
}

void TestFieldsModel::typingInOneFieldIsOneStep() {
    Fields f;
    f.Type(3, "2.7");
    QCOMPARE(f.model.Text(3), QString("32.7"));
    QCOMPARE(f.model.Steps().count(), 1);
    // Another field is another step, also before the edit of the first has ended.
    f.Type(4, "1");
    QCOMPARE(f.model.Steps().count(), 2);
    // After the edit's end (Enter here) typing in the same field is a new step.
    QTest::keyClick(f.Edit(4), Qt::Key_Return);
    f.Type(4, "2");
    QCOMPARE(f.model.Steps().count(), 3);
    f.model.Undo();
    QCOMPARE(f.model.Text(4), QString("41"));
    f.model.Undo();
    QCOMPARE(f.model.Text(4), QString("4"));
    f.model.Undo();
    QCOMPARE(f.model.Text(3), QString("3"));
    QVERIFY(!f.model.CanUndo());

    // Typing that ends where it began is no step.
    f.Type(5, "9");
    QTest::keyClick(f.Edit(5), Qt::Key_Backspace);
    QCOMPARE(f.model.Text(5), QString("5"));
    QVERIFY(!f.model.CanUndo());
    QCOMPARE(f.model.Steps().count(), 0);
}

void TestFieldsModel::savedStateIsWhereUndoReturns() {
    Fields f;
    QSignalSpy steps(&f.model, &FieldsModel::stepsChanged);
    f.model.MarkSaved();
    QVERIFY(f.model.AsSaved());
    f.Type(3, "5");
    QVERIFY(!f.model.AsSaved());
    QVERIFY(!steps.isEmpty());
    f.model.Undo();
    QVERIFY(f.model.AsSaved());
    f.model.Redo();
    QVERIFY(!f.model.AsSaved());

    // Saved after typing: the typing that goes on in the same field is a step of its own, so
    // that undo finds the saved texts again.
    f.model.MarkSaved();
    f.Type(3, "6");
    QCOMPARE(f.model.Steps().count(), 2);
    QVERIFY(!f.model.AsSaved());
    f.model.Undo();
    QCOMPARE(f.model.Text(3), QString("35"));
    QVERIFY(f.model.AsSaved());
    f.model.Undo();
    QVERIFY(!f.model.AsSaved()); // before the saved state is not it either

    // An opened image starts afresh, as saved.
    f.model.SetAll(FieldOrigin::OpenedImage, GoodFields());
    QVERIFY(f.model.AsSaved());
    QVERIFY(!f.model.CanUndo() && !f.model.CanRedo());
}

void TestFieldsModel::summaryHeldWhileAHoldLives() {
    FieldsModel model;
    QVERIFY(model.SummaryEnabled());
    {
        FieldsModel::SummaryHold outer = model.HoldSummary();
        QVERIFY(!model.SummaryEnabled());
        {
            const FieldsModel::SummaryHold inner = model.HoldSummary();
            QVERIFY(!model.SummaryEnabled());
        }
        QVERIFY(!model.SummaryEnabled());                       // the outer hold still holds
        const FieldsModel::SummaryHold moved(std::move(outer)); // the hold goes with the move
        QVERIFY(!model.SummaryEnabled());
    }
    QVERIFY(model.SummaryEnabled());
}

void TestFieldsModel::fieldNamesOfTheSteps_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("name");
    QTest::newRow("cranking") << 1 << "track 1";
    QTest::newRow("stop") << 18 << "track 18";
    QTest::newRow("gun track") << 19 << "gun track beginning";
    QTest::newRow("breech back") << 20 << "breech back";
    QTest::newRow("end of shoot") << 21 << "end of shoot";
    QTest::newRow("first parameter") << 22 << "Waiting for ESC Init";
    QTest::newRow("last parameter") << 24 << "Cranking Filter";
}

void TestFieldsModel::fieldNamesOfTheSteps() {
    QFETCH(int, n);
    QFETCH(QString, name);
    QCOMPARE(FieldName(n), name);
}

QTEST_MAIN(TestFieldsModel)
#include "test_fields_model.moc"
