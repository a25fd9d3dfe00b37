#include "frmContactCard.h"

#include "FitText.h"
#include "Platform.h"
#include "StatusPanels.h"
#include "frmContactGroups.h"
#include "modCardGroups.h"
#include "modCardProgress.h"
#include "modConfig.h"
#include "modContactActions.h"
#include "modContactEdit.h"
#include "modContactGroups.h"
#include "modContacts.h"
#include "modDisplaySettings.h"
#include "modFirstRun.h"
#include "modLog.h"
#include "modRecordBinding.h"
#include "modString.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <cmath>
#include <limits>

namespace tovik {

namespace {

frmContactCard* gCard = nullptr;

// Design places are in twips; widgets take pixels.
int px(int twips) {
    return static_cast<int>(std::lround(twips / static_cast<double>(kTwipsPerPixel)));
}
int tw(int pixels) {
    return pixels * kTwipsPerPixel;
}
void place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(px(left), px(top), px(width), px(height));
}

// The card is designed at its first-run size, so that the resize rules leave every control where it
// was placed when the card first opens; the Personal panel, which keeps its design size, then fits too.
constexpr int kDesignInnerWidth = 8385, kDesignInnerHeight = 6375;
// Design places of the controls that the resize rules move (twips).
constexpr int kTabLeft = 120, kTabTop = 1250;
constexpr int kTabWidth = kDesignInnerWidth - kTabLeft - 150, kTabHeight = kDesignInnerHeight - kTabTop - 400;
constexpr int kPanelLeft = kTabLeft + 120, kPanelTop = kTabTop + 465;
constexpr int kPanelWidth = kDesignInnerWidth - kPanelLeft - 250;
constexpr int kPanelHeight = kDesignInnerHeight - kPanelTop - 500;
constexpr int kNotesLeft = 1000, kNotesTop = 3150;
constexpr int kNotesWidth = kPanelWidth - kNotesLeft - 50, kNotesHeight = kPanelHeight - kNotesTop - 300;
constexpr int kGroupsLeft = 120, kGroupsTop = 450, kGroupsWidth = 3570;
constexpr int kGroupsHeight = kPanelHeight - kGroupsTop - 50;
constexpr int kOthersLeft = 3780, kOthersTop = 450, kOthersHeadingTop = 120, kOthersHeadingHeight = 255;
constexpr int kOthersWidth = kPanelWidth - kOthersLeft - 50, kOthersHeight = kPanelHeight - kOthersTop - 300;
// The address boxes of the Work and Personal panels, right of their captions.
constexpr int kAddressLeft = 3850, kAddressCaptionWidth = 1100;
constexpr int kAddressBoxLeft = kAddressLeft + kAddressCaptionWidth + 50;
constexpr int kAddressBoxWidth = kPanelWidth - kAddressBoxLeft - 60;
constexpr int kStatusHeight = 300;
// Below this inner width the layout stays as it is (this covers the minimised window).
constexpr int kMinLayoutWidth = 6885;

const QString kOtherContactsHeading = QStringLiteral("<click a group on the left to see how belongs to it>");

QLabel* caption(QWidget* parent, const QString& text, int left, int top, int width, int height = 255) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    place(l, left, top, width, height);
    return l;
}

template <typename T> T* named(T* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

QLineEdit* lineBox(QWidget* parent, const QString& name, int left, int top, int width,
                   const QString& tip = {}) {
    auto* e = named(new QLineEdit(parent), name);
    place(e, left, top, width, 315);
    if (!tip.isEmpty()) e->setToolTip(tip);
    return e;
}

QPlainTextEdit* textBox(QWidget* parent, const QString& name, int left, int top, int width, int height) {
    auto* e = named(new QPlainTextEdit(parent), name);
    e->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    e->setTabChangesFocus(true);
    place(e, left, top, width, height);
    return e;
}

// Editable drop-down: the list offers presets and any typed text is kept.
QComboBox* comboBox(QWidget* parent, const QString& name, int left, int top, int width,
                    const QStringList& items) {
    auto* c = named(new QComboBox(parent), name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    c->setEditText(QString());
    place(c, left, top, width, 315);
    return c;
}

// A date shown as text that the user clicks to change. A note stores the time after the date (see
// OKButton_Click, diary/frmContactAddNote.cpp), so the label is as wide or as high as that needs.
QLabel* dateLabel(QWidget* parent, const QString& name, int left, int top, int width, int height) {
    auto* l = named(new QLabel(parent), name);
    l->setTextFormat(Qt::PlainText);
    l->setFrameShape(QFrame::Box);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::white);
    l->setPalette(p);
    l->setToolTip(QStringLiteral("Click here to change date"));
    l->setCursor(Qt::PointingHandCursor);
    l->setWordWrap(true);
    place(l, left, top, width, height);
    return l;
}

// What the user types in a box of the card is what Save and Close stores: the combo boxes complete
// nothing (Qt's completion would turn "d" into "Dr"), and no single-line box cuts a long value.
void keepTypedTextAsTyped(QWidget* card) {
    for (QComboBox* c : card->findChildren<QComboBox*>())
        if (c->isEditable()) c->setCompleter(nullptr);
    for (QLineEdit* e : card->findChildren<QLineEdit*>())
        e->setMaxLength(std::numeric_limits<int>::max());
}

} // namespace

