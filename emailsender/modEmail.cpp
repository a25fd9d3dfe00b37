/*
 * Starts the program and holds its shared state. Main creates the single window, either in manual
 * mode on a test list in the program folder or in list mode on the list path given as arguments.
 * The file also writes the sample form letters and the support list, and fills list views with
 * file names from a folder. It maps a shown letter or list name back to its file, matching letter
 * case exactly first. Finally, it reports files that cannot be read and opens the per-user
 * settings store.
 */
#include "modEmail.h"

#include "Platform.h"
#include "TextCodec.h"
#include "cFileIO.h"
#include "clsArray.h"
#include "clsPath.h"
#include "frmMain.h"
#include "modConfig.h"
#include "modLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QSettings>
#include <QTreeWidget>
#include <optional>

namespace tovik {

frmMain* gMainForm = nullptr;
QString gLettersDir;
QString gUserName;
QString gPassword;

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// WriteTextFile adds one more CR LF, so each sample letter ends with a single line break.
QString letterText(const QStringList& lines) {
    return lines.join(kCRLF);
}

struct SampleFile {
    const char* name;
    QStringList lines;
};

// Built anew on each call. Each name is read as Latin-1 and becomes a file name under letters/,
// and its lines become the body.
std::vector<SampleFile> sampleLetters() {
    return {
        {"_HOW TO USE THESE FORM LETTERS.TXT",
         {QStringLiteral("HOW TO USE THESE FORM LETTERS"), QString(),
          QStringLiteral("These form letters are stored in the subdirectory \\letters\\ of the folder"),
          QStringLiteral("where TOVIK was installed."), QString(),
          QStringLiteral("Edit them with a normal text editor so that they hold your own contact"),
          QStringLiteral("information and data before you send them."), QString(),
          QStringLiteral("Any .TXT file in that folder may be edited, added or deleted: the file name"),
          QStringLiteral("is the subject of the e-mail and the text of the file is its body.")}},
        {"Product Release.TXT",
         {QStringLiteral("Hello,"), QString(),
          QStringLiteral("You asked to be told when we release new products, so we are pleased to"),
          QStringLiteral("introduce our new [PRODUCT]."), QString(),
          QStringLiteral("[Describe the product, its price and where to find out more here.]"), QString(),
          QStringLiteral("Regards,"), QString(), QStringLiteral("[COMPANY_NAME]")}},
        {"Product Update.TXT",
         {QStringLiteral("To all registered customers,"), QString(),
          QStringLiteral("A new version of [PRODUCT] has been released. As a registered customer you"),
          QStringLiteral("may upgrade free of charge."), QString(),
          QStringLiteral("The improvements in this version are:"), QString(),
          QStringLiteral("[List the improvements here.]"), QString(), QStringLiteral("To obtain the update:"),
          QString(), QStringLiteral("[Describe how to obtain the update here.]"), QString(),
          QStringLiteral("Regards,"), QString(), QStringLiteral("The development team"),
          QStringLiteral("[COMPANY_NAME]")}},
        {"Thanks for your Order.TXT",
         {QStringLiteral("Hello,"), QString(), QStringLiteral("Thank you for ordering [PRODUCT]."), QString(),
          QStringLiteral("Your order will be delivered within 2-3 business days. If it has not arrived"),
          QStringLiteral("by then, please call us on 555-0100 or e-mail orders@zelmosoftware.example."),
          QString(), QStringLiteral("Thanks again, and regards,"), QString(),
          QStringLiteral("[COMPANY_NAME]")}},
        {"Thanks for joining the mailing list.TXT",
         {QStringLiteral("Hello,"), QString(), QStringLiteral("Welcome to our mailing list."), QString(),
          QStringLiteral("You will receive four newsletters a year with news of our products."), QString(),
          QStringLiteral("If you would rather not receive them, reply to this e-mail with the word"),
          QStringLiteral("'REMOVE' and you will be taken off the list."), QString(),
          QStringLiteral("Regards,"), QString(), QStringLiteral("[COMPANY_NAME]")}},
    };
}

} // namespace

QString SupportEmailAddress() {
    return QStringLiteral("support@zelmosoftware.example");
}

QString DefaultSenderAddress() {
    return QStringLiteral("sales@zelmosoftware.example");
}

QString EmailArgumentText(const QStringList& commandLine) {
    // mid(1) drops the program's own name, so no arguments give an empty text and therefore manual
    // mode. For example, arguments "C:/a" and "b.emailList" are rejoined as "C:/a b.emailList".
    return commandLine.mid(1).join(QLatin1Char(' '));
}

void Main(const QString& argumentText) {
    InstallCutRecordLog();
    if (argumentText.isEmpty()) {
        const QString listPath = platform::programFile(QStringLiteral("TEST.emailList"));
        // The test list is written only when absent, so one the user has edited keeps its lines.
        if (!QFileInfo::exists(listPath)) {
            cFileIO file;
            file.init(listPath);
            file.appendLine(SupportEmailAddress());
            file.closeFile();
        }
        gMainForm = new frmMain;
        // Manual mode skips UseListMode, so the list of lists stays visible.
        gMainForm->LoadRecipients(listPath, QFileInfo(listPath).fileName());
        gMainForm->setWindowTitle(QStringLiteral("Email Sender - manual mode"));
        gMainForm->show();
        return;
    }
    gMainForm = new frmMain;
    gMainForm->UseListMode();
    // The argument text is used directly as the list's path, and the window is shown whatever
    // LoadRecipients returns.
    gMainForm->LoadRecipients(argumentText, QFileInfo(argumentText).fileName());
    gMainForm->setWindowTitle(QStringLiteral("Email Sender - sending to ") + argumentText);
    gMainForm->txtEmail->setText(GetFileNameFromPath(argumentText));
    gMainForm->txtFrom->setText(QStringLiteral("TOVIK Contacts"));
    gMainForm->show();
}

