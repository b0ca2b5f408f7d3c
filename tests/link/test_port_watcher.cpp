// Tests of the port list that follows the system, fed with lists of their own: the display
// texts, the change lines, the selection kept by name, a vanished selection shown as gone, and
// the hold while a task runs.
#include "PortWatcher.h"
#include "SettingsFile.h"
#include "UserText.h"

#include <QtTest>

using namespace oktu;

// QtTest can carry a SystemPort in a data column only if the type is known to the meta-type
// system. The macro specialises a template in the global namespace, so it stands outside both
// namespaces here and names the type in full.
Q_DECLARE_METATYPE(oktu::SystemPort)

namespace {

// Every port made here carries the same maker, vendor and product ids, so two of them differ only
// by name, product and serial. The product goes into the by-id name with its spaces: "FT232R USB
// UART" and "A1" give "usb-FTDI_FT232R USB UART_A1-if00-port0".
SystemPort Usb(const std::string& name, const std::string& product, const std::string& serial) {
    SystemPort port{name, product};
    port.manufacturer = "FTDI";
    port.serialNumber = serial;
    port.vendorId = 0x0403;
    port.productId = 0x6001;
    port.byIdName = "usb-FTDI_" + product + "_" + serial + "-if00-port0";
    port.location = "/dev/" + name;
    return port;
}

// With the description empty and no other field set, both the display text and the listing line
// come down to the bare name, which keeps the expected lists short.
SystemPort Plain(const std::string& name) {
    return SystemPort{name, ""};
}

// The system's list of the moment, and everything the watcher told.
struct Fed {
    // The watcher gets a callback instead of a fixed list, so a test assigns ports and then calls
    // Refresh to play a change in the system. Both lambdas hold this, so a Fed must stay where it
    // was built: a copy's watcher would still read and write the first object.
    Fed() : watcher([this] { return ports; }) {
        watcher.SetListener([this](const PortChanges& changes) {
            // Counts calls, not lines. A first listing calls the listener yet yields no change
            // line, so told and log have to be checked apart.
            ++told;
            for (const std::string& line : PortChangeLines(changes)) {
                log << Q(line);
            }
        });
    }
    QStringList Texts() const {
        QStringList texts;
        for (const PortEntry& entry : watcher.Entries()) {
            texts << Q(PortEntryText(entry));
        }
        return texts;
    }
    QString Selected() const { return Q(watcher.SelectedName()); }
    // Turns "no selection" into -1, so that a test compares one plain int in both cases.
    int Row() const {
        const std::optional<std::size_t> row = watcher.SelectedRow();
        return row ? static_cast<int>(*row) : -1;
    }

    // Declared before the watcher, whose callback reads it: members are built in this order and
    // destroyed in reverse, so the list exists for the watcher's whole life.
    std::vector<SystemPort> ports;
    PortWatcher watcher;
    QStringList log;
    int told = 0;
};

const QString kDash = Q(text::kPortTextSeparator);

} // namespace

// QtTest runs the private slots as test functions and calls a slot ending in _data first, to fill
// the rows of the test it is named after. The other tests each build a Fed of their own, so no
// selection, hold or count passes from one to the next.
class TestPortWatcher : public QObject {
    Q_OBJECT

  private slots:
    void displayText_data();
    void displayText();
    void listingLine_data();
    void listingLine();
    void firstListingIsSilent();
    void addedAndRemovedAreLogged();
    void selectionFollowsTheNameWhenAPortComesBefore();
    void vanishedSelectionStaysAsGone();
    void goneSelectionLeavesWhenAnotherIsChosen();
    void anotherDeviceUnderTheSameName();
    void heldListChangesOnlyAtRelease();
    void selectionRefusesUnknownNames();
    void storedNameFindsThePortAfterTheListChanged();
};