frmContactCard::frmContactCard(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmContactCard"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    createControls();
    keepTypedTextAsTyped(this);
    connectHandlers();
    resize(px(kDesignInnerWidth), px(kDesignInnerHeight));
    // Key preview: the card sees key strokes before the control that has the focus.
    qApp->installEventFilter(this);
}

frmContactCard::~frmContactCard() {
    if (qApp) qApp->removeEventFilter(this);
    if (gCard == this) gCard = nullptr;
}

frmContactCard& frmContactCard::instance() {
    if (!gCard) gCard = new frmContactCard();
    if (!gCard->m_loaded) gCard->Form_Load();
    return *gCard;
}

frmContactCard* frmContactCard::existing() {
    return gCard;
}

void frmContactCard::destroyInstance() {
    delete gCard;
    gCard = nullptr;
}

void frmContactCard::createControls() {
    // --- Top area ---
    caption(this, QStringLiteral("Display Name as"), 120, 150, 1350);
    txtKnownAs = lineBox(this, QStringLiteral("txtKnownAs"), 1500, 120, 5115,
                         QStringLiteral("How the contact is displayed in the lists"));
    caption(this, QStringLiteral("Dear"), 120, 500, 900);
    cmbDear = comboBox(this, QStringLiteral("cmbDear"), 120, 760, 900,
                       {QStringLiteral("Mr"), QStringLiteral("Mrs"), QStringLiteral("Miss"),
                        QStringLiteral("Ms"), QStringLiteral("Dr")});
    caption(this, QStringLiteral("First Name"), 1100, 500, 2100);
    txtFirstName = lineBox(this, QStringLiteral("txtFirstName"), 1100, 760, 2100,
                           QStringLiteral("First name of the contact"));
    caption(this, QStringLiteral("Middle"), 3300, 500, 1100);
    txtMiddleName = lineBox(this, QStringLiteral("txtMiddleName"), 3300, 760, 1100,
                            QStringLiteral("Middle name/initial of the contact"));
    caption(this, QStringLiteral("Last Name"), 4500, 500, 2115);
    txtLastName = lineBox(this, QStringLiteral("txtLastName"), 4500, 760, 2115,
                          QStringLiteral("Last name of the contact"));

    cmdSave = named(new QPushButton(QStringLiteral("Save and Close"), this), QStringLiteral("cmdSave"));
    place(cmdSave, 6765, 120, 1500, 375);
    cmdCancel = named(new QPushButton(QStringLiteral("Cancel"), this), QStringLiteral("cmdCancel"));
    place(cmdCancel, 6765, 540, 1500, 375);
    // Enter in a box must not close the card; Esc cancels through the dialog.
    for (QPushButton* b : {cmdSave, cmdCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto* idHeading =
        named(caption(this, QStringLiteral("ID"), 6765, 960, 300), QStringLiteral("lblIDHeading"));
    idHeading->setVisible(false);
    lblID = named(new QLabel(this), QStringLiteral("lblID"));
    lblID->setTextFormat(Qt::PlainText);
    place(lblID, 7065, 960, 1200, 255);
    lblID->setVisible(false);

    // --- Tab strip and its panels ---
    tbsOptions = named(new QTabWidget(this), QStringLiteral("tbsOptions"));
    tbsOptions->setFocusPolicy(Qt::NoFocus);
    tbsOptions->tabBar()->setFocusPolicy(Qt::NoFocus);
    const struct {
        const char* caption;
        const char* tip;
    } tabs[] = {
        {"Phone", "Phone"},
        {"Work", "Work"},
        {"Groups", "Groups this contact belongs to"},
        {"Internet", "Contacting over Internet"},
        {"Money", "Money owed, sales, expenses"},
        {"History", "Shows History of communications with the Contact"},
        {"Personal", "Home Address, Personal info"},
    };
    for (int i = 0; i < 7; ++i) {
        // The pages stay empty: the panels lie over the strip, as the panel index says.
        tbsOptions->addTab(new QWidget(tbsOptions), QString::fromLatin1(tabs[i].caption));
        tbsOptions->setTabToolTip(i, QString::fromLatin1(tabs[i].tip));
    }
    for (int i = 0; i < 7; ++i) {
        picOptions[i] = named(new QFrame(this), QStringLiteral("picOptions_%1").arg(i));
        picOptions[i]->setFrameShape(QFrame::NoFrame);
    }

    // Phone
    QFrame* p = picOptions[0];
    caption(p, QStringLiteral("Type of Contact"), 120, 60, 2800);
    cmbType = comboBox(p, QStringLiteral("cmbType"), 120, 300, 2800,
                       {QStringLiteral("Person"), QStringLiteral("Company"), QStringLiteral("Website"),
                        QStringLiteral("Computer"), QStringLiteral("Automated Telephone Service")});
    caption(p, QStringLiteral("Best way to contact"), 3100, 60, 2800);
    cmbFastestMethod =
        comboBox(p, QStringLiteral("cmbFastestMethod"), 3100, 300, 2800,
                 {QStringLiteral("Work Phone"), QStringLiteral("Mobile Phone"), QStringLiteral("Email"),
                  QStringLiteral("Home Phone"), QStringLiteral("Home Address"),
                  QStringLiteral("Work Address"), QStringLiteral("Pager"), QStringLiteral("Fax")});
    auto makeButton = [this](QWidget* parent, int index, int left, int top, const QString& tip,
                             QStyle::StandardPixmap icon) {
        auto* b = named(new QToolButton(parent), QStringLiteral("cmdMakeContact_%1").arg(index));
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(tip);
        place(b, left, top, 315, 315);
        cmdMakeContact[index] = b;
    };
    const QString dialTip = QStringLiteral("Click this button to dial the number");
    const struct {
        const char* label;
        int button;
    } phones[] = {{"Work", 11},  {"Home ", 17},    {"Mobile", 16},  {"Pager", 15},
                  {"other", 14}, {"Fax home", 13}, {"Fax work", 12}};
    for (int i = 0; i < 7; ++i) {
        const bool left = i <= 2;
        const int top = 800 + (left ? i : i - 3) * 420;
        const int x = left ? 120 : 3950;
        caption(p, QString::fromLatin1(phones[i].label), x, top + 30, 900);
        txtPhone[i] = lineBox(p, QStringLiteral("txtPhone_%1").arg(i), x + 930, top, 2300);
        makeButton(p, phones[i].button, x + 3280, top, dialTip, QStyle::SP_DriveNetIcon);
    }

    // Work (address index 0) and Personal (index 1) share the address layout.
    auto address = [this](QWidget* parent, int index) {
        const struct {
            const char* label;
            std::array<QLineEdit*, 2>* boxes;
            const char* name;
        } rows[] = {
            {"Building", &txtBuildingName, "txtBuildingName"},
            {"Street", &txtStreet, "txtStreet"},
            {"Suberb", &txtSuberb, "txtSuberb"},
            {"State", &txtState, "txtState"},
            {"Pcode", &txtPostcode, "txtPostcode"},
            {"Country", &txtCountry, "txtCountry"},
        };
        int top = 120;
        for (const auto& r : rows) {
            caption(parent, QString::fromLatin1(r.label), kAddressLeft, top + 30, kAddressCaptionWidth);
            (*r.boxes)[index] =
                lineBox(parent, QStringLiteral("%1_%2").arg(QString::fromLatin1(r.name)).arg(index),
                        kAddressBoxLeft, top, kAddressBoxWidth);
            top += 420;
        }
        caption(parent, QStringLiteral("Delivery Notes"), kAddressLeft, top + 30, kAddressCaptionWidth);
        txtDeliveryNotes[index] = textBox(parent, QStringLiteral("txtDeliveryNotes_%1").arg(index),
                                          kAddressBoxLeft, top, kAddressBoxWidth, 450);
    };

    p = picOptions[1];
    const char* companyLabels[] = {"Name", "Dept.", "Title"};
    for (int i = 0; i < 3; ++i) {
        caption(p, QString::fromLatin1(companyLabels[i]), 120, 150 + i * 420, 850);
        txtCompanyInfo[i] = lineBox(p, QStringLiteral("txtCompanyInfo_%1").arg(i), 1000, 120 + i * 420, 2700);
    }
    caption(p, QStringLiteral("Cust. #"), 120, 1410, 850);
    txtCustomerNo = lineBox(p, QStringLiteral("txtCustomerNo"), 1000, 1380, 2700);
    caption(p, QStringLiteral("Ref. #"), 120, 1830, 850);
    txtReferenceNo = lineBox(p, QStringLiteral("txtReferenceNo"), 1000, 1800, 2700);
    caption(p, QStringLiteral("Salary"), 120, 2250, 850);
    txtSalary = lineBox(p, QStringLiteral("txtSalary"), 1000, 2220, 2700);
    address(p, 0);
    caption(p, QStringLiteral("Notes"), 120, kNotesTop + 30, 850);
    auto* notes =
        textBox(p, QStringLiteral("txtCompanyInfo_3"), kNotesLeft, kNotesTop, kNotesWidth, kNotesHeight);
    notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtCompanyInfo[3] = notes;

    // Groups
    p = picOptions[2];
    caption(p, QStringLiteral("List of Groups Contact Belongs to"), 120, 120, 2460);
    cmdEditGroup = named(new QPushButton(QStringLiteral("Edit Groups"), p), QStringLiteral("cmdEditGroup"));
    cmdEditGroup->setToolTip(QStringLiteral("Add, edit and delete groups and people from groups"));
    cmdEditGroup->setAutoDefault(false);
    place(cmdEditGroup, 2640, 30, 1050, 375);
    lblHeading_27 = named(caption(p, kOtherContactsHeading, kOthersLeft, kOthersHeadingTop, kOthersWidth),
                          QStringLiteral("lblHeading_27"));
    lblHeading_27->setWordWrap(true);
    lstGroups = named(new QTreeWidget(p), QStringLiteral("lstGroups"));
    lstGroups->setColumnCount(1);
    lstGroups->setHeaderLabels({QStringLiteral("Group Name")});
    lstGroups->setRootIsDecorated(false);
    lstGroups->setSelectionMode(QAbstractItemView::SingleSelection);
    lstOtherContactsInGroup = named(new QListWidget(p), QStringLiteral("lstOtherContactsInGroup"));

    // Internet
    p = picOptions[3];
    const QString mailTip = QStringLiteral("Click here to send an email ");
    const QString webTip = QStringLiteral("Click here to visit this website");
    const struct {
        const char* label;
        QLineEdit** box;
        const char* name;
        int button;
        bool mail;
    } net[] = {
        {"wk Email", &txtEmail[0], "txtEmail_0", 1, true},
        {"hm Email", &txtEmail[1], "txtEmail_1", 9, true},
        {"wk URL", &txtWebsite[0], "txtWebsite_0", 10, false},
        {"hm URL", &txtWebsite[1], "txtWebsite_1", 2, false},
    };
    int top = 120;
    for (const auto& n : net) {
        caption(p, QString::fromLatin1(n.label), 120, top + 30, 1000);
        *n.box = lineBox(p, QString::fromLatin1(n.name), 1200, top, 5000);
        makeButton(p, n.button, 6300, top, n.mail ? mailTip : webTip,
                   n.mail ? QStyle::SP_MessageBoxInformation : QStyle::SP_DirLinkIcon);
        top += 420;
    }
    const struct {
        const char* label;
        QLineEdit** box;
        const char* name;
    } other[] = {
        {"Login Name", &txtNetworkLogin, "txtNetworkLogin"},
        {"Network", &txtNetworkAddress, "txtNetworkAddress"},
        {"ICQ", &txtICQ, "txtICQ"},
        {"Chatroom Nicknames", &txtCyberNick, "txtCyberNick"},
    };
    top = 1900;
    for (const auto& o : other) {
        caption(p, QString::fromLatin1(o.label), 120, top + 30, 1650);
        *o.box = lineBox(p, QString::fromLatin1(o.name), 1800, top, 4400);
        top += 420;
    }

    // Money
    p = picOptions[4];
    auto check = [p](const QString& name, const QString& text, int left, int top, int width) {
        auto* c = named(new QCheckBox(text, p), name);
        place(c, left, top, width, 300);
        return c;
    };
    chkHas1BeenContacted =
        check(QStringLiteral("chkHas1BeenContacted"), QStringLiteral("Has Been Contacted"), 120, 120, 3600);
    chkHas2AskedForQuote =
        check(QStringLiteral("chkHas2AskedForQuote"), QStringLiteral("Has Asked for Quote"), 120, 480, 3600);
    chkHas3BeenSentAQuote = check(QStringLiteral("chkHas3BeenSentAQuote"),
                                  QStringLiteral("Has Been Sent a Quote"), 120, 840, 3600);
    chkHas8IsHappyWithProduct = check(QStringLiteral("chkHas8IsHappyWithProduct"),
                                      QStringLiteral("Is Happy with Product"), 120, 1200, 3600);
    chkHas9BeenAskedForReferrals = check(QStringLiteral("chkHas9BeenAskedForReferrals"),
                                         QStringLiteral("Has Been asked for referrals"), 120, 1560, 3600);
    chkHas7FoundBugInProduct = check(QStringLiteral("chkHas7FoundBugInProduct"),
                                     QStringLiteral("Has Found Problem with Product"), 120, 1920, 4200);
    chkHas4Ordered =
        check(QStringLiteral("chkHas4Ordered"), QStringLiteral("Has Ordered / Signed"), 4400, 120, 3400);
    chkHas5BeenSentProduct = check(QStringLiteral("chkHas5BeenSentProduct"),
                                   QStringLiteral("Has Been Sent Product"), 4400, 480, 3400);
    chkHas6PaidForProduct = check(QStringLiteral("chkHas6PaidForProduct"),
                                  QStringLiteral("Has Paid for Product"), 4400, 840, 3400);
    const QString balanceTip =
        QStringLiteral("This is the amount a customer currently owes you, or how much you owe to a supplier");
    caption(p, QStringLiteral("Balance Remaining "), 4400, 1330, 1600)->setToolTip(balanceTip);
    txtBalance = lineBox(p, QStringLiteral("txtBalance"), 6000, 1300, 1800, balanceTip);

    // History
    p = picOptions[5];
    caption(p, QStringLiteral("Referred by"), 120, 150, 1300);
    cmbReferredBy =
        comboBox(p, QStringLiteral("cmbReferredBy"), 1500, 120, 3000,
                 {QStringLiteral("Yellow Pages"), QStringLiteral("Found on Internet"),
                  QStringLiteral("Paper"), QStringLiteral("Random Meeting"), QStringLiteral("--------------"),
                  QStringLiteral("contact1"), QStringLiteral("contact2")});
    const struct {
        const char* label;
        QLabel** date;
        const char* dateName;
        QPlainTextEdit** note;
        const char* noteName;
    } rows[] = {
        {"First Contact", &lblFirstDate, "lblFirstDate", &txtFirstProductID, "txtFirstProductID"},
        {"Last Contact", &lblLastDate, "lblLastDate", &txtLastProductID, "txtLastProductID"},
        {"Next Contact", &lblNextDate, "lblNextDate", &txtNextProductID, "txtNextProductID"},
    };
    top = 700;
    for (const auto& r : rows) {
        caption(p, QString::fromLatin1(r.label), 120, top, 1300);
        // Below its caption and beside its note box there is room for a date and a time on two lines.
        *r.date = dateLabel(p, QString::fromLatin1(r.dateName), 120, top + 300, 1300, 630);
        *r.note = textBox(p, QString::fromLatin1(r.noteName), 1500, top, 6300, 1050);
        (*r.note)->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        top += 1200;
    }

    // Personal
    p = picOptions[6];
    caption(p, QStringLiteral("Spouse Name"), 120, 150, 1250);
    txtSpouseName = lineBox(p, QStringLiteral("txtSpouseName"), 1400, 120, 2300);
    caption(p, QStringLiteral("Children"), 120, 570, 1250);
    txtKidsNames = lineBox(p, QStringLiteral("txtKidsNames"), 1400, 540, 2300);
    caption(p, QStringLiteral("Date of Birth"), 120, 990, 1250);
    // One line high between its neighbours, as wide as the boxes above and below it.
    lblBirthDate = dateLabel(p, QStringLiteral("lblBirthDate"), 1400, 960, 2300, 315);
    caption(p, QStringLiteral("Interests"), 120, 1410, 1250);
    txtInterests = lineBox(p, QStringLiteral("txtInterests"), 1400, 1380, 2300);
    caption(p, QStringLiteral("Comments"), 120, 1830, 1250);
    txtComments = textBox(p, QStringLiteral("txtComments"), 1400, 1800, 2300, 1500);
    address(p, 1);

    // --- Status bar ---
    statusBar = named(new QStatusBar(this), QStringLiteral("statusBar"));
    statusBar->setSizeGripEnabled(false);
    AddStatusPanels(statusBar, 3);
    const QString panelTips[] = {
        QStringLiteral("Current contact displayed"),
        QStringLiteral("Number of matching contacts from previous report"),
        QStringLiteral("What created the list of matching contacts (top right of screen)")};
    for (int n = 1; n <= 3; ++n)
        if (QLabel* panel = StatusPanel(this, n)) panel->setToolTip(panelTips[n - 1]);
    // Panel 1 names the contact, which may be long: it takes the room that panels 2 and 3 leave.
    StretchStatusPanel(statusBar, 1);
    SetStatusPanelText(this, 1, QStringLiteral("Record 0 of 0"));
    SetStatusPanelText(this, 3, QStringLiteral("Viewing ..."));

    boldNames();
    restoreDesignLayout();
}

void frmContactCard::connectHandlers() {
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(tbsOptions, &QTabWidget::currentChanged, this, [this] { tbsOptions_Click(); });

    // A value set by code raises the handler too; the handler itself tells a fill from the user.
    const std::pair<QCheckBox*, void (frmContactCard::*)()> checks[] = {
        {chkHas1BeenContacted, &frmContactCard::chkHas1BeenContacted_Click},
        {chkHas2AskedForQuote, &frmContactCard::chkHas2AskedForQuote_Click},
        {chkHas3BeenSentAQuote, &frmContactCard::chkHas3BeenSentAQuote_Click},
        {chkHas4Ordered, &frmContactCard::chkHas4Ordered_Click},
        {chkHas5BeenSentProduct, &frmContactCard::chkHas5BeenSentProduct_Click},
        {chkHas6PaidForProduct, &frmContactCard::chkHas6PaidForProduct_Click},
        {chkHas7FoundBugInProduct, &frmContactCard::chkHas7FoundBugInProduct_Click},
        {chkHas8IsHappyWithProduct, &frmContactCard::chkHas8IsHappyWithProduct_Click},
        {chkHas9BeenAskedForReferrals, &frmContactCard::chkHas9BeenAskedForReferrals_Click},
    };
    for (const auto& [box, handler] : checks)
        connect(box, &QCheckBox::stateChanged, this, [this, handler = handler] { (this->*handler)(); });

    connect(lstGroups, &QTreeWidget::itemClicked, this, [this] { lstGroups_Click(); });
    connect(lstGroups, &QTreeWidget::itemDoubleClicked, this, [this] { lstGroups_DblClick(); });
    connect(lstOtherContactsInGroup, &QListWidget::itemDoubleClicked, this,
            [this] { lstOtherContactsInGroup_DblClick(); });
    connect(cmdEditGroup, &QPushButton::clicked, this, [this] { cmdEditGroup_Click(); });

    for (int i = 0; i < static_cast<int>(cmdMakeContact.size()); ++i)
        if (cmdMakeContact[i])
            connect(cmdMakeContact[i], &QToolButton::clicked, this, [this, i] { cmdMakeContact_Click(i); });
}

// The salutation and the name parts stand out in the display font.
void frmContactCard::boldNames() {
    for (QWidget* w : {static_cast<QWidget*>(cmbDear), static_cast<QWidget*>(txtFirstName),
                       static_cast<QWidget*>(txtMiddleName), static_cast<QWidget*>(txtLastName)}) {
        QFont f = w->font();
        f.setBold(true);
        w->setFont(f);
    }
}

void frmContactCard::restoreDesignLayout() {
    place(tbsOptions, kTabLeft, kTabTop, kTabWidth, kTabHeight);
    for (QFrame* panel : picOptions)
        place(panel, kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight);
    place(txtCompanyInfo[3], kNotesLeft, kNotesTop, kNotesWidth, kNotesHeight);
    place(lstGroups, kGroupsLeft, kGroupsTop, kGroupsWidth, kGroupsHeight);
    place(lstOtherContactsInGroup, kOthersLeft, kOthersTop, kOthersWidth, kOthersHeight);
    for (QFrame* panel : picOptions)
        panel->raise();
    placeStatusBar();
}

void frmContactCard::showOthersHeading(const QString& text) {
    // A long group name wraps the heading at its blanks; the members' list then starts below it.
    lblHeading_27->setText(text);
    lblHeading_27->resize(lblHeading_27->width(), px(kOthersHeadingHeight));
    lblHeading_27->resize(lblHeading_27->size() + QSize(0, ExtraRoomForText(lblHeading_27, text).height()));
    const int bottom = lstOtherContactsInGroup->geometry().bottom();
    const int top = std::max(px(kOthersTop), lblHeading_27->geometry().bottom() + 1);
    lstOtherContactsInGroup->setGeometry(lstOtherContactsInGroup->x(), top, lstOtherContactsInGroup->width(),
                                         std::max(0, bottom - top + 1));
}

void frmContactCard::placeStatusBar() {
    // The status bar keeps to the bottom edge whatever the layout rules say.
    statusBar->setGeometry(0, height() - px(kStatusHeight), width(), px(kStatusHeight));
    statusBar->raise();
}

// --- Loading, showing, closing ---

void frmContactCard::Form_Load() {
    m_loaded = true;
    m_movedToMember = false;

    m_panel = 0;
    restoreDesignLayout();
    {
        const QSignalBlocker quiet(tbsOptions);
        tbsOptions->setCurrentIndex(0);
    }
    for (int i = 0; i < 7; ++i)
        picOptions[i]->setVisible(i == 0);
    showOthersHeading(kOtherContactsHeading);

    LoadFormPosition(this, gIniFile, true);
    ApplyDisplaySettings(this);
    boldNames();
    // The pseudo items choose what the main window lists; they are no groups a contact joins.
    LoadGroups(gGroupsFile, lstGroups, GroupItems::GroupsOnly);
    // The list is as the file is until control goes back to the user; a show in this same turn of
    // the event loop (Edit loads the card and shows it) need not read the file again.
    m_groupsJustLoaded = true;
    QMetaObject::invokeMethod(
        this, [this] { m_groupsJustLoaded = false; }, Qt::QueuedConnection);
    DisplayContact(this, gCurrentContact);
    Form_Resize();
}

void frmContactCard::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Shown from the Window menu without waiting, too: Cancel goes back to this contact.
    if (!event->spontaneous()) {
        m_shownIndex = gCurrentIndex;
        m_movedToMember = false;
        if (!m_groupsJustLoaded) reloadGroupList();
    }
}

int frmContactCard::showModal() {
    if (!m_loaded) Form_Load();
    m_shownIndex = gCurrentIndex;
    m_movedToMember = false;
    // A card the Window menu shows already is not shown again, so its list is reloaded here.
    if (isVisible()) reloadGroupList();
    return exec();
}

void frmContactCard::reloadGroupList() {
    // A file that cannot be read leaves the list as it was; the ticks are the contact's all the same.
    LoadGroups(gGroupsFile, lstGroups, GroupItems::GroupsOnly);
    const int shown = shownContactIndex();
    if (shown >= 1) CheckContactGroups(lstGroups, std::as_const(gContacts)[shown]);
}

void frmContactCard::done(int result) {
    // Closing without saving leaves the contact the main window shows as it was, also when the card
    // moved to another member of a group meanwhile.
    if (result != QDialog::Accepted && m_movedToMember) gCurrentIndex = m_shownIndex;
    m_movedToMember = false;
    if (m_loaded && !m_positionStored) Form_Unload();
    m_loaded = false;
    m_positionStored = false;
    QDialog::done(result);
}

void frmContactCard::Form_Unload() {
    if (isNormalState()) SaveFormPosition(this, gIniFile);
}

bool frmContactCard::isNormalState() const {
    return !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

int frmContactCard::shownContactIndex() const {
    const auto names = [](int i) { return i >= 1 && i <= gNumContacts && i < gContacts.size(); };
    // A card shown without waiting outlives changes of the current contact in the main window (and
    // one loaded from the working copy may show another contact than the current element): it is
    // stored into the contact it shows, found by its ID.
    if (!names(gCurrentIndex)) return 0;
    const QString id = WidgetTextToRecord(lblID->text());
    if (id.isEmpty() || gContacts.fieldEquals(gCurrentIndex, cfID, id)) return gCurrentIndex;
    for (int i = 1; names(i); ++i)
        if (gContacts.fieldEquals(i, cfID, id)) return i;
    return 0;
}

void frmContactCard::cmdSave_Click() {
    // Element 0 is the header line of the contacts file; the card is never stored there.
    const int target = shownContactIndex();
    if (target < 1) {
        platform::prompts().message(QStringLiteral("There is no current contact to save the card into."),
                                    MsgButtons::OK, MsgIcon::Exclamation);
        reject();
        return;
    }
    if (isNormalState()) SaveFormPosition(this, gIniFile);
    m_positionStored = true;
    ContactRecord work = std::as_const(gContacts)[target];
    SaveFormToRecord(this, work);
    // A card saved as it was filled leaves the contact as stored (its flags and groups as written), the
    // table unchanged and the audit log silent.
    if (!SaysTheSame(std::as_const(gContacts)[target], work)) {
        gContacts[target] = work;
        gContactsChanged = true;
        QString auditLog = platform::programFile(QStringLiteral("audit.log"));
        LogToFile(auditLog, QStringLiteral("updated contact ") + work.KnownAs, kLogFormatAudit, 0);
    }
    if (target == gCurrentIndex) gCurrentContact = std::as_const(gContacts)[target];
    accept();
}

void frmContactCard::cmdCancel_Click() {
    reject();
}

// --- Tabs, keys, layout ---

void frmContactCard::tbsOptions_Click() {
    const int i = tbsOptions->currentIndex();
    if (i < 0 || i > 6 || i == m_panel) return;
    QFrame* panel = picOptions[i];
    panel->move(tbsOptions->x() + px(120), tbsOptions->y() + px(465));
    panel->setVisible(true);
    panel->raise();
    picOptions[m_panel]->setVisible(false);
    m_panel = i;
    Form_Resize();
}

void frmContactCard::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    if (key != Qt::Key_Tab) return;
    if ((modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) != Qt::ControlModifier)
        return;
    tbsOptions->setCurrentIndex((tbsOptions->currentIndex() + 1) % tbsOptions->count());
}

void frmContactCard::Form_Resize() {
    if (!statusBar) return; // still being built
    placeStatusBar();
    const int innerWidth = tw(width());
    const int innerHeight = tw(height());
    if (innerWidth < kMinLayoutWidth || (windowState() & Qt::WindowMinimized)) return;

    const auto size = [](QWidget* w, int widthTw, int heightTw) {
        // A rule that comes out negative leaves the control as it is.
        if (widthTw < 0 || heightTw < 0) return;
        w->resize(px(widthTw), px(heightTw));
    };
    size(tbsOptions, innerWidth - tw(tbsOptions->x()) - 150, innerHeight - tw(tbsOptions->y()) - 400);
    // The Personal panel keeps its design size.
    for (int i = 0; i <= 5; ++i)
        size(picOptions[i], innerWidth - tw(picOptions[i]->x()) - 250,
             innerHeight - tw(picOptions[i]->y()) - 500);
    QFrame* groups = picOptions[2];
    const int gw = tw(groups->width()), gh = tw(groups->height());
    size(txtCompanyInfo[3], gw - tw(txtCompanyInfo[3]->x()) - 50, gh - tw(txtCompanyInfo[3]->y()) - 300);
    size(lstGroups, lstGroups->width() * kTwipsPerPixel, gh - tw(lstGroups->y()) - 50);
    size(lstOtherContactsInGroup, gw - tw(lstOtherContactsInGroup->x()) - 50,
         gh - tw(lstOtherContactsInGroup->y()) - 300);
}

void frmContactCard::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmContactCard::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) Form_Resize();
}

