/*
 * Builds and runs the modal dialog that edits the list of contact groups. The constructor lays out
 * the widgets, connects the buttons and the group list, and loads the groups file into lstGroups.
 * Add checks a typed name against refused characters, pseudo group names and the names already
 * listed. Delete removes the selected group, asking first when the member list shows contacts, and
 * a click on a group fills the name, description and member boxes. OK writes the names that are
 * not pseudo names back to the groups file, but closes without writing when the file existed and
 * could not be read at load.
 */
#include "frmContactGroups.h"

#include "Platform.h"
#include "TextCodec.h"
#include "modContactGroups.h"
#include "modFirstRun.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace tovik {

namespace {

// Sets the object name from Latin-1 text and returns the same widget, so a widget is made, named
// and stored in one expression.
template <typename T> T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Title of every prompt and message that adding a group shows.
const QString kAddingGroup = QStringLiteral("Adding Group");

} // namespace

frmContactGroups::frmContactGroups(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmContactGroups"));
    setWindowTitle(QStringLiteral("Edit Contacts Groups"));
    setModal(true);

    // One column without root decoration: the groups show as a flat list.
    lstGroups = named(new QTreeWidget(this), "lstGroups");
    lstGroups->setColumnCount(1);
    lstGroups->setHeaderLabels({QStringLiteral("Group Name")});
    lstGroups->setRootIsDecorated(false);
    lstGroups->header()->setStretchLastSection(true);

    lblHeading_25 = named(new QLabel(QStringLiteral("Group Name"), this), "lblHeading_25");
    txtName = named(new QLineEdit(this), "txtName");
    lblHeading_26 = named(new QLabel(QStringLiteral("Description of Group"), this), "lblHeading_26");
    txtDescription = named(new QLineEdit(this), "txtDescription");
    lblHeading_27 = named(new QLabel(QStringLiteral("Contacts in Group1"), this), "lblHeading_27");
    lstOtherContactsInGroup = named(new QListWidget(this), "lstOtherContactsInGroup");

    cmdAddGroup = named(new QPushButton(QStringLiteral("Add"), this), "cmdAddGroup");
    cmdDeleteGroup = named(new QPushButton(QStringLiteral("Delete"), this), "cmdDeleteGroup");
    cmdOK = named(new QPushButton(QStringLiteral("OK"), this), "cmdOK");
    cmdOK->setDefault(true);

    // The boxes on the right reach the window's right edge and the two lists its bottom edge.
    auto* grid = new QGridLayout(this);
    // The group list spans rows 0 to 6 of the left column; the right column stacks each label
    // above its box, and the buttons span both columns in row 7.
    grid->addWidget(lstGroups, 0, 0, 7, 1);
    grid->addWidget(lblHeading_25, 0, 1);
    grid->addWidget(txtName, 1, 1);
    grid->addWidget(lblHeading_26, 2, 1);
    grid->addWidget(txtDescription, 3, 1);
    grid->addWidget(lblHeading_27, 4, 1);
    grid->addWidget(lstOtherContactsInGroup, 5, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdAddGroup);
    buttons->addWidget(cmdDeleteGroup);
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    grid->addLayout(buttons, 7, 0, 1, 2);
    // Equal stretch splits the width evenly between the list and the boxes.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(5, 1);
    resize(560, 380);

    connect(cmdAddGroup, &QPushButton::clicked, this, &frmContactGroups::cmdAddGroup_Click);
    connect(cmdDeleteGroup, &QPushButton::clicked, this, &frmContactGroups::cmdDeleteGroup_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmContactGroups::cmdOK_Click);
    connect(lstGroups, &QTreeWidget::itemClicked, this, &frmContactGroups::lstGroups_Click);

    // Loading in the constructor fills the list before the dialog is shown.
    Form_Load();
}

void frmContactGroups::Form_Load() {
    // A missing file holds no groups to lose; the loader has told the user either way.
    m_unreadFile = !LoadGroups(gGroupsFile, lstGroups) && QFileInfo::exists(gGroupsFile);
}

