// The window's fixed control block: the controls are made here with their places, sizes,
// captions, pictures, palettes and keyboard order.
#include "WindowControls.h"

#include "Language.h"

#include "ModuleLink.h"
#include "UserText.h"
#include "WindowPalette.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QToolButton>

#include <vector>

namespace oktu {

namespace {

// The families are tried in order, so the first one installed is used. The size is in pixels, not
// points, which keeps text in step with the fixed pixel geometry whatever the desktop's font
// scaling.
QFont Font(const QStringList& families, int pixelSize) {
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    return font;
}

QFont SansSerif(int pixelSize) {
    return Font(
        {"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arimo", "DejaVu Sans"},
        pixelSize);
}

// Changes one role in a copy of the widget's palette and sets it back. setColor without a group
// covers the active, inactive and disabled states, so the text keeps this colour even when the
// widget is disabled.
void SetTextColour(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

// A child widget normally lets its parent's ground show through; without the auto-fill at the end
// the new Window colour would not be painted.
void SetBackground(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace

// Call this once: it makes new widgets each time and overwrites the members. Every control gets a
// Qt parent, which deletes it, so the member pointers own nothing. No layout is used, and each
// position is relative to the direct parent, so moving a group box or panel moves its contents
// too.
void WindowControls::BuildControls(QWidget* form, QWidget* area) {
    form->setObjectName("Form1");
    // Set before any label is made, because label() measures its text in the font inherited at
    // that moment.
    form->setFont(SansSerif(11));
    // The whole palette, text included: a dark desktop theme would otherwise put its light text
    // on the window's light ground.
    form->setPalette(WindowPalette());
    form->setAutoFillBackground(true);
    form->setWindowIcon(QIcon(":/icons/oktu.svg"));
    if (area != form) {
        area->setAutoFillBackground(true); // the form's palette, inherited
    }

    // Makes a picture button in its parent's coordinates. The desktop's icon theme is asked for
    // the picture first, and the built-in file under :/icons serves when the theme lacks it.
    auto button = [](QWidget* parent, const char* name, const QString& caption, const char* theme,
                     const char* fallback, QRect geometry) {
        auto* b = new QToolButton(parent);
        b->setObjectName(name);
        b->setText(caption);
        b->setIcon(QIcon::fromTheme(theme, QIcon(QString(":/icons/") + fallback)));
        b->setIconSize(QSize(20, 20));
        // An empty caption selects the picture alone, as for AbortButton; otherwise the picture
        // stands beside the text.
        b->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly
                                                : Qt::ToolButtonTextBesideIcon);
        b->setFocusPolicy(Qt::NoFocus); // picture buttons never take the keyboard focus
        b->setAutoRaise(false);
        b->setGeometry(geometry);
        return b;
    };
    // Takes only a position, since the size follows from the text. The fit is made once, so a
    // later change of font or text needs another adjustSize().
    auto label = [](QWidget* parent, const QString& text, int x, int y) {
        auto* l = new QLabel(text, parent);
        l->move(x, y);
        l->adjustSize();
        return l;
    };

    Panel1 = new QFrame(area);
    Panel1->setObjectName("Panel1");
    // 825 is also the value of kControlsWidth in the header; it is written out here, so a change
    // of one needs a change of the other.
    Panel1->setGeometry(0, 0, 825, 33);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SetBackground(Panel1, looks::kRest);
    // QT_TRANSLATE_NOOP only marks the text for the translation tools and yields it unchanged. The
    // source text is the key a translation is found by, so even the doubled spaces in these
    // captions matter.
    OpenWave = button(Panel1, "OpenWave", QT_TRANSLATE_NOOP("oktu", "Open Original  Sound File"),
                      "audio-x-generic", "wave.svg", {48, 0, 193, 33});
    OpenWave->setLayoutDirection(Qt::RightToLeft); // the picture stands right of the caption
    BuildFile = button(Panel1, "BuildFile", QT_TRANSLATE_NOOP("oktu", "Build and Save  File"),
                       "document-save", "save.svg", {320, 0, 201, 33});
    OpenBin = button(Panel1, "OpenBin", QT_TRANSLATE_NOOP("oktu", "Open  File"), "document-open",
                     "open.svg", {592, 0, 185, 33});

    // Track ends.
    GroupBox1 = new QGroupBox(QT_TRANSLATE_NOOP("oktu", "Track End  ....  sec . ms"), area);
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setGeometry(16, 48, 161, 465);
    // The rows are 23 or 24 pixels apart, so their tops are listed instead of computed. Index i
    // serves field i + 1 in both tables: Edit1 stands at 28 and its number #1 at 30.
    static constexpr int kEditTops[18] = {28,  52,  75,  99,  123, 147, 171, 195, 219,
                                          243, 267, 291, 315, 339, 363, 387, 411, 435};
    static constexpr int kLabelTops[18] = {30,  55,  80,  104, 128, 152, 176, 200, 224,
                                           251, 273, 297, 321, 345, 368, 392, 417, 439};
    // Makes field n and files it at index n - 1, where Edit(n) finds it; n must be 1 to 24. The
    // calls below use each number once (1 to 18, 19 to 21, 22 to 24) and so fill the whole array.
    auto edit = [this](QWidget* parent, int n, int x, int y) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QStringLiteral("Edit%1").arg(n));
        e->setGeometry(x, y, 65, 21);
        edits_[static_cast<std::size_t>(n - 1)] = e;
        return e;
    };
    for (int i = 0; i < 18; ++i) {
        edit(GroupBox1, i + 1, 80, kEditTops[i]);
        QLabel* number = label(GroupBox1, QStringLiteral("#%1").arg(i + 1), 56, kLabelTops[i]);
        // The first number, the second and the last have colours of their own, and #3 to #17 share
        // one. #1 and #18 match the captions "Cranking" and "Stop" beside them.
        SetTextColour(number, i == 0    ? looks::kCranking
                              : i == 1  ? looks::kSelected
                              : i == 17 ? looks::kStop
                                        : looks::kMenuHighlight);
    }
    // These captions repeat heights from kLabelTops: 30 for #1, 55 for #2, 417 for #17 and 439 for
    // #18. A row moved in the table needs its caption moved here as well.
    SetTextColour(label(GroupBox1, QT_TRANSLATE_NOOP("oktu", "Cranking"), 8, 30), looks::kCranking);
    SetTextColour(label(GroupBox1, QT_TRANSLATE_NOOP("oktu", "Track"), 8, 55),
                  looks::kMenuHighlight);
    SetTextColour(label(GroupBox1, QT_TRANSLATE_NOOP("oktu", "Track"), 16, 417),
                  looks::kMenuHighlight);
    SetTextColour(label(GroupBox1, QT_TRANSLATE_NOOP("oktu", "Stop"), 16, 439), looks::kStop);
    // The bar runs from 80 to 409, beside #3 to #16, and so joins the two "Track" captions above
    // and below it. No member keeps it; GroupBox1 owns it.
    auto* bevel = new QFrame(GroupBox1);
    bevel->setGeometry(24, 80, 9, 329);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);