void TestPortWatcher::displayText_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("byId");
    QTest::addColumn<QString>("expected");
    // Both a description and a by-id name are given, and the description wins. The next row leaves
    // the description empty, and the by-id name takes its place.
    QTest::newRow("product name") << "ttyUSB0"
                                  << "FT232R USB UART"
                                  << "usb-FTDI_FT232R-if00"
                                  << "ttyUSB0" + kDash + "FT232R USB UART";
    QTest::newRow("by-id name only") << "ttyACM0"
                                     << ""
                                     << "usb-Arduino_Uno_1234-if00"
                                     << "ttyACM0" + kDash + "usb-Arduino_Uno_1234-if00";
    QTest::newRow("nothing known") << "ttyS0"
                                   << ""
                                   << ""
                                   << "ttyS0";
    QTest::newRow("extra port") << "/tmp/sim"
                                << "extra port"
                                << ""
                                << "/tmp/sim" + kDash + "extra port";
}

void TestPortWatcher::displayText() {
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, byId);
    QFETCH(QString, expected);
    SystemPort port{name.toStdString(), description.toStdString()};
    port.byIdName = byId.toStdString();
    QCOMPARE(Q(PortDisplayText(port)), expected);
    // The second member of the entry is the gone flag. It only puts a prefix before the same text,
    // so a gone port still reads like the one that was there.
    QCOMPARE(Q(PortEntryText({port, false})), expected);
    QCOMPARE(Q(PortEntryText({port, true})), Q(text::kPortGone) + expected);
    QCOMPARE(expected.left(name.size()), name); // the device name first, always
}

void TestPortWatcher::listingLine_data() {
    QTest::addColumn<SystemPort>("port");
    QTest::addColumn<QString>("expected");
    SystemPort maker{"ttyUSB1", "USB Serial"};
    maker.manufacturer = "QinHeng";
    maker.vendorId = 0x1a86;
    maker.productId = 0x7523;
    SystemPort byIdOnly{"ttyACM0", ""};
    byIdOnly.byIdName = "usb-Arduino_Uno_1234-if00";
    // The maker repeats the description word for word, so the expected line has no maker field.
    SystemPort makerAsDescription{"ttyUSB2", "Prolific"};
    makerAsDescription.manufacturer = "Prolific";
    // The product id is left unset, and the line must show it as "?" and still give the vendor:
    // usb=0403:?.
    SystemPort vendorOnly{"ttyUSB3", ""};
    vendorOnly.vendorId = 0x0403;

    // All fields at once fix their order: name, description, usb, maker, serial, by-id. The ids
    // are written as four lower-case hex digits with leading zeros, so 0x0403 becomes 0403.
    QTest::newRow("all known") << Usb("ttyUSB0", "FT232R USB UART", "A1")
                               << "ttyUSB0\tFT232R USB UART\tusb=0403:6001\tmaker=FTDI\tserial=A1"
                                  "\tby-id=usb-FTDI_FT232R USB UART_A1-if00-port0";
    QTest::newRow("maker, no serial")
        << maker << "ttyUSB1\tUSB Serial\tusb=1a86:7523\tmaker=QinHeng";
    // The empty description keeps its place when a labelled field follows, hence two tabs in a
    // row. With nothing after it the tab goes too, as the bare "ttyS0" below shows.
    QTest::newRow("by-id name only") << byIdOnly << "ttyACM0\t\tby-id=usb-Arduino_Uno_1234-if00";
    QTest::newRow("maker is the description") << makerAsDescription << "ttyUSB2\tProlific";
    QTest::newRow("vendor without product") << vendorOnly << "ttyUSB3\t\tusb=0403:?";
    QTest::newRow("nothing known") << Plain("ttyS0") << "ttyS0";
    // Tabs part the fields and a newline ends the line, so either one inside a value would shift
    // or split the listing. Each control character becomes one "?": "A\tB\nC" turns into "A?B?C",
    // and the escape and bell around "]0;x" turn into "?]0;x?".
    SystemPort hostile{"ttyUSB4", "A\tB\nC"};
    hostile.serialNumber = "1\t2";
    hostile.manufacturer = "\x1b]0;x\x07";
    QTest::newRow("control characters stay in their field")
        << hostile << "ttyUSB4\tA?B?C\tmaker=?]0;x?\tserial=1?2";
    QTest::newRow("extra port") << SystemPort{"/tmp/sim", "extra port"} << "/tmp/sim\textra port";
}

