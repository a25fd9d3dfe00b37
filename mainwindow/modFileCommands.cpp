#include "modFileCommands.h"

#include "ContactListModel.h"
#include "ContactRecord.h"
#include "Platform.h"
#include "PrintTarget.h"
#include "TextCodec.h"
#include "frmMainContacts.h"
#include "frmPrintPreview.h"
#include "modConfig.h"
#include "modContactList.h"
#include "modContacts.h"
#include "modDisplaySettings.h"
#include "modExport.h"
#include "modFirstRun.h"
#include "modImport.h"
#include "modMainWindow.h"
#include "modPrintReport.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <cmath>
#include <optional>

namespace tovik {

namespace {

const QString kContactsSection = QStringLiteral("Contacts");
const QString kDataFileKey = QStringLiteral("dataFile");

QString captionFor(const QString& dataFile, bool changed) {
    return QStringLiteral("TOVIK - ") + dataFile + (changed ? QStringLiteral(" * ") : QString());
}

enum class SaveAnswer { Cancel, Saved, NotSaved, SaveFailed };

// The save question: the shut-down's, and before another file replaces the table one that names the
// command at hand.
const QString kSaveBeforeExit = QStringLiteral("Do you want to save the database before exiting ?");

SaveAnswer askToSave(const QString& question) {
    if (!gContactsChanged) return SaveAnswer::NotSaved;
    const MsgAnswer a = platform::prompts().message(question, MsgButtons::YesNoCancel, MsgIcon::None,
                                                    QStringLiteral("Save Work?"));
    if (a == MsgAnswer::Cancel) return SaveAnswer::Cancel;
    if (a != MsgAnswer::Yes) return SaveAnswer::NotSaved;
    {
        BusyCursor busy;
        SaveContactsData();
    }
    // The contacts file is what matters: the flag is cleared once it has been written.
    return gContactsChanged ? SaveAnswer::SaveFailed : SaveAnswer::Saved;
}

} // namespace

QString SplitterPositionText(float twips) {
    const double v = twips;
    const QString digits = v == std::floor(v) && std::fabs(v) < 1e9 ? QString::number(static_cast<qint64>(v))
                                                                    : QString::number(v, 'g', 7);
    return v < 0 ? digits : QLatin1Char(' ') + digits;
}

bool OfferToSaveChanges(const QString& question) {
    const SaveAnswer a = askToSave(question);
    return a == SaveAnswer::Saved || a == SaveAnswer::NotSaved;
}

bool ExitTOVIK(frmMainContacts& w, bool noEnd) {
    // Stored before the save question, so they are kept even when the user cancels.
    const MainLayout& layout = w.layout();
    // The splitters where the window shows them: the drag shadows keep only a drag of this run, and the
    // horizontal bar stands 40 above the position its lists were laid out for.
    // After one failed write the user has been told; the others would only repeat it.
    if (SaveFormPosition(&w, gIniFile) &&
        WriteINI(QStringLiteral("display"), QStringLiteral("FieldList"), gFieldList, gIniFile) &&
        WriteINI(QStringLiteral("Screen"), QStringLiteral("HorzSplit"),
                 SplitterPositionText(layout.rect[MainLayout::imgSplitter].left), gIniFile))
        WriteINI(QStringLiteral("Screen"), QStringLiteral("VertSplit"),
                 SplitterPositionText(layout.dividerPosition), gIniFile);

    switch (askToSave(kSaveBeforeExit)) {
    case SaveAnswer::Cancel:
        return false;
    case SaveAnswer::SaveFailed:
        // Ending now would lose the changes.
        platform::prompts().message(
            QStringLiteral("The contacts database was not saved, so TOVIK stays open."), MsgButtons::OK,
            MsgIcon::Exclamation, QStringLiteral("Save Work?"));
        return false;
    case SaveAnswer::Saved:
    case SaveAnswer::NotSaved:
        break;
    }
    if (!noEnd) platform::requestExit(0);
    return true;
}

void Form_Unload(frmMainContacts& w, QCloseEvent* event) {
    // The window stays; the shut-down ends the program unless the user cancels.
    if (event) event->ignore();
    ExitTOVIK(w, false);
}

void NewContactsFile(frmMainContacts& w) {
    if (!OfferToSaveChanges(QStringLiteral("Do you want to save the database before starting a new one ?")))
        return;
    const std::optional<QString> name =
        platform::prompts().input(QStringLiteral("Enter a name for the new Contacts File"),
                                  QStringLiteral("Creating New File"), QStringLiteral("MyContacts.lis"));
    if (!name || name->isEmpty()) return;

    QString path = platform::programFile(*name);
    if (path.right(4).toUpper() != QLatin1String(".LIS")) path += QStringLiteral(".lis");
    if (QFileInfo::exists(path) &&
        platform::prompts().message(path +
                                        QStringLiteral(" already exists. Do you want to overwrite this file "
                                                       "with a new blank contacts database?"),
                                    MsgButtons::YesNo, MsgIcon::None,
                                    QStringLiteral("New Contacts File Already exists")) != MsgAnswer::Yes)
        return;

    const bool samples =
        platform::prompts().message(
            QStringLiteral("Would you like a few sample records in this blank database?"), MsgButtons::YesNo,
            MsgIcon::None, QStringLiteral("Add Sample Records?")) == MsgAnswer::Yes;
    // The file is made first, so that a file that cannot be created changes nothing.
    QString error;
    const bool created =
        samples ? CreateSampleDatabase(path)
                : writeTextFile(path,
                                {FormatContactRecordToText(GetContactHeaderRecord(), contactFileSeparator())},
                                &error);
    if (!created) {
        platform::prompts().message(
            QStringLiteral("Cant create the new contacts file '") + path + QStringLiteral("'") +
                (error.isEmpty() ? QString() : QStringLiteral("\r\n") + error),
            MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Creating New File"));
        return;
    }

    gContacts = QVector<ContactRecord>(2);
    gNumContacts = 0;
    gCurrentIndex = 0;
    gCurrentContact = GetEmptyContactRecord();
    // The changes of the old file were saved or given up above; the new file matches the table.
    gContactsChanged = false;
    WriteINI(kContactsSection, kDataFileKey, path, gIniFile);
    QCoreApplication::processEvents();
    gDataFile = path;

    if (samples) {
        LoadContactSettings();
        LoadContactsData();
        // Every contact under the headings of "<All Groups>", the first of them current.
        ListEveryContact(&w);
        w.ClickContactOnList();
    } else {
        w.lvContactDetails->clear();
        w.web->clear();
        w.txtDetails->clear();
        w.lblContactHeading->setText(QStringLiteral("NEW Database - click 'Add' to add new contacts"));
        // The next fill of the list shows it again; the rows of the old table go now, as their
        // contacts are gone.
        w.lvContacts->contactModel()->clearRows();
        w.lvContacts->hide();
    }
    w.setWindowTitle(QStringLiteral("TOVIK - ") + gDataFile);
    UpdateStatusBar(&w);
    // The browse frame counts the new table too: hidden without contacts, as after every load.
    ShowTablePosition(&w);
}

void OpenContactsFile(frmMainContacts& w) {
    if (!OfferToSaveChanges(QStringLiteral("Do you want to save the database before opening another one ?")))
        return;
    const QString oldFile = gDataFile;
    const QString oldCaption = w.windowTitle();
    const QString oldKey = ReadINI(gIniFile, kContactsSection, kDataFileKey);

    const QString path =
        ChooseContactsFile(QStringLiteral("lis"), QStringLiteral("Choose a Contacts File to open"));
    if (path.isEmpty()) return;

    BusyCursor busy;
    w.setWindowTitle(QStringLiteral("TOVIK - ") + path);
    // Said while the file loads; the refresh after the load names the file and its contacts.
    const QString oldPanel = w.panelText(3);
    w.setPanelText(3, QStringLiteral(" Loading contacts file "));
    QCoreApplication::processEvents();
    // Loaded directly by its path: the file chosen is the file opened, and a failed load is undone
    // before anything else has changed.
    gDataFile = path;
    if (!LoadContactsData()) {
        gDataFile = oldFile;
        if (ReadINI(gIniFile, kContactsSection, kDataFileKey) != oldKey)
            WriteINI(kContactsSection, kDataFileKey, oldKey, gIniFile);
        w.setWindowTitle(oldCaption);
        w.setPanelText(3, oldPanel);
        return;
    }
    gCurrentIndex = gNumContacts;
    // A file without contacts has only its heading line in element 0: an empty record is current then,
    // as after a new file, never the heading.
    gCurrentContact = gNumContacts >= 1 ? gContacts[gCurrentIndex] : GetEmptyContactRecord();
    gContactsChanged = false;
    ShowAllContactsAtCurrent(&w);
}

void SaveContactsFile(frmMainContacts& w) {
    bool saved = false;
    {
        BusyCursor busy;
        saved = SaveContactsData();
    }
    // Every contact, under the headings that say so; the highlighted row stays on the contact the
    // details show.
    ListAllContactsAtCurrent(&w);
    // A failed save has told the user; it is not reported as saved.
    if (saved) w.setPanelText(3, QStringLiteral(" Saved Database"));
    w.setWindowTitle(captionFor(gDataFile, gContactsChanged));
}

void ShowWherePrinted(frmMainContacts& w) {
    const PrinterTarget& printer = Printer();
    if (printer.failed() || printer.lastPdfFile().isEmpty()) return;
    w.setPanelText(3,
                   QStringLiteral(" Printed to the file ") + QDir::toNativeSeparators(printer.lastPdfFile()));
}

namespace {

// The contact at the current index; none (and a beep) when there is no current contact, which would
// otherwise print the file's heading line as a contact.
const ContactRecord* contactToPrint() {
    if (gCurrentIndex < 1 || gCurrentIndex > gNumContacts || gCurrentIndex >= gContacts.size()) {
        platform::beep();
        return nullptr;
    }
    return &gContacts[gCurrentIndex];
}

void PrintCurrentContact(frmMainContacts& w) {
    BusyCursor busy;
    if (const ContactRecord* contact = contactToPrint()) {
        PrintContactDetails(*contact, Printer());
        ShowWherePrinted(w);
    }
}

void PreviewCurrentContact() {
    BusyCursor busy;
    if (!contactToPrint()) return;
    // A click on the preview closes and deletes it, possibly while the report is drawn on it.
    QPointer<frmPrintPreview> preview = new frmPrintPreview;
    preview->setWidthTwips(Printer().PageWidth());
    preview->move(0, 0);
    preview->show();
    QCoreApplication::processEvents();
    // A Delete or Open handled in the pump changes the table: the contact is read only now.
    const ContactRecord* contact = contactToPrint();
    if (preview && !contact) preview->close();
    if (preview && contact) PrintContactDetails(*contact, *preview);
    Printer().EndDoc();
}

} // namespace

void mnuFile_Click(frmMainContacts& w, int index) {
    switch (index) {
    case 0:
        NewContactsFile(w);
        break;
    case 1:
        OpenContactsFile(w);
        break;
    case 2:
        SaveContactsFile(w);
        break;
    case 4:
        ImportContactsData();
        ListEveryContact(&w);
        w.ClickContactOnList();
        break;
    case 5:
        ExportContactsToCSV(false);
        break;
    case 7:
        PrintCurrentContact(w);
        break;
    case 9:
        PreviewCurrentContact();
        break;
    default:
        break;
    }
}

void ConnectFileCommands(frmMainContacts& w) {
    for (int index : {0, 1, 2, 4, 5, 7, 9})
        if (QAction* a = w.mnuFile[static_cast<size_t>(index)])
            QObject::connect(a, &QAction::triggered, &w, [&w, index]() { mnuFile_Click(w, index); });
    QObject::connect(w.cmdOpen, &QToolButton::clicked, &w, [&w]() { mnuFile_Click(w, 1); });
    QObject::connect(w.mnuFileExit, &QAction::triggered, &w, [&w]() { ExitTOVIK(w, false); });
}

} // namespace tovik