    // Gun track.
    GroupBox4 =
        new QGroupBox(QT_TRANSLATE_NOOP("oktu", "Gun Track  ................ sec . ms "), area);
    GroupBox4->setObjectName("GroupBox4");
    GroupBox4->setGeometry(208, 48, 185, 121);
    label(GroupBox4, QT_TRANSLATE_NOOP("oktu", "Beginning  "), 24, 32);
    // The numbering goes on from the track ends: fields 19 to 21 are the last three of the 21 that
    // WaveformView has markers for, so these numbers must stay in step with it.
    edit(GroupBox4, 19, 104, 32);
    label(GroupBox4, QT_TRANSLATE_NOOP("oktu", "Breech Back "), 24, 56);
    edit(GroupBox4, 20, 104, 55);
    label(GroupBox4, QT_TRANSLATE_NOOP("oktu", "End of Shoot  "), 24, 80);
    edit(GroupBox4, 21, 104, 80);

    Image1 = new QLabel(area);
    Image1->setObjectName("Image1");
    Image1->setGeometry(400, 48, 129, 121);
    Image1->setPixmap(QIcon(":/icons/waveform.svg").pixmap(QSize(129, 121)));
    // An icon's pixmap can come out smaller than the size asked for; scaling stretches it over the
    // whole label.
    Image1->setScaledContents(true);

    ClearButton = button(area, "ClearButton", QT_TRANSLATE_NOOP("oktu", "Clear tracks"),
                         "edit-clear", "clear.svg", {216, 176, 97, 30});
    ClearButton->setToolTip(QT_TRANSLATE_NOOP("oktu", "Clear all data tracks"));

