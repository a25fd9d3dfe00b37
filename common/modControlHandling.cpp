/*
 * Searches and fills list views, list boxes and combo boxes through one QWidget pointer. Each
 * routine finds the control's kind with qobject_cast and acts on whichever cast succeeds. The two
 * routines share no state.
 */
#include "modControlHandling.h"

#include "Platform.h"
#include "TextCodec.h"
#include "cLog.h"

#include <QComboBox>
#include <QFileInfo>
#include <QListWidget>
#include <QTreeWidget>

namespace tovik {

int FindListItemIndex(const QString& key, QWidget* list) {
    // Each item is tested on its Tag first and then on column 1, so the first item matching either
    // one wins. The result is i + 1, which keeps 0 free for no match.
    if (auto* view = qobject_cast<QTreeWidget*>(list)) {
        for (int i = 0; i < view->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = view->topLevelItem(i);
            if (item->data(0, Qt::UserRole).toString() == key) return i + 1;
            if (item->columnCount() > 1 && item->text(1) == key) return i + 1;
        }
        return 0;
    }
    platform::prompts().message(QStringLiteral("Only works with text, not tags for listboxes"));
    if (auto* box = qobject_cast<QListWidget*>(list)) {
        for (int i = 0; i < box->count(); ++i)
            if (box->item(i)->text() == key) return i;
    } else if (auto* combo = qobject_cast<QComboBox*>(list)) {
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemText(i) == key) return i;
    }
    return 0;
}

bool LoadFileToListBox(QWidget* list, const QString& path, int mode, QString* errorText) {
    // Having nothing to load is not an error, so the result is true and the list keeps its items.
    if (path.isEmpty() || !list) return true;
    const QFileInfo info(path);
    if (!info.isFile() || info.isHidden()) {
        gLog.log(QStringLiteral("LoadFileToListBox : cant find ") + path, 3);
        return true;
    }
    auto* view = qobject_cast<QTreeWidget*>(list);
    auto* box = qobject_cast<QListWidget*>(list);
    auto* combo = qobject_cast<QComboBox*>(list);
    // The list is cleared before the file is read, so a read failure outside mode 1 still leaves
    // the list empty.
    if (mode != 1) {
        if (view) view->clear();
        if (box) box->clear();
        if (combo) combo->clear();
    }
    QStringList lines;
    if (!readTextFile(path, lines, errorText)) return false;
    // Each line is taken by value, so cutting its comma does not change the lines that were read.
    for (QString line : lines) {
        if (line.isEmpty()) continue;
        if (box) {
            box->addItem(line);
        } else if (combo) {
            combo->addItem(line);
        } else if (view) {
            // E-mail list lines end with a comma after the address.
            if (line.endsWith(QLatin1Char(','))) line.chop(1);
            auto* item = new QTreeWidgetItem(view);
            item->setText(0, line);
            item->setCheckState(0, Qt::Checked);
        }
    }
    return true;
}

} // namespace tovik