void TestPortWatcher::listingLine() {
    QFETCH(SystemPort, port);
    QFETCH(QString, expected);
    QCOMPARE(Q(PortListingLine(port)), expected);
}

void TestPortWatcher::firstListingIsSilent() {
    Fed fed;
    // Four ports go in unsorted, with ttyS1 twice; three entries must come out.
    fed.ports = {Plain("ttyS1"), Usb("ttyUSB0", "FT232R USB UART", "A1"), Plain("TTYS0"),
                 Plain("ttyS1")};
    fed.watcher.Refresh();
    QVERIFY(fed.log.isEmpty());
    // Sorted with case ignored, one entry a name.
    QCOMPARE(fed.Texts(), (QStringList{"TTYS0", "ttyS1", "ttyUSB0" + kDash + "FT232R USB UART"}));
    // A first listing chooses no port by itself.
    QCOMPARE(fed.Row(), -1);

    fed.watcher.Refresh(); // nothing changed: nothing told
    // The one call is the first listing, which tells the listener even though it logs nothing.
    QCOMPARE(fed.told, 1);
}

void TestPortWatcher::addedAndRemovedAreLogged() {
    Fed fed;
    fed.ports = {Plain("ttyS0"), Usb("ttyUSB0", "FT232R USB UART", "A1")};
    fed.watcher.Refresh();
    fed.ports = {Plain("ttyS0"), Usb("ttyUSB1", "CP2102 USB to UART", "B2")};
    fed.watcher.Refresh();
    // Removals come before additions within one change, whatever the order of the names.
    QCOMPARE(fed.log,
             (QStringList{Q(text::kPortRemoved) + "ttyUSB0" + kDash + "FT232R USB UART",
                          Q(text::kPortAdded) + "ttyUSB1" + kDash + "CP2102 USB to UART"}));
    QCOMPARE(fed.Texts(), (QStringList{"ttyS0", "ttyUSB1" + kDash + "CP2102 USB to UART"}));
    QCOMPARE(fed.told, 2);
    QCOMPARE(fed.watcher.Names(), (std::vector<std::string>{"ttyS0", "ttyUSB1"}));
}

void TestPortWatcher::selectionFollowsTheNameWhenAPortComesBefore() {
    Fed fed;
    fed.ports = {Plain("ttyS0"), Usb("ttyUSB1", "FT232R USB UART", "A1")};
    fed.watcher.Refresh();
    QVERIFY(fed.watcher.Select("ttyUSB1"));
    QCOMPARE(fed.Row(), 1);

    fed.ports.push_back(Usb("ttyUSB0", "CP2102", "B2")); // sorts before the chosen one
    fed.ports.push_back(Plain("ttyACM0"));
    fed.watcher.Refresh();
    QCOMPARE(fed.Selected(), QString("ttyUSB1"));
    // The sorted list is now ttyACM0, ttyS0, ttyUSB0, ttyUSB1, so the chosen port moved from row 1
    // to row 3. A selection kept as a row number would now point at ttyS0.
    QCOMPARE(fed.Row(), 3);
    QCOMPARE(Q(fed.watcher.Entries()[3].port.name), QString("ttyUSB1"));
    QCOMPARE(fed.log.size(), 2);
}