    // The box has no text of its own; its caption is the separate LabelTest to its right.
    CheckBox1 = new QCheckBox(area);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->setGeometry(352, 192, 17, 17);
    CheckBox1->setChecked(true);
    CheckBox1->setFocusPolicy(Qt::ClickFocus); // not a keyboard tab stop
    LabelTest = label(area, QT_TRANSLATE_NOOP("oktu", "Tests  On /Off"), 376, 192);
    LabelTest->setObjectName("LabelTest");

    // Parameters.
    GroupBox2 =
        new QGroupBox(QT_TRANSLATE_NOOP("oktu", "Parameters  .....................   sec"), area);
    GroupBox2->setObjectName("GroupBox2");
    GroupBox2->setGeometry(208, 216, 273, 105);
    label(GroupBox2, QT_TRANSLATE_NOOP("oktu", "Waiting for ESC Init"), 16, 24);
    // Fields 22 to 24 hold parameters and have no marker in the waveform. The ranges beside them
    // are plain captions, so editing one changes only what the user reads.
    edit(GroupBox2, 22, 120, 24);
    label(GroupBox2, QT_TRANSLATE_NOOP("oktu", "2 to 20 sec"), 192, 24);
    label(GroupBox2, QT_TRANSLATE_NOOP("oktu", "Engine Stop Delay"), 16, 48);
    edit(GroupBox2, 23, 120, 48);
    label(GroupBox2, QT_TRANSLATE_NOOP("oktu", "0.05 to 2 sec"), 192, 48);
    label(GroupBox2, QT_TRANSLATE_NOOP("oktu", "Cranking Filter"), 16, 72);
    edit(GroupBox2, 24, 120, 71);
    label(GroupBox2, QT_TRANSLATE_NOOP("oktu", "0.01 to 0.1 sec"), 192, 72);

    // Module commands.
    Panel2 = new QFrame(area);
    Panel2->setObjectName("Panel2");
    Panel2->setGeometry(192, 328, 313, 57);
    SetBackground(Panel2, looks::kRest);
    Label35 = label(Panel2, QT_TRANSLATE_NOOP("oktu", "FLASH "), 144, 1);
    Label35->setObjectName("Label35");
    Label35->setFont(SansSerif(8));
    // label() fitted the size to the form's 11 pixel font, so it is fitted again for the smaller
    // one.
    Label35->adjustSize();
    ProgramFlash = button(Panel2, "ProgramFlash", QT_TRANSLATE_NOOP("oktu", "Program"), "go-down",
                          "program.svg", {24, 24, 81, 33});
    ProgramFlash->setToolTip(QT_TRANSLATE_NOOP("oktu", "Program flash"));
    ReadFlash = button(Panel2, "ReadFlash", QT_TRANSLATE_NOOP("oktu", "Read"), "go-up", "read.svg",
                       {120, 24, 81, 33});
    ReadFlash->setToolTip(QT_TRANSLATE_NOOP("oktu", "Read flash"));
    VerifyFlashClick = button(Panel2, "VerifyFlashClick", QT_TRANSLATE_NOOP("oktu", "Verify"),
                              "dialog-ok", "verify.svg", {216, 24, 81, 33});
    VerifyFlashClick->setToolTip(QT_TRANSLATE_NOOP("oktu", "Verify program"));

    // Progress box.
    GroupBoxProgress = new QGroupBox(Shown(text::kWaiting), area);
    GroupBoxProgress->setObjectName("GroupBoxProgress");
    GroupBoxProgress->setGeometry(184, 392, 329, 57);
    // Children inherit this larger font, which is why LabelRate is given its 11 pixels again
    // below.
    GroupBoxProgress->setFont(SansSerif(13));
    // Lets a Window colour set later in the box's palette show as its ground.
    GroupBoxProgress->setAutoFillBackground(true);
    ProgressBar1 = new QProgressBar(GroupBoxProgress);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setGeometry(16, 24, 297, 25);
    // The bar's value is an amount out of kImageSize, not a percentage. The cast is there because
    // setRange takes int.
    ProgressBar1->setRange(0, static_cast<int>(kImageSize));
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    LabelRate = new QLabel(GroupBoxProgress);
    LabelRate->setObjectName("LabelRate");
    // Lies at the top of the box, on the caption's line, and ends at 321 of the box's 329 pixels.
    // A long caption would run under it.
    LabelRate->setGeometry(168, 0, 153, 17);
    LabelRate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelRate->setFont(SansSerif(11));
    // An explicit hide() outlasts the showing of the window, so the label stays away until it is
    // itself shown.
    LabelRate->hide();

