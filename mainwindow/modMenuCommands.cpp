#include "modMenuCommands.h"

#include "ContactListModel.h"
#include "MenuShortcuts.h"
#include "Platform.h"
#include "frmContactAddNote.h"
#include "frmContactHistory.h"
#include "frmMainContacts.h"
#include "frmPrintPreview.h"
#include "frmZelmoShowCase.h"
#include "modConfig.h"
#include "modContactActions.h"
#include "modContactEdit.h"
#include "modContactList.h"
#include "modContacts.h"
#include "modExport.h"
#include "modFileCommands.h"
#include "modFind.h"
#include "modFirstRun.h"
#include "modMainWindow.h"
#include "modModem.h"
#include "modPrintList.h"
#include "modRecordBinding.h"
#include "modSelectionCommands.h"
#include "modString.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

namespace tovik {

namespace {

bool currentIndexNamesContact() {
    return gCurrentIndex >= 1 && gCurrentIndex <= gNumContacts && gCurrentIndex < gContacts.size();
}

// The table element at gCurrentIndex, or an empty record when the index names none.
ContactRecord currentTableElement() {
    return gCurrentIndex >= 0 && gCurrentIndex < gContacts.size() ? gContacts[gCurrentIndex]
                                                                  : ContactRecord();
}

// The results box is shown while search results exist; otherwise the user may choose every contact.
bool haveMatchingContacts(frmMainContacts& w) {
    return !w.frameSearchResults->isHidden() || NoContactsSelected_AskUser(w);
}

void showHelpPage(frmMainContacts& w, const QString& heading, const QString& file) {
    if (w.mnuOptionsDisplayWeb->isChecked()) {
        w.lblContactHeading->setText(heading);
        w.web->setSource(QUrl::fromLocalFile(platform::programFile(file)));
    } else {
        RunProgram(platform::programFile(file), false, QString());
    }
}

// A trailing "\" (or "/") of a typed folder, once.
QString withoutTrailingSeparator(const QString& folder) {
    if (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/'))) return folder.chopped(1);
    return folder;
}

} // namespace

// --- The current contact ---

void cmdAdd_Click(frmMainContacts& w) {
    const int currentBefore = gCurrentIndex;
    if (!AddNewContact()) {
        // Nothing was added and the file stays as it was, so the window still shows the contact that
        // is current again; only a card that moved to a member of a group and saved it made that one
        // current, and the list then shows what was saved.
        if (gCurrentIndex != currentBefore) ShowContactAfterCard(&w, true);
        return;
    }
    BusyCursor busy;
    // The new contact is current: the list gets its row, highlighted, before the refresh, so that the
    // details, the heading and the status bar name it too; the save then says it saved.
    ShowAllContactsAtCurrent(&w);
    cmdApply_Click(w);
}

void cmdEdit_Click(frmMainContacts& w) {
    if (gUpdatingList) return;
    // The double-click reaches here while the buttons are disabled.
    if (!currentIndexNamesContact()) return;
    gShowingContact = true;
    if (QWidget* card = gContactCardHook.instance ? gContactCardHook.instance() : nullptr)
        DisplayContact(card, gContacts[gCurrentIndex]);
    const bool saved = gContactCardHook.showModal && gContactCardHook.showModal();
    gShowingContact = false;
    ShowContactAfterCard(&w, saved);
}

void cmdDelete_Click(frmMainContacts& w) {
    // The Delete key reaches here while the button is disabled.
    if (!currentIndexNamesContact()) return;
    const ContactRecord& element = gContacts[gCurrentIndex];
    const MsgAnswer answer = platform::prompts().message(
        QStringLiteral("Are you sure you want to delete this contact ?\r\n") +
            GetContactDisplayName(gCurrentContact),
        MsgButtons::YesNo, MsgIcon::None,
        QStringLiteral("Deleting Contact") + element.FirstName + element.LastName);
    if (answer != MsgAnswer::Yes) return;
    BusyCursor busy;
    if (!DeleteContact(gCurrentIndex)) return;
    // The contact before the deleted one is now current: its copy is what the window shows. After the
    // first contact, the one that took its place is current: the index is 0 only when none is left.
    if (gCurrentIndex < 1 && gNumContacts >= 1) gCurrentIndex = 1;
    LoadCurrentContact();
    // The list is refilled before the refresh, so that the status bar counts the rows that are left.
    ShowAllContactsAtCurrent(&w);
    // Set after the refresh: the caption shows the changed mark from the next refresh on.
    gContactsChanged = true;
}

void cmdApply_Click(frmMainContacts& w) {
    SaveContactsFile(w);
}

QString PhoneNumberToDial(const ContactRecord& tableElement, const ContactRecord& workingCopy) {
    QString method = tableElement.FastestMethod.trimmed().left(4).toUpper();
    if (workingCopy.homePhone.trimmed().isEmpty()) method = QStringLiteral("WORK");
    if (workingCopy.workPhone.trimmed().isEmpty() && method == QLatin1String("WORK"))
        return workingCopy.workMobile;
    if (method == QLatin1String("HOME")) return workingCopy.homePhone;
    return workingCopy.workPhone;
}

void cmdPhone_Click(frmMainContacts&) {
    PhoneContact(PhoneNumberToDial(currentTableElement(), gCurrentContact), gCurrentContact);
}

void cmdWeb_Click(frmMainContacts&) {
    VisitCurrentContactWebsite();
}

void cmdEmail_Click(frmMainContacts&) {
    EmailCurrentContact();
}

void cmdViewHistory_Click(frmMainContacts&) {
    ShowContactHistory(gCurrentContact);
}

void cmdAddNote_Click(frmMainContacts&) {
    // A note needs a contact to belong to: without one the dialog would take a note nothing keeps.
    if (!currentIndexNamesContact()) {
        platform::prompts().message(QStringLiteral("There is no current contact to add a note for."),
                                    MsgButtons::OK, MsgIcon::Information,
                                    QStringLiteral("Adding Note for Contact to History"));
        return;
    }
    frmContactAddNote::showModal();
}

void cmdRefresh_Click(frmMainContacts& w) {
    w.web->reload();
}

// --- Edit and Internet menus ---

void mnuEdit_Click(frmMainContacts& w, int index) {
    switch (index) {
    case 0:
        cmdAdd_Click(w);
        break;
    case 1:
        cmdEdit_Click(w);
        break;
    case 2:
        if (w.cmdDelete->isEnabled()) cmdDelete_Click(w);
        break;
    case 4:
        cmdFind_Click(w, 4);
        break;
    default:
        break;
    }
}

void mnuNet_Click(frmMainContacts& w, int index) {
    if (index == 0) cmdWeb_Click(w);
    if (index == 2) cmdEmail_Click(w);
}

// --- Reports on the matching contacts ---

bool NoContactsSelected_AskUser(frmMainContacts& w) {
    const MsgAnswer answer = platform::prompts().message(
        QStringLiteral("A report has no been selected but there are no contacts in the \r\n"
                       "search results. You can choose ALL contacts by clicking [Yes], \r\n"
                       "or click [Cancel] to cancel this request"),
        MsgButtons::OKCancel, MsgIcon::None, QStringLiteral("No Contacts in Search Results - Choose All?"));
    if (answer != MsgAnswer::OK) return false;
    mnuReportSelectAll_Click(w);
    return true;
}

void mnuReportEmail_Click(frmMainContacts& w) {
    if (!haveMatchingContacts(w)) return;
    QString folder = platform::context().folder;
    const QString list = SaveContactListForEmail(folder);
    // Without its list the sender would open on another one; the failure has been shown.
    if (list.isEmpty()) return;
    LaunchEmailProgram(list);
}

void mnuReportExport_Click(frmMainContacts& w) {
    if (!haveMatchingContacts(w)) return;
    ExportContactsToCSV(true);
}

void mnuReportPrint_Click(frmMainContacts& w) {
    if (!haveMatchingContacts(w)) return;
    PrinterTarget& printer = Printer();
    PrintContactList(printer, true, w.lvContacts);
    // The page goes out at once.
    printer.EndDoc();
    ShowWherePrinted(w);
}

void mnuReportPrintPreview_Click(frmMainContacts& w) {
    if (!haveMatchingContacts(w)) return;
    BusyCursor busy;
    // Each preview is a window of its own; it deletes itself when closed, possibly while it is drawn.
    QPointer<frmPrintPreview> preview = new frmPrintPreview;
    preview->setWidthTwips(Printer().PageWidth());
    preview->move(0, 0);
    preview->show();
    QCoreApplication::processEvents();
    if (preview) PrintContactList(*preview, true, w.lvContacts);
}

// --- Options ---

void mnuOptionsDisplayWeb_Click(frmMainContacts& w) {
    QString value;
    if (w.mnuOptionsDisplayWeb->isChecked()) {
        w.mnuOptionsDisplayWeb->setChecked(false);
        w.web->setVisible(false);
        w.lvContactDetails->setVisible(true);
        value = QStringLiteral("No");
    } else {
        w.mnuOptionsDisplayWeb->setChecked(true);
        w.web->setVisible(true);
        w.lvContactDetails->setVisible(false);
        value = QStringLiteral("Yes");
    }
    w.txtDetails->setVisible(false);
    WriteINI(QStringLiteral("display"), QStringLiteral("ViewAsWeb"), value, gIniFile);
    w.ClickContactOnList();
}

void mnuOptionsDatapath_Click(frmMainContacts&) {
    QString current = ReadINI(gIniFile, QStringLiteral("diary"), QStringLiteral("dataPath"));
    if (current.isEmpty()) current = platform::context().folder;
    const std::optional<QString> answer = platform::prompts().input(
        QStringLiteral("Enter the path where Zelmo Software's Diary is installed. This is so you can view a "
                       "files history - ie when it was edited and when you worked on it.\r\n"
                       "If you dont have the diary installed, press cancel"),
        QStringLiteral("Path where Zelmo Software's Diary is installed"), current);
    if (!answer || answer->isEmpty()) return;
    const QString folder = withoutTrailingSeparator(*answer);
    const QString stored = folder + QLatin1Char('/');
    if (!QFileInfo(stored).isDir()) {
        platform::prompts().message(
            QStringLiteral("The path \r\n") + folder +
                QStringLiteral("\r\n does not exist\r\n"
                               "You need to pick the path where Zelmo Softwares diary "
                               "is installed"),
            MsgButtons::OK, MsgIcon::Information, QStringLiteral("Diary Datapath does not exist"));
        return;
    }
    if (WriteINI(QStringLiteral("diary"), QStringLiteral("dataPath"), stored, gIniFile))
        gDiaryDataPath = stored;
}

// --- Help ---

void mnuHelpContents_Click(frmMainContacts& w) {
    showHelpPage(w, QStringLiteral("Help File for TOVIK"), QStringLiteral("help-tovik.html"));
}

void mnuHelpIntro_Click(frmMainContacts& w) {
    showHelpPage(w, QStringLiteral("Welcome to Zelmo Softwares Contacts Manager"),
                 QStringLiteral("_WELCOME.HTML"));
}

void mnuHelpWhatsNew_Click(frmMainContacts& w) {
    showHelpPage(w, QStringLiteral("What's New for TOVIK ?"), QStringLiteral("whatsnew.html"));
}

void mnuHelpZelmoProducts_Click(frmMainContacts& w) {
    frmZelmoShowCase::ShowModal(&w);
}

// --- The merge utility and the Window menu ---

void mnuFileColvane_Click(frmMainContacts& w) {
    const MsgAnswer answer = platform::prompts().message(
        QStringLiteral("This command will close TOVIK and start up the Colvane\r\n"
                       "utility which can merge multiple contacts databases into one\r\n"
                       "single database. It also remove duplicates and 'smartmerges'\r\n"
                       "information from 2 records with the same name into one.\r\n\r\n"
                       "Start Colvane ?"),
        MsgButtons::OKCancel, MsgIcon::None, QStringLiteral("Closing TOVIK to Launch Colvane"));
    if (answer != MsgAnswer::OK) return;
    bool noEnd = true;
    if (!w.ExitTOVIK(noEnd)) return;
    RunProgram(QStringLiteral("Colvane.exe"), false, QString());
    platform::requestExit(0);
}

void mnuWindowCard_Click(frmMainContacts&) {
    if (QWidget* card = gContactCardHook.instance ? gContactCardHook.instance() : nullptr) card->show();
}

void mnuWindowShowContacts_Click(frmMainContacts&) {
    gLoadingContact = true;
}

void lvContacts_KeyDown(frmMainContacts& w, int key) {
    if (key == Qt::Key_Delete) cmdDelete_Click(w);
}

// --- Wiring ---

void ConnectMenuCommands(frmMainContacts& w) {
    const struct {
        QToolButton* button;
        void (*handler)(frmMainContacts&);
    } buttons[] = {{w.cmdAdd, cmdAdd_Click},         {w.cmdEdit, cmdEdit_Click},
                   {w.cmdDelete, cmdDelete_Click},   {w.cmdApply, cmdApply_Click},
                   {w.cmdPhone, cmdPhone_Click},     {w.cmdWeb, cmdWeb_Click},
                   {w.cmdEmail, cmdEmail_Click},     {w.cmdViewHistory, cmdViewHistory_Click},
                   {w.cmdAddNote, cmdAddNote_Click}, {w.cmdRefresh, cmdRefresh_Click}};
    for (const auto& b : buttons) {
        auto* handler = b.handler;
        QObject::connect(b.button, &QToolButton::clicked, &w, [&w, handler]() { handler(w); });
    }
    for (int i : {0, 1, 2, 4})
        QObject::connect(w.mnuEdit[static_cast<size_t>(i)], &QAction::triggered, &w,
                         [&w, i]() { mnuEdit_Click(w, i); });
    for (int i : {0, 2})
        QObject::connect(w.mnuNet[static_cast<size_t>(i)], &QAction::triggered, &w,
                         [&w, i]() { mnuNet_Click(w, i); });

    const struct {
        QAction* item;
        void (*handler)(frmMainContacts&);
    } items[] = {{w.mnuReportEmail, mnuReportEmail_Click},
                 {w.mnuReportExport, mnuReportExport_Click},
                 {w.mnuReportPrint, mnuReportPrint_Click},
                 {w.mnuReportPrintPreview, mnuReportPrintPreview_Click},
                 {w.mnuOptionsDatapath, mnuOptionsDatapath_Click},
                 {w.mnuHelpContents, mnuHelpContents_Click},
                 {w.mnuHelpIntro, mnuHelpIntro_Click},
                 {w.mnuHelpWhatsNew, mnuHelpWhatsNew_Click},
                 {w.mnuHelpZelmoProducts, mnuHelpZelmoProducts_Click},
                 {w.mnuFileColvane, mnuFileColvane_Click},
                 {w.mnuWindowCard, mnuWindowCard_Click},
                 {w.mnuWindowShowContacts, mnuWindowShowContacts_Click}};
    for (const auto& it : items) {
        auto* handler = it.handler;
        QObject::connect(it.item, &QAction::triggered, &w, [&w, handler]() { handler(w); });
    }
    // The item has flipped its check mark by the time it reports the choice; the handler decides by
    // the mark as it was.
    QObject::connect(w.mnuOptionsDisplayWeb, &QAction::triggered, &w, [&w](bool checked) {
        w.mnuOptionsDisplayWeb->setChecked(!checked);
        mnuOptionsDisplayWeb_Click(w);
    });

    // History > Show Contacts History and Add Record: the selection is cleared, then the window opens.
    QObject::connect(w.mnuHistory[0], &QAction::triggered, &w, [&w]() {
        mnuHistory_Click(w, 0);
        cmdViewHistory_Click(w);
    });
    QObject::connect(w.mnuHistory[2], &QAction::triggered, &w, [&w]() {
        mnuHistory_Click(w, 2);
        cmdAddNote_Click(w);
    });

    QObject::connect(w.lvContacts, &ContactListView::keyDown, &w,
                     [&w](int key, Qt::KeyboardModifiers) { lvContacts_KeyDown(w, key); });
    QObject::connect(w.lvContacts, &QAbstractItemView::doubleClicked, &w,
                     [&w](const QModelIndex&) { cmdEdit_Click(w); });

    // Ctrl+A adds a note also while the search box, which would select its text, has the focus.
    LetMenuShortcutsWin(&w);
}

} // namespace tovik
