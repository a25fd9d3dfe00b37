/*
 * Dialog that builds a group list from the master contact list. Form_Load fills lvContacts from
 * "ALL EMAILS.txt". The arrow buttons and double clicks copy entries into lvSelected or remove
 * them. OK writes lvSelected to the file that GroupListPath gives for the typed name. OpenList,
 * called by the owner before exec, fills lvSelected from an existing group file. When the master
 * or group file fails to load, its path is kept in m_unreadMaster or m_unreadList, and the add and
 * OK paths then refuse to save over that file.
 */
#include "frmGroups.h"

#include "Platform.h"
#include "TextCodec.h"
#include "modConfig.h"
#include "modControlHandling.h"
#include "modControlListBox.h"
#include "modEmail.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace tovik {

namespace {

// Both list views share this top, below their captions at 1020 twips; Form_Resize stretches them
// from here down to the dialog's bottom.
constexpr int kListTop = 1320; // twips

// The master list is read in Form_Load and rewritten whole by cmdAddNewName_Click, both through
// this one path.
QString masterListPath() {
    return platform::programFile(QStringLiteral("ALL EMAILS.txt"));
}

// Both lists use SingleSelection, so there is at most one selected item; the result is nullptr
// when none is selected, and every caller checks for that.
QTreeWidgetItem* selectedItem(QTreeWidget* list) {
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

// The item is appended as the list's last top-level entry and is owned by the tree; there is no
// check for duplicates, so adding the same contact twice gives two entries.
void appendEntry(QTreeWidget* list, const QString& text) {
    auto* item = new QTreeWidgetItem(list);
    item->setText(0, text);
}

} // namespace

frmGroups::frmGroups(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmGroups"));
    setWindowTitle(QStringLiteral("Pick Contacts for Group"));
    setModal(true);

    // The three lambdas give every control an objectName and a place in twips; every label has
    // height 255, every button 375 and every list 3600.
    auto label = [this](const char* name, const QString& caption, int left, int top, int width) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(QString::fromLatin1(name));
        SetGeometryTwips(l, left, top, width, 255);
        return l;
    };
    auto button = [this](const char* name, const QString& caption, int left, int top, int width) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // With auto-default off, no button becomes the dialog's default, so Enter pressed in a
        // text box presses none of them.
        b->setAutoDefault(false);
        SetGeometryTwips(b, left, top, width, 375);
        return b;
    };
    auto listView = [this](const char* name, int left, int width) {
        auto* l = new QTreeWidget(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setHeaderLabels({QStringLiteral("Email")});
        l->setRootIsDecorated(false);
        l->setSelectionMode(QAbstractItemView::SingleSelection);
        SetGeometryTwips(l, left, kListTop, width, 3600);
        return l;
    };

    // The group name starts as "New Group"; OpenList replaces it when an existing list is edited.
    lblGroupName = label("lblGroupName", QStringLiteral("Group Name"), 120, 150, 1100);
    txtGroupName = new QLineEdit(QStringLiteral("New Group"), this);
    txtGroupName->setObjectName(QStringLiteral("txtGroupName"));
    SetGeometryTwips(txtGroupName, 1260, 120, 3600, 315);
    OKButton = button("OKButton", QStringLiteral("OK"), 5040, 90, 1200);
    CancelButton = button("CancelButton", QStringLiteral("Cancel"), 6360, 90, 1200);

    cmdFind = button("cmdFind", QStringLiteral("Find"), 120, 570, 800);
    txtFind = new QLineEdit(this);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    SetGeometryTwips(txtFind, 1000, 600, 2200, 315);
    cmdAddNewName = button("cmdAddNewName", QStringLiteral("ADD"), 3300, 570, 800);

    lblContacts = label("lblContacts", QStringLiteral("List of ALL contacts"), 120, 1020, 4000);
    lvContacts = listView("lvContacts", 120, 4000);
    cmdAdd = button("cmdAdd", QStringLiteral(">"), 4200, 2400, 500);
    cmdDelete = button("cmdDelete", QStringLiteral("<"), 4200, 2880, 500);
    lblSelected =
        label("lblSelected", QStringLiteral("List of Contacts in the Group selected"), 4780, 1020, 4000);
    lvSelected = listView("lvSelected", 4780, 4000);
    // The initial size is 8900 by 5400 twips; later resizes run Form_Resize through resizeEvent.
    resize(TwipsToPixels(8900), TwipsToPixels(5400));

    connect(OKButton, &QPushButton::clicked, this, [this]() { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this]() { CancelButton_Click(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this]() { cmdAdd_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this]() { cmdDelete_Click(); });
    connect(cmdAddNewName, &QPushButton::clicked, this, [this]() { cmdAddNewName_Click(); });
    connect(cmdFind, &QPushButton::clicked, this, [this]() { cmdFind_Click(); });
    // A double click on a contact does the same as the ">" button; a single click on a group entry
    // copies its text into the find box, and a double click lets it be edited.
    connect(lvContacts, &QTreeWidget::itemDoubleClicked, this, [this]() { lvContacts_DblClick(); });
    connect(lvSelected, &QTreeWidget::itemClicked, this, [this]() { lvSelected_Click(); });
    connect(lvSelected, &QTreeWidget::itemDoubleClicked, this, [this]() { lvSelected_DblClick(); });

    // Runs last, once every control exists, so the master list loads into a fully built
    // lvContacts.
    Form_Load();
}

QString frmGroups::GroupListPath(const QString& groupName) {
    // Example: "  Friends " becomes "Friends" and goes on to ListFilePath, while "a/b", "..\x",
    // "." and "" all return "", so a typed name cannot yield a path outside the program folder.
    QString name = groupName.trimmed();
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QChar(0)) || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return ListFilePath(name);
}