    // Port and rate.
    Label30 = label(area, QT_TRANSLATE_NOOP("oktu", "Port"), 240, 456);
    Label30->setObjectName("Label30");
    cmbPort = new QListWidget(area);
    cmbPort->setObjectName("cmbPort");
    cmbPort->setGeometry(192, 474, 129, 57);
    AbortButton =
        button(area, "AbortButton", QString(), "process-stop", "abort.svg", {328, 472, 41, 33});
    // Replaces the 20 pixel picture size that button() gives, as this button has no caption to
    // leave room for.
    AbortButton->setIconSize(QSize(28, 28));
    Label37 = label(area, QT_TRANSLATE_NOOP("oktu", "Baud rate"), 424, 456);
    Label37->setObjectName("Label37");
    lstBaudRate = new QListWidget(area);
    lstBaudRate->setObjectName("lstBaudRate");
    lstBaudRate->setGeometry(376, 474, 129, 57);
    // Both lists need the same look: with rows fixed at 13 pixels, four fit in the height of 57.
    // Equal row heights also let the view measure a single item instead of each one.
    for (QListWidget* list : {cmbPort, lstBaudRate}) {
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setFont(SansSerif(11));
        list->setUniformItemSizes(true);
        list->setStyleSheet("QListWidget::item { height: 13px; padding: 0px; }");
        // A control with a style sheet inherits no palette from its window: it gets the whole
        // light one of its own, or a dark desktop theme would show through.
        list->setPalette(WindowPalette());
    }

    // Status log.
    Panel3 = new QLabel(QT_TRANSLATE_NOOP("oktu", "STATUS INFORMATIONS"), area);
    Panel3->setObjectName("Panel3");
    Panel3->setGeometry(536, 40, kLogHeadingWidth, 25);
    Panel3->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel3->setAlignment(Qt::AlignCenter);
    Memo1 = new QPlainTextEdit(area);
    Memo1->setObjectName("Memo1");
    Memo1->setGeometry(528, 72, kLogWidth, 465);
    Memo1->setReadOnly(true);
    Memo1->setTabChangesFocus(false); // the status log keeps the Tab key
    Memo1->setFocusPolicy(Qt::StrongFocus);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Long lines wrap at the log's width: the log never scrolls sideways.
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A word longer than the line is broken inside. With the sideways scroll bar off, its end
    // would otherwise be out of reach.
    Memo1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Memo1->setFont(Font({"Arial", "Liberation Sans", "DejaVu Sans"}, 13));
    {
        // A text edit draws with Base and Text, not with the Window and WindowText roles that the
        // helpers above set, so its palette is changed here directly.
        QPalette p = Memo1->palette();
        p.setColor(QPalette::Base, looks::kLogBackground);
        p.setColor(QPalette::Text, looks::kLogText);
        Memo1->setPalette(p);
    }

    // Web link.
    Label29 = new QLabel(area);
    Label29->setObjectName("Label29");
    Label29->setGeometry(8, 520, 175, 18);
    Label29->setFont(Font({"Comic Sans MS", "Comic Neue", "DejaVu Sans"}, 13));
    SetTextColour(Label29, Qt::blue);
    // OKTU_GUIDE_URL must expand to a string literal, since QStringLiteral accepts nothing else.
    // An empty one gives way to the fixed caption.
    Label29->setText(QStringLiteral(OKTU_GUIDE_URL).isEmpty()
                         ? QString(QT_TRANSLATE_NOOP("oktu", "OKTU user guide"))
                         : QStringLiteral(OKTU_GUIDE_URL));
    Label29->setCursor(Qt::PointingHandCursor);

    // Keyboard order: the gun track, the parameters, the log, the lists, then the track ends.
    std::vector<QWidget*> order = {Edit(19), Edit(20), Edit(21), Edit(22),   Edit(23),
                                   Edit(24), Memo1,    cmbPort,  lstBaudRate};
    for (int n = 1; n <= 18; ++n) {
        order.push_back(Edit(n));
    }
    // setTabOrder links one pair at a time, so the pairs must run from first to last: Edit19 to
    // Edit20, and later lstBaudRate to Edit1, up to Edit17 to Edit18. The 27 widgets take 26
    // calls.
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
}

} // namespace oktu
