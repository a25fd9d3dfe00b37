/*
 * Writes the entries of a list box or list view to a text file, one CR LF-terminated line per
 * entry, each line passed through encodeLine. The whole content is built in memory first and then
 * handed to FileRewriter. Any failure to open, write or commit is shown in a message box and
 * logged.
 */
#include "modControlListBox.h"

#include "Platform.h"
#include "TextCodec.h"
#include "modLog.h"

#include <QListWidget>
#include <QTreeWidget>

namespace tovik {

bool SaveListboxToFile(QWidget* control, const QString& fileName, const QString& delimiter) {
    if (fileName.isEmpty()) {
        LogMessage(QStringLiteral("Cant save listbox because a filename wasnt specified"), 3);
        return false;
    }
    QByteArray content;
    auto addLine = [&content](const QString& line) {
        content.append(encodeLine(line));
        content.append("\r\n", 2);
    };
    // A control that is neither a QListWidget nor a QTreeWidget adds no lines, and the steps below
    // still run with empty content.
    if (auto* box = qobject_cast<QListWidget*>(control)) {
        for (int i = 0; i < box->count(); ++i)
            addLine(box->item(i)->text());
    } else if (auto* view = qobject_cast<QTreeWidget*>(control)) {
        // Only top-level items are read, and at most columns 0 and 1.
        for (int i = 0; i < view->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = view->topLevelItem(i);
            // A line the user did not change goes back as it was read, such as the "name,address"
            // lines of the contact manager's lists, which have no delimiter at the end.
            const QString source = item->data(0, kSourceLineRole).toString();
            // With delimiter ",", an item showing "a,b" that was read from "a,b" passes the first
            // test. One showing "a" that was read from "a," passes the second. An edited item
            // falls through to be rebuilt.
            if (!source.isEmpty() && (item->text(0) == source || item->text(0) + delimiter == source)) {
                addLine(source);
                continue;
            }
            QString line = item->text(0);
            // For texts "a" and "b" with delimiter ";" this gives "a;b;". An empty column 1 gives
            // "a;".
            if (item->columnCount() > 1 && !item->text(1).isEmpty()) line += delimiter + item->text(1);
            addLine(line + delimiter);
        }
    }

    FileRewriter file(fileName);
    // Each step runs only when the one before succeeded, so the first failure ends the chain.
    bool ok = file.open();
    if (ok) ok = file.write(content);
    if (ok) ok = file.commit();
    if (ok) return true;
    const QString number = QString::number(file.error());
    const QString description = file.errorString();
    platform::prompts().message(QStringLiteral("An Error occurred in SaveListboxToFile: ") + number +
                                    QStringLiteral(" = ") + description + QStringLiteral(" while saving '") +
                                    fileName + QLatin1Char('\''),
                                MsgButtons::OK);
    LogMessage(QStringLiteral("ErrorSaveListboxToFile: ") + number + QStringLiteral(" = ") + description, 0);
    return false;
}

} // namespace tovik