void frmGroups::OpenList(const QString& listName) {
    // The name is shown even when it yields no path, and lvSelected is then left untouched.
    txtGroupName->setText(listName);
    const QString path = GroupListPath(listName);
    if (path.isEmpty()) return;
    lvSelected->clear();
    QString reason;
    // On a failed load the path is remembered, so OKButton_Click later refuses to save over this
    // file.
    if (!LoadFileToListBox(lvSelected, path, 0, &reason)) {
        m_unreadList = path;
        ShowUnreadableFile(QStringLiteral("list"), path, reason);
        return;
    }
    // Each entry keeps the line it was read from, so that OK writes the entries the user did not
    // change back as they were.
    QStringList lines;
    // The file is read again with blank lines dropped. Lines are matched to items by position only
    // when the counts agree, so a file whose lines do not map one to one onto the loaded entries
    // gives no item a source line.
    if (readTextFile(path, lines)) lines.removeAll(QString());
    const bool sourcesFit = lines.size() == lvSelected->topLevelItemCount();
    for (int i = 0; i < lvSelected->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lvSelected->topLevelItem(i);
        item->setData(0, Qt::CheckStateRole, QVariant()); // entries of the editor carry no tick
        if (sourcesFit) item->setData(0, kSourceLineRole, lines.at(i));
    }
}

void frmGroups::Form_Load() {
    QString reason;
    // A failed master load leaves its path in m_unreadMaster, which keeps cmdAddNewName_Click from
    // rewriting the file with only the entries shown.
    if (!LoadFileToListBox(lvContacts, masterListPath(), 0, &reason)) {
        m_unreadMaster = masterListPath();
        ShowUnreadableFile(QStringLiteral("list"), m_unreadMaster, reason);
    }
    // Removing the check-state data leaves no tick box on any contact.
    for (int i = 0; i < lvContacts->topLevelItemCount(); ++i)
        lvContacts->topLevelItem(i)->setData(0, Qt::CheckStateRole, QVariant());
    // The first contact is selected so that ">" has something to add at once; Find then starts its
    // search from the second entry.
    if (lvContacts->topLevelItemCount() > 0) {
        lvContacts->setCurrentItem(lvContacts->topLevelItem(0));
        lvContacts->topLevelItem(0)->setSelected(true);
    }
}

void frmGroups::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmGroups::Form_Resize() {
    for (QTreeWidget* list : {lvContacts, lvSelected}) {
        // The height runs from the list's top to the dialog's bottom edge, worked in twips; a
        // negative height, when the dialog is shorter than the list's top, leaves the list as it
        // is.
        const int h = PixelsToTwips(height()) - PixelsToTwips(list->y());
        if (h >= 0) list->resize(list->width(), TwipsToPixels(h));
    }
}

void frmGroups::cmdAdd_Click() {
    if (QTreeWidgetItem* item = selectedItem(lvContacts)) appendEntry(lvSelected, item->text(0));
}

void frmGroups::lvContacts_DblClick() {
    cmdAdd_Click();
}