bool frmContactCard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        // A key stroke that no control takes travels up through the parents of the control that
        // received it; it is seen once, where it arrived first.
        auto* target = static_cast<QWidget*>(watched);
        const bool movingUp =
            event == m_lastKeyEvent && m_lastKeyTarget && target == m_lastKeyTarget->parentWidget();
        m_lastKeyEvent = event;
        m_lastKeyTarget = target;
        if (!movingUp && (target == this || isAncestorOf(target))) {
            const auto* key = static_cast<QKeyEvent*>(event);
            Form_KeyDown(key->key(), key->modifiers());
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* label = qobject_cast<QLabel*>(watched);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (label && mouse->button() == Qt::LeftButton &&
            label->rect().contains(mouse->position().toPoint())) {
            if (label == lblFirstDate)
                lblFirstDate_Click();
            else if (label == lblLastDate)
                lblLastDate_Click();
            else if (label == lblNextDate)
                lblNextDate_Click();
            else if (label == lblBirthDate)
                lblBirthDate_Click();
            return label == lblFirstDate || label == lblLastDate || label == lblNextDate ||
                   label == lblBirthDate;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- Sales-progress check boxes and date labels ---

void frmContactCard::progressCheck_Click(QCheckBox* box) {
    ProgressCheckChanged(box);
}
void frmContactCard::chkHas1BeenContacted_Click() {
    progressCheck_Click(chkHas1BeenContacted);
}
void frmContactCard::chkHas2AskedForQuote_Click() {
    progressCheck_Click(chkHas2AskedForQuote);
}
void frmContactCard::chkHas3BeenSentAQuote_Click() {
    progressCheck_Click(chkHas3BeenSentAQuote);
}
void frmContactCard::chkHas4Ordered_Click() {
    progressCheck_Click(chkHas4Ordered);
}
void frmContactCard::chkHas5BeenSentProduct_Click() {
    progressCheck_Click(chkHas5BeenSentProduct);
}
void frmContactCard::chkHas6PaidForProduct_Click() {
    progressCheck_Click(chkHas6PaidForProduct);
}
void frmContactCard::chkHas7FoundBugInProduct_Click() {
    progressCheck_Click(chkHas7FoundBugInProduct);
}
void frmContactCard::chkHas8IsHappyWithProduct_Click() {
    progressCheck_Click(chkHas8IsHappyWithProduct);
}
void frmContactCard::chkHas9BeenAskedForReferrals_Click() {
    progressCheck_Click(chkHas9BeenAskedForReferrals);
}

void frmContactCard::dateLabel_Click(QLabel* label) {
    ChangeCardDate(this, label);
}
void frmContactCard::lblFirstDate_Click() {
    dateLabel_Click(lblFirstDate);
}
void frmContactCard::lblLastDate_Click() {
    dateLabel_Click(lblLastDate);
}
void frmContactCard::lblNextDate_Click() {
    dateLabel_Click(lblNextDate);
}
void frmContactCard::lblBirthDate_Click() {
    dateLabel_Click(lblBirthDate);
}

// --- Groups tab ---

void frmContactCard::lstGroups_Click() {
    const QList<QTreeWidgetItem*> selected = lstGroups->selectedItems();
    if (selected.isEmpty()) return;
    ShowGroupMembers(selected.first()->text(0), lstOtherContactsInGroup, lblHeading_27);
    showOthersHeading(lblHeading_27->text());
}

void frmContactCard::lstGroups_DblClick() {
    const QList<QTreeWidgetItem*> selected = lstGroups->selectedItems();
    if (selected.isEmpty()) return;
    ShowGroupAsSearchResults(selected.first()->text(0));
}

void frmContactCard::lstOtherContactsInGroup_DblClick() {
    const QList<QListWidgetItem*> selected = lstOtherContactsInGroup->selectedItems();
    if (selected.isEmpty()) return;
    QTreeWidgetItem* groupItem =
        lstGroups->selectedItems().isEmpty() ? nullptr : lstGroups->selectedItems().first();
    const int groupRow = groupItem ? lstGroups->indexOfTopLevelItem(groupItem) : -1;
    const QString group = groupItem ? groupItem->text(0) : QString();
    const QString name = selected.first()->text();

    // The member the user chose, by its place in the list, not a contact whose text merely holds the
    // name; when none is found the card keeps the contact it shows.
    const int found = FindGroupMember(group, name, lstOtherContactsInGroup->row(selected.first()));
    if (found < 1) {
        platform::beep();
        return;
    }
    gCurrentIndex = found;
    m_movedToMember = true;
    DisplayContact(this, std::as_const(gContacts)[found]);

    if (QTreeWidgetItem* again = groupRow >= 0 ? lstGroups->topLevelItem(groupRow) : nullptr) {
        lstGroups->setCurrentItem(again);
        again->setSelected(true);
    }
    showOthersHeading(QStringLiteral("Other Contacts in ") + group);
    ListGroupMembers(group, lstOtherContactsInGroup);
}

void frmContactCard::cmdEditGroup_Click() {
    {
        frmContactGroups editor(this);
        editor.exec();
    }
    reloadGroupList();
}

// --- Contact actions ---

void frmContactCard::cmdMakeContact_Click(int index) {
    ContactFieldAction(this, index);
}

// --- Hook ---

void InstallContactCardHook() {
    gContactCardHook.instance = []() -> QWidget* { return &frmContactCard::instance(); };
    gContactCardHook.showModal = [] { return frmContactCard::instance().showModal() == QDialog::Accepted; };
    gContactCardHook.setKnownAsText = [](const QString& text) {
        // A card left loaded behind the scenes (a note written from the main window reaches it) still
        // shows an older contact; a new contact's card starts from the current record.
        frmContactCard* card = frmContactCard::existing();
        // A card open without waiting shows the contact it was opened on, not the new one.
        const bool stale =
            card && card->isLoaded() &&
            (!card->isVisible() || WidgetTextToRecord(card->lblID->text()) != gCurrentContact.ID);
        frmContactCard& c = frmContactCard::instance();
        if (stale) c.Form_Load();
        c.txtKnownAs->setText(text);
    };
}

} // namespace tovik
