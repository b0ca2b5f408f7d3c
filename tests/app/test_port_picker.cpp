// The window's port list as adapters come and go, over a fed port list: the stored port found by
// name at start, the selection kept by name across a refresh, a vanished port shown as gone,
// the list held while a task uses the port, and the log lines of what changed.
#include "DocumentTestAccess.h"
#include "ModuleLink.h"
#include "ScriptedModule.h"
#include "TestFiles.h"
#include "WindowFixture.h"

#include <QFile>
#include <QListWidget>
#include <QToolButton>

#include <algorithm>
#include <string>
#include <vector>

using namespace oktu;
using namespace oktu::test;

Q_DECLARE_METATYPE(std::vector<oktu::SystemPort>)

namespace {

using Ports = std::vector<SystemPort>;

// What the port list shows, entry by entry.
QStringList Entries(const TForm1& form) {
    QStringList entries;
    for (int i = 0; i < form.Controls().cmbPort->count(); ++i) {
        entries << form.Controls().cmbPort->item(i)->text();
    }
    return entries;
}

QString CurrentEntry(const TForm1& form) {
    const QListWidgetItem* item = form.Controls().cmbPort->currentItem();
    return item != nullptr ? item->text() : QString();
}

// COM1 to COM12: sorted as text, COM8 and COM9 stand eleventh and twelfth, blanked.
Ports TwelvePorts() {
    Ports ports;
    for (int n = 1; n <= 12; ++n) {
        ports.push_back({"COM" + std::to_string(n), ""});
    }
    return ports;
}

const SystemPort kAdapter{"ttyUSB0", "FT232R USB UART"};
const QString kAdapterEntry = QString::fromUtf8("ttyUSB0 \u2013 FT232R USB UART");
const QString kAdapterGone = QString::fromUtf8("(gone) ttyUSB0 \u2013 FT232R USB UART");

// A window whose module is played in-process, for the tasks that hold the list.
struct ModuleWindow : WindowFixture {
    ScriptedModule module;
    explicit ModuleWindow(Ports listed) {
        ports = std::move(listed);
        port = &module;
        Make();
        const auto image = PatternImage(7);
        std::ranges::copy(image, form->Document().Bytes().begin());
        DocumentTestAccess::SetImageReady(form->Document(), true);
    }
    ~ModuleWindow() { form.reset(); } // the window lets go of the port before the port goes
    TForm1& f() { return *form; }
};

} // namespace

class TestPortPicker : public QObject {
    Q_OBJECT
  private slots:
    void storedPortChosenAtStart_data();
    void storedPortChosenAtStart();
    void selectionKeptByNameAcrossARefresh_data();
    void selectionKeptByNameAcrossARefresh();
    void vanishedPortShownAsGone();
    void clickOnAnotherPortLetsTheGoneOneGo();
    void firstPortThatComesIsChosen();
    void listHeldWhileATaskRuns();
    void programmingStoresThePortName();
    void clearTracksListsAfresh();
    void listFollowsWithoutBeingAsked();
};