void TestPortWatcher::vanishedSelectionStaysAsGone() {
    Fed fed;
    const SystemPort adapter = Usb("ttyUSB0", "FT232R USB UART", "A1");
    fed.ports = {Plain("ttyS0"), adapter, Plain("ttyS9")};
    fed.watcher.Refresh();
    QVERIFY(fed.watcher.Select("ttyUSB0"));

    fed.ports = {Plain("ttyS0"), Plain("ttyS9")}; // unplugged
    fed.watcher.Refresh();
    // The removal is logged with the plain display text; the gone prefix belongs to the list entry
    // only.
    QCOMPARE(fed.log, QStringList{Q(text::kPortRemoved) + "ttyUSB0" + kDash + "FT232R USB UART"});
    QCOMPARE(fed.Texts(),
             (QStringList{"ttyS0", "ttyS9",
                          Q(text::kPortGone) + "ttyUSB0" + kDash + "FT232R USB UART"}));
    QCOMPARE(fed.Row(), 2);
    QVERIFY(fed.watcher.Entries()[2].gone);

    fed.watcher.Refresh(); // still gone: no second removal, nothing told
    QCOMPARE(fed.log.size(), 1);
    QCOMPARE(fed.told, 2); // the first listing, the removal

    // The very same adapter returns, so its entry loses the gone mark and is selected again
    // without a new Select call.
    fed.ports = {Plain("ttyS0"), adapter, Plain("ttyS9")}; // back
    fed.watcher.Refresh();
    QCOMPARE(fed.log.last(), Q(text::kPortAdded) + "ttyUSB0" + kDash + "FT232R USB UART");
    QCOMPARE(fed.Texts(), (QStringList{"ttyS0", "ttyS9", "ttyUSB0" + kDash + "FT232R USB UART"}));
    QCOMPARE(fed.Row(), 2);
    QVERIFY(!fed.watcher.Entries()[2].gone);

    // A vanished port that is not selected just leaves.
    fed.ports = {Plain("ttyS0"), adapter};
    fed.watcher.Refresh();
    QCOMPARE(fed.Texts(), (QStringList{"ttyS0", "ttyUSB0" + kDash + "FT232R USB UART"}));
}

void TestPortWatcher::goneSelectionLeavesWhenAnotherIsChosen() {
    Fed fed;
    fed.ports = {Plain("ttyS0"), Plain("ttyUSB0")};
    fed.watcher.Refresh();
    QVERIFY(fed.watcher.Select("ttyUSB0"));
    fed.ports = {Plain("ttyS0")};
    fed.watcher.Refresh();
    QCOMPARE(fed.Texts(), (QStringList{"ttyS0", Q(text::kPortGone) + "ttyUSB0"}));
    // Taken after the removal was told, so the check below counts only what the selection itself
    // causes.
    const int toldBefore = fed.told;

    QVERIFY(fed.watcher.Select("ttyUSB0")); // the gone one again: it stays
    QCOMPARE(fed.Texts().size(), 2);
    // Choosing another row drops the gone entry at once, with no Refresh: it was listed only
    // because it was selected.
    QVERIFY(fed.watcher.SelectRow(0));
    QCOMPARE(fed.Selected(), QString("ttyS0"));
    QCOMPARE(fed.Texts(), QStringList{"ttyS0"});
    QCOMPARE(fed.told, toldBefore + 1);      // the list changed: the picker must redraw it
    QVERIFY(!fed.watcher.Select("ttyUSB0")); // no longer listed at all

    // The empty name is accepted although no port has it, and clears the selection.
    QVERIFY(fed.watcher.Select("")); // nothing selected
    QCOMPARE(fed.Row(), -1);
}

void TestPortWatcher::anotherDeviceUnderTheSameName() {
    Fed fed;
    fed.ports = {Usb("ttyUSB0", "FT232R USB UART", "A1")};
    fed.watcher.Refresh();
    QVERIFY(fed.watcher.Select("ttyUSB0"));
    // Name, maker and ids stay the same; only product, serial and the by-id name built from them
    // differ. That is enough to count as a removal and an addition, while the selection, being a
    // name, passes to the new device and is not marked gone.
    fed.ports = {Usb("ttyUSB0", "CP2102 USB to UART", "B2")}; // swapped between two listings
    fed.watcher.Refresh();
    QCOMPARE(fed.log,
             (QStringList{Q(text::kPortRemoved) + "ttyUSB0" + kDash + "FT232R USB UART",
                          Q(text::kPortAdded) + "ttyUSB0" + kDash + "CP2102 USB to UART"}));
    QCOMPARE(fed.Texts(), QStringList{"ttyUSB0" + kDash + "CP2102 USB to UART"});
    QCOMPARE(fed.Row(), 0);
}