void frmContactGroups::cmdAddGroup_Click() {
    // A cancelled prompt gives no answer; an empty name is ignored as well.
    const std::optional<QString> answer =
        platform::prompts().input(QStringLiteral("Enter name of group to add"), kAddingGroup, QString());
    if (!answer || answer->isEmpty()) return;

    // Commas and semicolons separate the names of a contact's group list, and a group name becomes
    // the file name of its e-mail list.
    static const struct {
        QChar character;
        const char* message;
    } refused[] = {{QLatin1Char(','), "You cant have a group name containing commas"},
                   {QLatin1Char(';'), "You cant have a group name containing semicolons"},
                   {QLatin1Char('/'), "You cant have a group name containing slashes"},
                   {QLatin1Char('\\'), "You cant have a group name containing backslashes"}};
    // Only the first refused character found in rule order is reported: "a,b/c" gets the comma
    // message.
    for (const auto& rule : refused) {
        if (answer->contains(rule.character)) {
            platform::prompts().message(QString::fromLatin1(rule.message), MsgButtons::OK, MsgIcon::None,
                                        kAddingGroup);
            return;
        }
    }
    // The pseudo names are never saved as groups, so one added here would vanish at OK.
    if (IsPseudoGroupName(*answer)) {
        platform::prompts().message(QStringLiteral("You cant have a group named ") + answer->trimmed(),
                                    MsgButtons::OK, MsgIcon::None, kAddingGroup);
        return;
    }

    // Names equal once trimmed are one group: a second would list, tick and export it twice.
    for (int row = 0; row < lstGroups->topLevelItemCount(); ++row) {
        if (lstGroups->topLevelItem(row)->text(0).trimmed() == answer->trimmed()) {
            platform::prompts().message(QStringLiteral("You cant have two groups named ") + answer->trimmed(),
                                        MsgButtons::OK, MsgIcon::None, kAddingGroup);
            return;
        }
    }

    auto* item = new QTreeWidgetItem(lstGroups, QStringList{*answer});
    // New groups are checkable and start unchecked.
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
}

void frmContactGroups::cmdDeleteGroup_Click() {
    // The member list holds the contacts shown for the group clicked last.
    if (lstOtherContactsInGroup->count() >= 1) {
        const MsgAnswer answer = platform::prompts().message(
            QStringLiteral("There are contacts in this group - are you sure you want to delete it?"),
            MsgButtons::YesNo, MsgIcon::None, QStringLiteral("Deleting Group containing contacts"));
        if (answer != MsgAnswer::Yes) return;
    }
    QTreeWidgetItem* selected = lstGroups->currentItem();
    // Only an item that is both current and selected is deleted; deleting the item takes it out of
    // the tree.
    if (selected && selected->isSelected()) delete selected;
    // The first remaining group becomes current after every delete attempt.
    if (lstGroups->topLevelItemCount() > 0) lstGroups->setCurrentItem(lstGroups->topLevelItem(0));
}

void frmContactGroups::cmdOK_Click() {
    // Set by Form_Load; reject closes the dialog with the file left as it is.
    if (m_unreadFile) {
        platform::prompts().message(
            QStringLiteral("The groups were not saved: the file containing the group details '") +
                gGroupsFile +
                QStringLiteral("' could not be read, and saving this list would replace the groups it "
                               "holds."),
            MsgButtons::OK, MsgIcon::Exclamation);
        reject();
        return;
    }
    // The pseudo items are no groups: the file holds the group names only.
    QStringList names;
    // Names are written as shown, untrimmed, one per list item in list order.
    for (int row = 0; row < lstGroups->topLevelItemCount(); ++row) {
        const QString name = lstGroups->topLevelItem(row)->text(0);
        if (!IsPseudoGroupName(name)) names.append(name);
    }
    QString error;
    if (!writeTextFile(gGroupsFile, names, &error)) {
        // Staying open keeps the user's changes, which the old file does not hold.
        platform::prompts().message(
            QStringLiteral("There was a problem saving the file containing the group details '") +
                gGroupsFile + QStringLiteral("' ") + QStringLiteral("\r\n") + error,
            MsgButtons::OK);
        return;
    }
    // The dialog closes only once the file was written.
    accept();
}

void frmContactGroups::lstGroups_Click() {
    QTreeWidgetItem* selected = lstGroups->currentItem();
    // Clicks that leave no selected current item change nothing.
    if (!selected || !selected->isSelected()) return;
    const QString text = selected->text(0);
    ShowGroupDetails(text, lstOtherContactsInGroup, txtName, txtDescription);
    ListGroupMembers(text, lstOtherContactsInGroup);
    // The count is taken after ListGroupMembers filled the list, e.g. "Family ( 3 contacts)".
    lblHeading_27->setText(text + QStringLiteral(" ( ") + QString::number(lstOtherContactsInGroup->count()) +
                           QStringLiteral(" contacts)"));
}

} // namespace tovik