void CreateSampleLetters(QString& folder) {
    clsPath path;
    // folder is only prepared here. The letters are written under the program folder's letters/
    // whatever folder holds.
    path.initFull(folder, true);
    const QString letters = platform::programFile(QStringLiteral("letters/"));
    for (const SampleFile& letter : sampleLetters())
        WriteTextFile(letters + QString::fromLatin1(letter.name), letterText(letter.lines));
    WriteTextFile(platform::programFile(QStringLiteral("Zelmo Software Support.emailList")),
                  SupportEmailAddress());
}

void WriteTextFile(const QString& fileName, const QString& text) {
    FileRewriter file(fileName);
    // Commit runs only after open and write both succeed, and every false result is dropped.
    if (file.open() && file.write((text + kCRLF).toUtf8())) file.commit();
}

void LoadFileNamesToListView(QTreeWidget* list, const QString& folder, const QString& pattern) {
    if (!list) return;
    // Cleared before the existence check, so a missing folder leaves the list empty rather than
    // stale.
    list->clear();
    QString folderPath = folder;
    clsPath path;
    path.initFull(folderPath, false);
    if (!path.Exists()) return;
    clsArray files;
    const int count = path.GetListOFiles(files, pattern);
    // Lists are told apart by objectName, so any other list shows full file names. For example,
    // "Sales.emailList" in lvGroups loses its 10 characters and shows "Sales".
    const bool letters = list->objectName() == QLatin1String("lvFormLetter");
    const bool groups = list->objectName() == QLatin1String("lvGroups");
    // The entries of files are read from index 1 through count.
    for (int i = 1; i <= count; ++i) {
        QString name = GetFileNameFromPath(files.Item(i));
        if (letters && name.endsWith(QLatin1String(".TXT"), Qt::CaseInsensitive)) name.chop(4);
        if (groups && name.endsWith(QLatin1String(".EMAILLIST"), Qt::CaseInsensitive)) name.chop(10);
        auto* item = new QTreeWidgetItem(list);
        item->setText(0, name);
    }
}

QString FindListedFile(const QString& folder, const QString& name, const QString& extension) {
    QString base = folder;
    // Trailing separators are removed so that base + "/" never doubles one: "C:/x//" becomes
    // "C:/x".
    while (base.endsWith(QLatin1Char('/')) || base.endsWith(QLatin1Char('\\')))
        base.chop(1);
    const bool named = name.endsWith(extension, Qt::CaseInsensitive); // given with its extension
    const QString listed = name + extension;
    // When the path as built is a file, it is returned in the case the caller gave.
    if (QFileInfo(base + QLatin1Char('/') + listed).isFile()) return base + QLatin1Char('/') + listed;
    const QStringList entries = QDir(base).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    // found returns the first entry, in name order (hidden files included), that a matcher
    // accepts, as a full path.
    auto found = [&](auto matches) -> std::optional<QString> {
        for (const QString& entry : entries)
            if (matches(entry)) return base + QLatin1Char('/') + entry;
        return std::nullopt;
    };
    // "memo" is memo.TXT, never MEMO.TXT.
    if (auto path = found([&](const QString& entry) {
            // For name "memo" and ".txt", listed is "memo.txt". "memo.TXT" matches, since it has
            // the same length, the name is kept exactly and the extension matches in any case.
            // "MEMO.TXT" fails startsWith.
            return entry.size() == listed.size() && entry.startsWith(name) &&
                   entry.endsWith(extension, Qt::CaseInsensitive);
        }))
        return *path;
    // A name that already ends with the extension, such as "memo.txt", is tried as an exact entry,
    // since listed is then "memo.txt.txt".
    if (named) {
        if (auto path = found([&](const QString& entry) { return entry == name; })) return *path;
    }
    // Only now is a different case accepted, such as "MEMO.TXT" for "memo".
    if (auto path = found([&](const QString& entry) {
            return entry.compare(listed, Qt::CaseInsensitive) == 0 ||
                   (named && entry.compare(name, Qt::CaseInsensitive) == 0);
        }))
        return *path;
    // With no match the path is still built, keeping the name as given when it already ends with
    // the extension.
    return base + QLatin1Char('/') + (named ? name : listed);
}

QString ListFilePath(const QString& listName) {
    // The folder comes from the context that main sets before the window exists.
    return FindListedFile(platform::context().folder, listName, QStringLiteral(".emailList"));
}

QString LetterFilePath(const QString& letterName) {
    // While gLettersDir is still empty, base is empty and every path starts at "/".
    return FindListedFile(gLettersDir, letterName, QStringLiteral(".txt"));
}

void ShowUnreadableFile(const QString& kind, const QString& path, const QString& reason) {
    // Native separators make the box and the log show the path as the platform writes it.
    const QString text = QStringLiteral("Cant read the ") + kind + QStringLiteral(" '") +
                         QDir::toNativeSeparators(path) + QStringLiteral("': ") + reason;
    LogMessage(text, 0);
    platform::prompts().message(text, MsgButtons::OK, MsgIcon::Exclamation);
}

std::unique_ptr<QSettings> NewEmailSettings() {
    // NativeFormat with UserScope keeps the values in the platform's per-user store, with the
    // organisation given before the application.
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("TOVIK"),
                                       QStringLiteral("email"));
}

} // namespace tovik