void frmGroups::cmdAddNewName_Click() {
    const QString defaultText = QStringLiteral(".com,name");
    const QString answer = platform::prompts()
                               .input(QStringLiteral("Enter new email,name"),
                                      QStringLiteral("Adding Name to Master List"), defaultText)
                               .value_or(QString());
    // Cancel gives "" through value_or, and an untouched default counts as no answer, so neither
    // adds anything.
    if (answer.isEmpty() || answer == defaultText) return;
    if (!m_unreadMaster.isEmpty()) {
        // The master list shown lacks the entries of its file: saving it would leave only the new one.
        platform::prompts().message(
            QStringLiteral("The new entry was added to the group only: the master list '") +
                QDir::toNativeSeparators(m_unreadMaster) +
                QStringLiteral("' could not be read, and saving it would replace the entries it holds."),
            MsgButtons::OK, MsgIcon::Exclamation);
    } else {
        appendEntry(lvContacts, answer);
        // The whole master list, now ending with the new entry, is written back, so later groups
        // can pick the entry from the file.
        SaveListboxToFile(lvContacts, masterListPath(), QStringLiteral(","));
    }
    // In both branches the new entry joins the group being edited.
    appendEntry(lvSelected, answer);
}

void frmGroups::cmdDelete_Click() {
    // Deleting the item removes it from lvSelected; with nothing selected, nothing happens.
    if (QTreeWidgetItem* item = selectedItem(lvSelected)) delete item;
}

void frmGroups::cmdFind_Click() {
    const QString wanted = txtFind->text();
    QTreeWidgetItem* current = selectedItem(lvContacts);
    // The search starts after the selected contact and runs to the end without wrapping, so
    // repeated clicks step through the matches. Example: with a@x, b@x and c@y listed, a@x
    // selected and "x" typed, the first click selects b@x and the second finds nothing after it
    // and beeps.
    const int start = current ? lvContacts->indexOfTopLevelItem(current) + 1 : 0;
    for (int i = start; i < lvContacts->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lvContacts->topLevelItem(i);
        // Matching is a case-sensitive substring test; an empty find text matches every entry, so
        // it selects the next one.
        if (!item->text(0).contains(wanted, Qt::CaseSensitive)) continue;
        lvContacts->setFocus();
        lvContacts->setCurrentItem(item);
        item->setSelected(true);
        lvContacts->scrollToItem(item);
        return;
    }
    platform::beep();
}

// Copying the chosen group entry into the find box lets Find locate it in the master list.
void frmGroups::lvSelected_Click() {
    if (QTreeWidgetItem* item = selectedItem(lvSelected)) txtFind->setText(item->text(0));
}

void frmGroups::lvSelected_DblClick() {
    QTreeWidgetItem* item = selectedItem(lvSelected);
    if (!item) return;
    const QString answer = platform::prompts()
                               .input(QStringLiteral("Enter new email, name"),
                                      QStringLiteral("Modify Item in Selected List"), item->text(0))
                               .value_or(QString());
    // An empty answer, from Cancel or a cleared box, keeps the entry's text.
    if (!answer.isEmpty()) item->setText(0, answer);
}

void frmGroups::OKButton_Click() {
    // The path comes from the text as typed, before the extension is added below.
    const QString path = GroupListPath(txtGroupName->text());
    if (path.isEmpty()) {
        platform::prompts().message(QStringLiteral("The group name '") + txtGroupName->text() +
                                        QStringLiteral("' cannot be used as the name of a list file in the "
                                                       "program folder. Please enter another name."),
                                    MsgButtons::OK, MsgIcon::Exclamation);
        return;
    }
    // QFileInfo equality compares the two as files, so the same list reached through a differently
    // written path is still caught; the dialog then closes unsaved through reject.
    if (!m_unreadList.isEmpty() && QFileInfo(path) == QFileInfo(m_unreadList)) {
        platform::prompts().message(
            QStringLiteral("The group was not saved: the list file '") + QDir::toNativeSeparators(path) +
                QStringLiteral("' could not be read, and saving this list would replace the entries it "
                               "holds."),
            MsgButtons::OK, MsgIcon::Exclamation);
        reject();
        return;
    }
    // This notice is modal and appears before the save starts.
    platform::prompts().message(QStringLiteral("SAVING GROUPS..."), MsgButtons::OK);
    // Only the name shown gets the extension; the path was already fixed above.
    if (!txtGroupName->text().endsWith(QLatin1String(".emailList"), Qt::CaseInsensitive))
        txtGroupName->setText(txtGroupName->text() + QStringLiteral(".emailList"));
    // A list saved under its own name replaces its file, whatever the letter case of the file's name,
    // rather than making a second list of the same name (GroupListPath).
    // A list that could not be saved stays open with the user's changes; the failure has been shown.
    if (!SaveListboxToFile(lvSelected, path, QStringLiteral(","))) return;
    // accept runs only after a successful save, so exec returns Accepted only when the file was
    // written.
    accept();
}

void frmGroups::CancelButton_Click() {
    reject();
}

} // namespace tovik