void TestPortPicker::storedPortChosenAtStart_data() {
    QTest::addColumn<Ports>("ports");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("baud");
    const Ports three{{"COM1", ""}, {"COM2", ""}, {"COM3", ""}};
    // One more adapter before the stored one: its index now names another port.
    const Ports moved{{"ttyS0", ""}, {"ttyUSB0", ""}, {"ttyUSB1", ""}};
    QTest::newRow("name found where the index is not")
        << three << QByteArray("01\nCOM3\n") << 2 << 1;
    QTest::newRow("one more port before it") << moved << QByteArray("12\nttyUSB1\n") << 2 << 2;
    QTest::newRow("editor's line end") << three << QByteArray("00\r\nCOM2\r\n") << 1 << 0;
    QTest::newRow("name without a line end") << three << QByteArray("03\nCOM3") << 2 << 3;
    // The name chooses the port, the rate is still the one stored (not the default).
    QTest::newRow("name listed, index not listed: the stored rate")
        << three << QByteArray("90\nCOM2\n") << 1 << 0;
    QTest::newRow("name listed, rate not a digit: default rate")
        << three << QByteArray("0x\nCOM2\n") << 1 << kDefaultBaudIndex;
    QTest::newRow("unknown name: the two characters")
        << three << QByteArray("11\nttyUSB9\n") << 1 << 1;
    QTest::newRow("unknown name, index not listed: the start's choice")
        << three << QByteArray("91\nttyUSB9\n") << 0 << kDefaultBaudIndex;
    QTest::newRow("control characters: the two characters")
        << three << QByteArray("21\n\x1b[2JCOM1\n") << 2 << 1;
    QTest::newRow("empty second line: the two characters")
        << three << QByteArray("10\n\n") << 1 << 0;
    QTest::newRow("name too long: the two characters")
        << three << QByteArray("20\n") + QByteArray(600, 'C') + "\n"
        << 2 << 0;
    QTest::newRow("two characters alone, as older versions wrote")
        << three << QByteArray("22") << 2 << 2;
    // An entry after the tenth shows no name: a name found there is not chosen by it.
    QTest::newRow("name of a blanked entry: the two characters")
        << TwelvePorts() << QByteArray("21\nCOM9\n") << 2 << 1;
    QTest::newRow("no ports: nothing selected")
        << Ports{} << QByteArray("01\nCOM3\n") << -1 << kDefaultBaudIndex;
}