void TestPortWatcher::heldListChangesOnlyAtRelease() {
    Fed fed;
    fed.ports = {Plain("ttyS0"), Plain("ttyUSB0")};
    fed.watcher.Refresh();
    QVERIFY(fed.watcher.Select("ttyUSB0"));
    QCOMPARE(fed.told, 1); // the first listing

    fed.watcher.Hold();
    fed.watcher.Hold(); // holds nest
    QVERIFY(fed.watcher.Held());
    fed.ports = {Plain("ttyACM0"), Plain("ttyS0")};
    fed.watcher.Refresh();
    fed.ports = {Plain("ttyACM0"), Plain("ttyACM1"), Plain("ttyS0")};
    fed.watcher.Refresh();
    // Two refreshes ran under the hold, yet list, row and count are those from before it, so a
    // running task keeps its port in place.
    QCOMPARE(fed.Texts(), (QStringList{"ttyS0", "ttyUSB0"}));
    QCOMPARE(fed.Row(), 1);
    QCOMPARE(fed.told, 1);

    fed.watcher.Release();
    // The first release only undoes the inner hold; one is still open, so nothing is applied yet.
    QCOMPARE(fed.told, 1);
    fed.watcher.Release(); // the last release applies the list of that moment, once
    QVERIFY(!fed.watcher.Held());
    QCOMPARE(fed.told, 2);
    // The changes run from the list before the hold straight to the latest one. Both refreshes are
    // folded into a single call with one removal and two additions.
    QCOMPARE(fed.log,
             (QStringList{Q(text::kPortRemoved) + "ttyUSB0", Q(text::kPortAdded) + "ttyACM0",
                          Q(text::kPortAdded) + "ttyACM1"}));
    QCOMPARE(fed.Texts(),
             (QStringList{"ttyACM0", "ttyACM1", "ttyS0", Q(text::kPortGone) + "ttyUSB0"}));
    QCOMPARE(fed.Row(), 3);

    fed.watcher.Release(); // one release too many changes nothing
    QVERIFY(!fed.watcher.Held());
    // Shows that the surplus release left no debt: had the count dropped below zero, this hold
    // would only bring it back to zero and Held would be false.
    fed.watcher.Hold();
    QVERIFY(fed.watcher.Held());
    fed.watcher.Release(); // nothing came while held: nothing to apply
    QCOMPARE(fed.told, 2);
}

void TestPortWatcher::selectionRefusesUnknownNames() {
    Fed fed;
    fed.ports = {Plain("ttyS0")};
    fed.watcher.Refresh();
    QVERIFY(fed.watcher.Select("ttyS0"));
    QVERIFY(!fed.watcher.Select("ttyS1"));
    // The list has one entry, so row 1 is just past its end and is refused like an unknown name.
    QVERIFY(!fed.watcher.SelectRow(1));
    QCOMPARE(fed.Selected(), QString("ttyS0")); // a refused choice keeps the old one
}

// What the picker does at start: the stored name finds its port in the watcher's list, wherever
// the port now stands.
void TestPortWatcher::storedNameFindsThePortAfterTheListChanged() {
    Fed fed;
    fed.ports = {Plain("ttyS0"), Plain("ttyS1"), Plain("ttyUSB0"), Plain("ttyUSB1"),
                 Plain("ttyUSB7")};
    fed.watcher.Refresh();
    // The settings pass through their text form and back. The stored row 4 is where ttyUSB7 stands
    // in the first list of five.
    const StoredSettings stored = ParseStoredSettings(FormatSettings({4, 2}, "ttyUSB7"));
    fed.ports.push_back(Plain("ttyACM0"));
    fed.watcher.Refresh();
    const std::optional<PortChoice> choice = ChooseStoredPort(stored, fed.watcher.Names());
    QVERIFY(choice);
    // ttyACM0 sorts to the front and pushes ttyUSB7 from row 4 to row 5. The name decides the row,
    // since the stored 4 would now mean ttyUSB1; the second number, 2, comes back unchanged.
    QCOMPARE(*choice, (PortChoice{5, 2}));
    QVERIFY(fed.watcher.SelectRow(static_cast<std::size_t>(choice->portIndex)));
    QCOMPARE(fed.Selected(), QString("ttyUSB7"));
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestPortWatcher)
#include "test_port_watcher.moc"