void TestPortPicker::storedPortChosenAtStart() {
    QFETCH(Ports, ports);
    QFETCH(QByteArray, file);
    QFETCH(int, row);
    QFETCH(int, baud);
    WindowFixture w;
    w.ports = ports;
    QVERIFY(WriteFile(w.Path("OKTU.ini"), file));
    TForm1& f = w.Make();
    QCOMPARE(f.Controls().cmbPort->currentRow(), row);
    QCOMPARE(f.Controls().lstBaudRate->currentRow(), baud);
    const PortSelection s = f.Ports().Selection();
    QCOMPARE(s.portIndex.value_or(-1), row);
    QCOMPARE(s.baudIndex.value_or(-1), baud);
    if (row >= 0) {
        QCOMPARE(QString::fromStdString(s.portName), f.Controls().cmbPort->item(row)->text());
    }
    QCOMPARE(FileBytes(w.Path("OKTU.ini")), file); // the start only reads it
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestPortPicker::selectionKeptByNameAcrossARefresh_data() {
    QTest::addColumn<Ports>("before");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<Ports>("after");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("log");
    const SystemPort s0{"ttyS0", ""};
    const SystemPort usb1{"ttyUSB1", "CP2102 USB to UART Bridge Controller"};
    const QString usb1Entry =
        QString::fromUtf8("ttyUSB1 \u2013 CP2102 USB to UART Bridge Controller");
    QTest::newRow("a port added before it") << Ports{s0, usb1} << 1 << Ports{s0, kAdapter, usb1}
                                            << QStringList{"ttyS0", kAdapterEntry, usb1Entry} << 2
                                            << QStringList{"Port added: " + kAdapterEntry};
    QTest::newRow("a port before it removed")
        << Ports{s0, kAdapter, usb1} << 2 << Ports{s0, usb1} << QStringList{"ttyS0", usb1Entry} << 1
        << QStringList{"Port removed: " + kAdapterEntry};
    QTest::newRow("the system lists in another order")
        << Ports{s0, kAdapter} << 1 << Ports{kAdapter, usb1, s0}
        << QStringList{"ttyS0", kAdapterEntry, usb1Entry} << 1
        << QStringList{"Port added: " + usb1Entry};
    QTest::newRow("removed and added at once, removals first")
        << Ports{s0, kAdapter} << 0 << Ports{usb1, s0} << QStringList{"ttyS0", usb1Entry} << 0
        << QStringList{"Port removed: " + kAdapterEntry, "Port added: " + usb1Entry};
    QTest::newRow("the same ports: nothing said")
        << Ports{s0, kAdapter} << 1 << Ports{kAdapter, s0} << QStringList{"ttyS0", kAdapterEntry}
        << 1 << QStringList{};
    // Another adapter under the same name is another device: the user is told.
    QTest::newRow("another device under the same name")
        << Ports{s0, kAdapter} << 1 << Ports{s0, {"ttyUSB0", "USB-Serial Controller"}}
        << QStringList{"ttyS0", QString::fromUtf8("ttyUSB0 \u2013 USB-Serial Controller")} << 1
        << QStringList{"Port removed: " + kAdapterEntry,
                       QString::fromUtf8("Port added: ttyUSB0 \u2013 USB-Serial Controller")};
}

void TestPortPicker::selectionKeptByNameAcrossARefresh() {
    QFETCH(Ports, before);
    QFETCH(int, chosen);
    QFETCH(Ports, after);
    QFETCH(QStringList, entries);
    QFETCH(int, row);
    QFETCH(QStringList, log);
    WindowFixture w;
    w.ports = before;
    TForm1& f = w.Make();
    f.Controls().cmbPort->setCurrentRow(chosen);
    const std::string name = f.Ports().Selection().portName;
    const QStringList logBefore = f.Log().Lines();

    w.ports = after;
    f.Ports().Refresh();
    QCOMPARE(Entries(f), entries);
    QCOMPARE(f.Controls().cmbPort->currentRow(), row);
    const PortSelection s = f.Ports().Selection();
    QCOMPARE(s.portName, name);
    QCOMPARE(s.portIndex.value_or(-1), row);
    QCOMPARE(f.Log().Lines(), logBefore + log);
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestPortPicker::vanishedPortShownAsGone() {
    WindowFixture w;
    w.ports = {{"ttyS0", ""}, kAdapter, {"ttyS1", ""}};
    TForm1& f = w.Make();
    f.Controls().cmbPort->setCurrentRow(2); // sorted: ttyS0, ttyS1, ttyUSB0
    QCOMPARE(CurrentEntry(f), kAdapterEntry);

    // Unplugged: still listed and selected, marked gone.
    w.ports = {{"ttyS0", ""}, {"ttyS1", ""}};
    f.Ports().Refresh();
    QCOMPARE(Entries(f), (QStringList{"ttyS0", "ttyS1", kAdapterGone}));
    QCOMPARE(CurrentEntry(f), kAdapterGone);
    // The narrow list cuts the mark off: the entry is drawn slanted, and its hint holds it.
    QVERIFY(f.Controls().cmbPort->currentItem()->font().italic());
    QCOMPARE(f.Controls().cmbPort->currentItem()->toolTip(), kAdapterGone);
    QVERIFY(!f.Controls().cmbPort->item(0)->font().italic());
    QCOMPARE(f.Ports().Selection().portName, std::string("ttyUSB0"));
    QCOMPARE(f.Log().Lines().last(), "Port removed: " + kAdapterEntry);
    f.Ports().Refresh(); // still gone: nothing more to say
    QCOMPARE(Entries(f), (QStringList{"ttyS0", "ttyS1", kAdapterGone}));
    QCOMPARE(f.Log().Lines().count("Port removed: " + kAdapterEntry), qsizetype(1));

    // Plugged in again: the mark goes, the selection never left it.
    w.ports = {{"ttyS0", ""}, {"ttyS1", ""}, kAdapter};
    f.Ports().Refresh();
    QCOMPARE(Entries(f), (QStringList{"ttyS0", "ttyS1", kAdapterEntry}));
    QCOMPARE(f.Controls().cmbPort->currentRow(), 2);
    QVERIFY(!f.Controls().cmbPort->currentItem()->font().italic());
    QCOMPARE(f.Controls().cmbPort->currentItem()->toolTip(), kAdapterEntry);
    QCOMPARE(f.Log().Lines().last(), "Port added: " + kAdapterEntry);

    // Gone again, then another port chosen: the gone entry leaves the list.
    w.ports = {{"ttyS0", ""}, {"ttyS1", ""}};
    f.Ports().Refresh();
    QCOMPARE(Entries(f).size(), qsizetype(3));
    f.Controls().cmbPort->setCurrentRow(0);
    QCOMPARE(Entries(f), (QStringList{"ttyS0", "ttyS1"}));
    QCOMPARE(f.Controls().cmbPort->currentRow(), 0);
    QCOMPARE(f.Ports().Selection().portName, std::string("ttyS0"));
    QCOMPARE(f.Ports().Selection().portIndex.value_or(-1), 0);
    // It comes back as any port does: listed, not chosen.
    w.ports = {{"ttyS0", ""}, {"ttyS1", ""}, kAdapter};
    f.Ports().Refresh();
    QCOMPARE(Entries(f), (QStringList{"ttyS0", "ttyS1", kAdapterEntry}));
    QCOMPARE(f.Controls().cmbPort->currentRow(), 0);
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestPortPicker::clickOnAnotherPortLetsTheGoneOneGo() {
    WindowFixture w;
    w.ports = {kAdapter, {"ttyUSB1", ""}};
    TForm1& f = w.Make();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.Controls().cmbPort->setCurrentRow(0);
    w.ports = {{"ttyUSB1", ""}};
    f.Ports().Refresh();
    QCOMPARE(Entries(f), (QStringList{kAdapterGone, "ttyUSB1"}));

    // The click lands on the second row; the gone entry above it leaves, the port moves up.
    QTest::mouseClick(f.Controls().cmbPort->viewport(), Qt::LeftButton, {},
                      f.Controls().cmbPort->visualItemRect(f.Controls().cmbPort->item(1)).center());
    QCOMPARE(Entries(f), QStringList{"ttyUSB1"});
    QCOMPARE(f.Ports().Selection().portName, std::string("ttyUSB1"));
    QCOMPARE(f.Ports().Selection().portIndex.value_or(-1), 0);
    QCOMPARE(f.Controls().cmbPort->currentRow(), 0);
    // Shown selected as a click leaves it, not merely current.
    QTRY_COMPARE(f.Controls().cmbPort->selectedItems().size(), qsizetype(1));
    QVERIFY(f.Controls().cmbPort->item(0)->isSelected());
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestPortPicker::firstPortThatComesIsChosen() {
    WindowFixture w;
    w.ports = {};
    QVERIFY(WriteFile(w.Path("OKTU.ini"), "00\nttyUSB0\n"));
    TForm1& f = w.Make();
    QCOMPARE(f.Controls().cmbPort->count(), 0);
    QVERIFY(!f.Ports().Selection().portIndex);

    // The stored port among the newcomers is the one chosen; the user's rate stays.
    f.Controls().lstBaudRate->setCurrentRow(2);
    w.ports = {{"ttyS0", ""}, kAdapter};
    f.Ports().Refresh();
    QCOMPARE(Entries(f), (QStringList{"ttyS0", kAdapterEntry}));
    QCOMPARE(f.Controls().cmbPort->currentRow(), 1);
    QCOMPARE(f.Controls().lstBaudRate->currentRow(), 2);
    QCOMPARE(f.Ports().Selection().portName, std::string("ttyUSB0"));
    QCOMPARE(f.Log().Lines().mid(f.Log().Lines().size() - 2),
             (QStringList{"Port added: ttyS0", "Port added: " + kAdapterEntry}));

    // Without a stored name, the first.
    WindowFixture other;
    other.ports = {};
    TForm1& g = other.Make();
    other.ports = {{"ttyS1", ""}, {"ttyS0", ""}};
    g.Ports().Refresh();
    QCOMPARE(g.Controls().cmbPort->currentRow(), 0);
    QCOMPARE(g.Ports().Selection().portName, std::string("ttyS0"));
}

void TestPortPicker::listHeldWhileATaskRuns() {
    ModuleWindow w({{"COM1", ""}, {"COM2", ""}});
    TForm1& f = w.f();
    f.Controls().cmbPort->setCurrentRow(1);
    // The adapter in use goes and another comes while the task runs: the list stays as it was.
    QStringList duringTask;
    int duringRow = -2;
    bool changed = false;
    w.onPause = [&](int) {
        if (changed) {
            return;
        }
        changed = true;
        w.OnWindowThread([&] {
            w.ports = {{"COM1", ""}, {"COM3", ""}};
            f.Ports().Refresh();
            duringTask = Entries(f);
            duringRow = f.Controls().cmbPort->currentRow();
        });
    };
    f.Controls().ProgramFlash->click();
    QVERIFY(w.WaitForTask());
    QVERIFY(changed);
    QCOMPARE(duringTask, (QStringList{"COM1", "COM2"}));
    QCOMPARE(duringRow, 1);
    QVERIFY(w.module.PagesReceived() == kPageCount);

    // The task's end applies what changed meanwhile, after the task's own lines.
    QCOMPARE(Entries(f), (QStringList{"COM1", "(gone) COM2", "COM3"}));
    QCOMPARE(f.Controls().cmbPort->currentRow(), 1);
    const QStringList lines = f.Log().Lines();
    const qsizetype disconnected = lines.lastIndexOf("Disconnected to:COM2");
    QVERIFY2(disconnected >= 0, qPrintable(lines.join('\n')));
    QCOMPARE(lines.mid(disconnected + 1), (QStringList{"Port removed: COM2", "Port added: COM3"}));
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestPortPicker::programmingStoresThePortName() {
    // The port after a refresh that moved it: the file names it, and its new position.
    ModuleWindow w({{"ttyS0", ""}, {"ttyUSB1", ""}});
    TForm1& f = w.f();
    f.Controls().cmbPort->setCurrentRow(1);
    f.Controls().lstBaudRate->setCurrentRow(0);
    w.ports = {{"ttyS0", ""}, {"ttyUSB0", ""}, {"ttyUSB1", ""}};
    f.Ports().Refresh();
    f.Controls().ProgramFlash->click();
    QVERIFY(w.WaitForTask());
    QCOMPARE(w.module.Ops().at(0), std::string("SetName ttyUSB1"));
    QCOMPARE(FileBytes(w.Path("OKTU.ini")), QByteArray("20\nttyUSB1\n"));

    // The next start, with the list changed once more, finds it by name.
    WindowFixture next;
    next.ports = {{"ttyACM0", ""}, {"ttyS0", ""}, {"ttyUSB0", ""}, {"ttyUSB1", ""}};
    QVERIFY(WriteFile(next.Path("OKTU.ini"), FileBytes(w.Path("OKTU.ini"))));
    TForm1& g = next.Make();
    QCOMPARE(CurrentEntry(g), QString("ttyUSB1"));
    QCOMPARE(g.Controls().lstBaudRate->currentRow(), 0);
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestPortPicker::clearTracksListsAfresh() {
    WindowFixture w;
    w.ports = {{"COM1", ""}, {"COM2", ""}};
    TForm1& f = w.Make();
    f.Controls().cmbPort->setCurrentRow(1);
    f.Controls().lstBaudRate->setCurrentRow(0);
    w.ports = {{"COM1", ""}};
    f.Ports().Refresh();
    QCOMPARE(Entries(f), (QStringList{"COM1", "(gone) COM2"}));

    // As at a start: the ports the system lists, the first selected, the default rate.
    w.prompter.ExpectQuestion(text::kClearQuestion, Answer::Yes);
    f.Controls().ClearButton->click();
    QCOMPARE(Entries(f), QStringList{"COM1"});
    QCOMPARE(f.Controls().cmbPort->currentRow(), 0);
    QCOMPARE(f.Controls().lstBaudRate->currentRow(), kDefaultBaudIndex);
    QCOMPARE(f.Ports().Selection().portName, std::string("COM1"));
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestPortPicker::listFollowsWithoutBeingAsked() {
    WindowFixture w;
    w.ports = {{"COM1", ""}};
    w.portPollMs = 20; // the window's own clock, here quick: no test waits seconds for it
    TForm1& f = w.Make();
    w.ports = {{"COM1", ""}, kAdapter};
    // The window's own clock looks again.
    QTRY_COMPARE_WITH_TIMEOUT(Entries(f), (QStringList{"COM1", kAdapterEntry}), 20000);
    QCOMPARE(f.Log().Lines().last(), "Port added: " + kAdapterEntry);
    QCOMPARE(f.Controls().cmbPort->currentRow(), 0);
}

QTEST_MAIN(TestPortPicker)
#include "test_port_picker.moc"
