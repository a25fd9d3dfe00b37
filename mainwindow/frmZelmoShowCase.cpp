/*
 * Shows a modal catalogue of products from a built-in table, one entry at a time. A row of buttons
 * picks an entry, and its name, summary, link, features, details, price and size fill the labels
 * beside a drawn picture of it. Every control is placed in twips through place(), which remembers
 * each rectangle so that cmdProduct_Click and Form_Resize can move or stretch a control and keep
 * the parts they leave alone. The constructor builds the controls, then Form_Load copies the table
 * into the per-slot strings and shows the welcome entry.
 */
#include "frmZelmoShowCase.h"

#include "Platform.h"
#include "modConfig.h"
#include "modString.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextEdit>
#include <QToolButton>
#include <cmath>

namespace tovik {

namespace {

// Rounds to the nearest whole twip, halves away from zero (1.5 gives 2, -1.5 gives -2), so stored
// float rectangles reach the widgets without drifting by truncation.
int twipsInt(float twips) {
    return static_cast<int>(std::lround(twips));
}

// The link colour before it is opened; cmdProduct_Click sets it back on every entry shown.
const QColor kLinkBlue(0, 0, 192);
// The link colour once the link has been opened, set by the Download button and by clicking the
// link.
const QColor kLinkOpened(255, 0, 0);

// One entry of the shipped catalogue.
struct Product {
    const char* caption; // button face
    QColor colour;       // button icon and picture
    const char* name;
    const char* summary;
    const char* url;
    // Up to five lines; an entry with fewer leaves the rest null by aggregate initialisation, and
    // joinLines skips the nulls.
    const char* features[5];
    // Up to three paragraphs, padded with nulls the same way as features.
    const char* details[3];
    const char* cost;
    const char* size;
    QSize picture; // natural size in pixels
};

// The welcome entry is the last one; the order of the others is the row of buttons after it.
const Product kProducts[frmZelmoShowCase::kEntries] = {
    {"Diary",
     QColor(70, 130, 180),
     "Zelmo Diary",
     "Your day, your calls and your notes in one place",
     "https://zelmo-software.example/diary.html",
     {"- Day, week and month pages", "- Notes and phone calls from the contact manager",
      "- Reminders that pop up on time", "- Search through years of notes", "- Prints a pocket planner"},
     {"Zelmo Diary keeps your appointments, your to-do list and the notes of every call you make.",
      "The contact manager writes its notes and phone calls straight into the diary, so the history "
      "of each contact is always at hand.",
      "One month per file, plain text, easy to back up."},
     "$29.95",
     "1.8M",
     {240, 160}},
    {"Colvane",
     QColor(160, 82, 45),
     "Colvane Merge Utility",
     "Merge several contacts databases into one",
     "https://zelmo-software.example/colvane.html",
     {"- Merges any number of contacts files", "- Finds and removes duplicates",
      "- Smart-merges two records with the same name", "- Writes a report of every change"},
     {"Colvane takes the contacts files of your laptop, your office and your assistant and makes one "
      "tidy database of them.",
      "Records with the same name are merged field by field, so nothing is lost."},
     "$19.95",
     "574K",
     {220, 150}},
    {"Invoices",
     QColor(46, 139, 87),
     "Zelmo Invoice Writer",
     "Professional invoices and quotes in a minute",
     "https://zelmo-software.example/invoices.html",
     {"- Quotes that turn into invoices with one click", "- Your logo and your layout",
      "- Tracks who has paid and who has not", "- Reads customers from the contact manager"},
     {"Write a quote, send it, and turn it into an invoice when the order comes in.",
      "Invoice Writer remembers every payment and lists the customers who still owe you."},
     "$39.00",
     "2.4M",
     {260, 170}},
    {"Time",
     QColor(218, 165, 32),
     "Zelmo Timesheet",
     "Know where the hours went",
     "https://zelmo-software.example/timesheet.html",
     {"- Start and stop timers per job", "- Weekly and monthly summaries", "- Export to spreadsheet",
      "- Billable and non-billable hours"},
     {"Timesheet sits in the corner of your screen and records the time you spend on each job.",
      "At the end of the month it tells you what to bill and to whom."},
     "$24.95",
     "960K",
     {200, 140}},
    {"Backup",
     QColor(105, 105, 105),
     "Zelmo Backup Buddy",
     "Copies your important files every evening",
     "https://zelmo-software.example/backup.html",
     {"- Chooses the files that changed", "- Keeps several generations", "- Backs up to any drive",
      "- Restores a single file in seconds"},
     {"Backup Buddy copies your documents, your contacts and your diary to a second drive every "
      "evening, without asking.",
      "When a file is lost, pick the day and get it back."},
     "FREE",
     "410K",
     {180, 120}},
    {"Photos",
     QColor(199, 21, 133),
     "Zelmo Photo Index",
     "Find any picture on your computer",
     "https://zelmo-software.example/photos.html",
     {"- Thumbnails of whole folders", "- Keywords and captions", "- Slide shows", "- Prints contact sheets"},
     {"Photo Index builds a catalogue of every picture on your drives and lets you find them by "
      "keyword, date or folder."},
     "$14.95",
     "1.2M",
     {250, 180}},
    {"Publisher",
     QColor(72, 61, 139),
     "Zelmo Web Publisher",
     "Turn your lists into web pages",
     "https://zelmo-software.example/publisher.html",
     {"- Templates for catalogues and price lists", "- Publishes contact lists as HTML",
      "- Uploads the pages for you", "- No HTML knowledge needed"},
     {"Web Publisher makes neat web pages from your product lists, price lists and staff lists.",
      "Change the list, press Publish, and the site is up to date."},
     "$49.00",
     "3.1M",
     {280, 180}},
    {"Stock",
     QColor(0, 128, 128),
     "Zelmo Stock Keeper",
     "Simple stock control for a small shop",
     "https://zelmo-software.example/stock.html",
     {"- Stock levels at a glance", "- Re-order reminders", "- Suppliers from the contact manager",
      "- Bar code labels"},
     {"Stock Keeper counts what comes in and what goes out, and tells you when to order more."},
     "$34.95",
     "1.5M",
     {230, 150}},
    {"Notes",
     QColor(205, 92, 92),
     "Zelmo Screen Notes",
     "Sticky notes for your desktop",
     "https://zelmo-software.example/notes.html",
     {"- Notes in any colour", "- Alarms on notes", "- Notes that hide until a date"},
     {"Screen Notes puts little coloured notes on your desktop, where you cannot miss them."},
     "FREE",
     "212K",
     {160, 120}},
    {"Labels",
     QColor(85, 107, 47),
     "Zelmo Label Maker",
     "Address labels and envelopes from your contacts",
     "https://zelmo-software.example/labels.html",
     {"- Hundreds of label sheets", "- Envelopes with your return address",
      "- Prints a group of contacts at once", "- Preview before printing"},
     {"Label Maker prints address labels for a whole group of contacts on the label sheets you "
      "already have."},
     "$17.50",
     "780K",
     {210, 140}},
    {"Home",
     QColor(25, 25, 112),
     "Welcome to Zelmo Software",
     "Small programs that do one job well",
     "https://zelmo-software.example/",
     {"Software for small businesses", nullptr, nullptr, nullptr, nullptr},
     {"Thank you for using our contact manager.",
      "Zelmo Software writes small, friendly programs for small businesses and busy people. Click the "
      "buttons above to see our other products, and the Download button to visit their pages."},
     "",
     "",
     {300, 180}},
};

// A 32 by 32 icon: a rounded square in the entry's colour with the caption's first letter in white
// bold, centred.
QPixmap drawIcon(const Product& p) {
    QPixmap icon(32, 32);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(p.colour);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(2, 2, 28, 28), 6, 6);
    painter.setPen(Qt::white);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(18);
    painter.setFont(f);
    painter.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QString(QLatin1Char(p.caption[0])));
    return icon;
}

// A sketch of the product's main window.
QPixmap drawPicture(const Product& p) {
    // The picture takes the entry's natural size, so setPicture and cmdProduct_Click can measure
    // the pixmap to lay out the texts.
    QPixmap picture(p.picture);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::darkGray);
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    // An 18-pixel title bar inside the one-pixel border, in the entry's colour, with the entry's
    // name in white.
    painter.fillRect(QRect(1, 1, picture.width() - 2, 18), p.colour);
    painter.setPen(Qt::white);
    painter.drawText(QRect(6, 1, picture.width() - 12, 18), Qt::AlignVCenter | Qt::AlignLeft,
                     QString::fromLatin1(p.name));
    painter.setPen(p.colour.lighter(150));
    // Lines every 14 pixels, starting 30 from the top and stopping 10 short of the bottom; the
    // right end is pulled in by (y*7)%60, e.g. y=30 ends 42 pixels from the right edge and y=44
    // ends 20 from it.
    for (int y = 30; y < picture.height() - 10; y += 14)
        painter.drawLine(12, y, picture.width() - 12 - (y * 7) % 60, y);
    return picture;
}

// Prints the image on one page of the system printer, scaled to the page width at most; without a
// printer the page goes to a PDF file in the program folder, named in pdfFile. The error text, or ""
// when printed.
QString printWindowImage(const QPixmap& image, QString* pdfFile) {
    // The file name is set only when there is no printer, so after printing an empty
    // outputFileName means the page went to a real printer.
    QPrinter printer(QPrinter::HighResolution);
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(platform::programFile(
            QStringLiteral("catalog-") + platform::clock().now().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
            QStringLiteral(".pdf")));
    }
    QPainter painter;
    // begin() failing is reported with the PDF path when one was set, else with the printer's
    // name.
    if (!painter.begin(&printer))
        return QStringLiteral("Printer error: the page could not be started on ") +
               (printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName());
    const QRect page = painter.viewport();
    QSize size = image.size();
    // The image is treated as 96 dpi and scaled to the printer's resolution, but never wider than
    // the page or taller than it, with the aspect kept. Example: 700x500 pixels at 1200 dpi asks
    // for 8750 device pixels wide; on a page 9600 wide that gives 8750x6250 if the page is tall
    // enough.
    size.scale(std::min(page.width(), size.width() * printer.resolution() / 96), page.height(),
               Qt::KeepAspectRatio);
    painter.drawPixmap(QRect(QPoint(0, 0), size), image);
    if (!painter.end()) return QStringLiteral("Printer error: the page could not be finished");
    // Empty after printing to a printer, the PDF path otherwise; mnuFilePrint_Click relies on this
    // to decide whether to tell the user.
    if (pdfFile) *pdfFile = printer.outputFileName();
    return QString();
}

// Joins the first count lines, skipping null ones, with separator; a single non-null line comes
// back without any separator.
QString joinLines(const char* const* lines, int count, const char* separator) {
    QStringList out;
    for (int i = 0; i < count; ++i)
        if (lines[i]) out.append(QString::fromLatin1(lines[i]));
    return out.join(QLatin1String(separator));
}

} // namespace

frmZelmoShowCase::frmZelmoShowCase(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmZelmoShowCase"));
    setWindowTitle(QStringLiteral("Zelmo Softwares Product Catalog"));
    // Form_Load shows an entry through the controls, so the controls must exist first.
    createControls();
    Form_Load();
}

// The dialog lives on the stack and exec() blocks until it is closed, so nothing of it survives
// the call.
void frmZelmoShowCase::ShowModal(QWidget* parent) {
    frmZelmoShowCase catalogue(parent);
    catalogue.exec();
}

void frmZelmoShowCase::createControls() {
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    mnuFile = menuBar->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFilePrint = mnuFile->addAction(QStringLiteral("Print this page"));
    mnuFilePrint->setObjectName(QStringLiteral("mnuFilePrint"));
    mnuFile->addSeparator();
    mnuFileExit = mnuFile->addAction(QStringLiteral("Close this Window"));
    mnuFileExit->setObjectName(QStringLiteral("mnuFileExit"));
    mnuHelp = menuBar->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelpAbout = mnuHelp->addAction(QStringLiteral("&About this Catalog Program"));
    mnuHelpAbout->setObjectName(QStringLiteral("mnuHelpAbout"));
    connect(mnuFilePrint, &QAction::triggered, this, &frmZelmoShowCase::mnuFilePrint_Click);
    connect(mnuFileExit, &QAction::triggered, this, &frmZelmoShowCase::mnuFileExit_Click);
    connect(mnuHelpAbout, &QAction::triggered, this, &frmZelmoShowCase::mnuHelpAbout_Click);

    // Holds every control below the menu bar; resizeEvent keeps it filling the space under the
    // bar.
    client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setAutoFillBackground(true);

    QFont buttonFont(QStringLiteral("Arial"), 9);
    buttonFont.setBold(true);
    for (int i = 0; i < kEntries; ++i) {
        auto* b = new QToolButton(client);
        b->setObjectName(QStringLiteral("cmdProduct_%1").arg(i));
        b->setFont(buttonFont);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIconSize(QSize(32, 32));
        b->setText(QString::fromLatin1(kProducts[i].caption));
        b->setIcon(QIcon(drawIcon(kProducts[i])));
        // The welcome entry's button comes first; the others follow in entry order.
        const int position = i == kWelcomeEntry ? 0 : i + 1;
        // Buttons are 900 twips apart in one row. Example: with the welcome entry at position 0,
        // entry 3 goes to position 4, left 3600.
        place(b, 900.0f * position, 0, 900, 825);
        connect(b, &QToolButton::clicked, this, [this, i]() { cmdProduct_Click(i); });
        cmdProduct[static_cast<size_t>(i)] = b;
    }

    Line1 = new QFrame(client);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setLineWidth(3);
    // Starts at 360 and spans 8640 twips, ending at 9000; Form_Resize later stretches it to the
    // window's right edge less 50.
    place(Line1, 360, 1620, 9000 - 360, 45);

    // Labels show plain text from the top left, so table text is never read as markup.
    auto label = [this](const QString& name) {
        auto* l = new QLabel(client);
        l->setObjectName(name);
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return l;
    };
    lblHeading = label(QStringLiteral("lblHeading"));
    QFont heading(QStringLiteral("Tahoma"), 18);
    heading.setBold(true);
    lblHeading->setFont(heading);
    place(lblHeading, 360, 1080, 8655, 555);

    QFont narrow(QStringLiteral("Arial Narrow"), 10);
    narrow.setStretch(QFont::Condensed);
    lblCost = label(QStringLiteral("lblCost"));
    lblCost->setFont(narrow);
    place(lblCost, 7020, 1170, 915, 375);
    lblSize = label(QStringLiteral("lblSize"));
    lblSize->setFont(narrow);
    place(lblSize, 9000, 1080, 1365, 555);

    cmdOptions[0] = new QPushButton(QStringLiteral("Download"), client);
    cmdOptions[0]->setObjectName(QStringLiteral("cmdOptions_0"));
    place(cmdOptions[0], 7740, 1080, 1275, 465);
    connect(cmdOptions[0], &QPushButton::clicked, this, [this]() { cmdOptions_Click(0); });

    lblDescription = label(QStringLiteral("lblDescription"));
    QFont summary(QStringLiteral("MS Sans Serif"), 12);
    summary.setBold(true);
    lblDescription->setFont(summary);
    lblDescription->setWordWrap(true);
    place(lblDescription, 360, 1710, 9105, 825);

    lblURL = label(QStringLiteral("lblURL"));
    lblURL->setCursor(Qt::PointingHandCursor);
    // The filter turns a mouse release on the link into lblURL_Click.
    lblURL->installEventFilter(this);
    place(lblURL, 3960, 2160, 4425, 285);

    lblFeatures = label(QStringLiteral("lblFeatures"));
    lblFeatures->setWordWrap(true);
    place(lblFeatures, 3960, 2520, 3165, 2850);

    for (int i = 0; i < kEntries; ++i) {
        auto* image = new QLabel(client);
        image->setObjectName(QStringLiteral("imageScreen_%1").arg(i));
        image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        image->setScaledContents(false);
        image->setVisible(false);
        // A press on a picture reaches imageScreen_MouseDown through eventFilter; all pictures
        // start hidden and cmdProduct_Click shows one.
        image->installEventFilter(this);
        imageScreen[static_cast<size_t>(i)] = image;
        // Must follow storing the label in imageScreen, since setPicture puts the pixmap on
        // imageScreen[i].
        setPicture(i, drawPicture(kProducts[i]));
    }

    lblDetails = new QTextEdit(client);
    lblDetails->setObjectName(QStringLiteral("lblDetails"));
    lblDetails->setAcceptRichText(false);
    lblDetails->setReadOnly(true);
    place(lblDetails, 270, 4410, 3165, 1095);

    Label1 = new QLabel(client);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAutoFillBackground(true);
    QPalette bar = Label1->palette();
    bar.setColor(QPalette::Window, QColor(25, 25, 112));
    Label1->setPalette(bar);
    // A narrow dark bar down the left side; Form_Resize stretches it to the bottom.
    place(Label1, 0, 900, 120, 4700);

    // The menu bar's height is added so the client area under it is 10500 by 7200 twips.
    resize(TwipsToPixels(10500), TwipsToPixels(7200) + menuBar->sizeHint().height());
}

// Records the control's twip rectangle and applies it. Left and top are always replaced; a
// negative width or height keeps the stored one, which is how callers move a control without
// resizing it. On a control's first call the given rectangle is the default.
void frmZelmoShowCase::place(QWidget* control, float left, float top, float width, float height) {
    TwipRect r = m_twips.value(control, TwipRect{left, top, width, height});
    r.left = left;
    r.top = top;
    if (width >= 0) r.width = width;
    if (height >= 0) r.height = height;
    m_twips.insert(control, r);
    SetGeometryTwips(control, twipsInt(r.left), twipsInt(r.top), twipsInt(r.width), twipsInt(r.height));
}

// A control never passed to place() gives a default TwipRect.
TwipRect frmZelmoShowCase::twips(const QWidget* control) const {
    return m_twips.value(control);
}

float frmZelmoShowCase::innerWidth() const {
    return static_cast<float>(PixelsToTwips(width()));
}

// The menu bar's hinted height is left out, matching the client area that resizeEvent lays out.
float frmZelmoShowCase::innerHeight() const {
    return static_cast<float>(PixelsToTwips(height() - menuBar->sizeHint().height()));
}

// An out-of-range index is ignored. The pixmap is kept so cmdProduct_Click can read its natural
// size.
void frmZelmoShowCase::setPicture(int index, const QPixmap& picture) {
    if (index < 0 || index >= kEntries) return;
    m_pictures[static_cast<size_t>(index)] = picture;
    imageScreen[static_cast<size_t>(index)]->setPixmap(picture);
}

// Every slot is cleared first, so slots from kEntries up to kSlots stay empty strings.
void frmZelmoShowCase::fillCatalogue() {
    for (int i = 0; i < kSlots; ++i) {
        const size_t s = static_cast<size_t>(i);
        productName[s].clear();
        productSummary[s].clear();
        productURL[s].clear();
        productFeatures[s].clear();
        productDetails[s].clear();
        productCost[s].clear();
        productSize[s].clear();
        if (i >= kEntries) continue;
        const Product& p = kProducts[i];
        productName[s] = QString::fromLatin1(p.name);
        productSummary[s] = QString::fromLatin1(p.summary);
        productURL[s] = QString::fromLatin1(p.url);
        // Features become one line each; details get a blank line between paragraphs.
        productFeatures[s] = joinLines(p.features, 5, "\r\n");
        productDetails[s] = joinLines(p.details, 3, "\r\n\r\n");
        productCost[s] = QString::fromLatin1(p.cost);
        productSize[s] = QString::fromLatin1(p.size);
    }
}

void frmZelmoShowCase::Form_Load() {
    const ProgramContext& program = platform::context();
    // The title shows the program's major and minor numbers from the platform context.
    setWindowTitle(QStringLiteral("Catalog v") + QString::number(program.major) + QLatin1Char('.') +
                   QString::number(program.minor) + QStringLiteral("  [Zelmo Softwares Products]"));
    fillCatalogue();
    // The welcome entry is the first page shown.
    cmdProduct_Click(kWelcomeEntry);
}

// Shows one slot: all buttons are unbolded and all pictures hidden, then the chosen entry's
// picture is placed and its button bolded, the texts are laid out beside it and filled from the
// slot's strings. The link colour is reset to unopened.
void frmZelmoShowCase::cmdProduct_Click(int index) {
    // A slot at or past kEntries but below kSlots is allowed: it shows no picture and empty texts.
    if (index < 0 || index >= kSlots) return;
    for (int j = 0; j < kEntries; ++j) {
        QFont f = cmdProduct[static_cast<size_t>(j)]->font();
        f.setBold(false);
        cmdProduct[static_cast<size_t>(j)]->setFont(f);
        imageScreen[static_cast<size_t>(j)]->setVisible(false);
        imageScreen[static_cast<size_t>(j)]->setScaledContents(false);
    }
    setLinkColor(kLinkBlue);

    // Only the catalogue's own entries have a button and a picture.
    TwipRect picture{360, 2250, 0, 0};
    if (index < kEntries) {
        QLabel* image = imageScreen[static_cast<size_t>(index)];
        const QPixmap& natural = m_pictures[static_cast<size_t>(index)];
        // Cut to the space beside the texts, never scaled.
        picture.width = std::min(static_cast<float>(PixelsToTwips(natural.width())), 4500.0f);
        picture.height = std::min(static_cast<float>(PixelsToTwips(natural.height())), 2800.0f);
        image->setVisible(true);
        place(image, picture.left, picture.top, picture.width, picture.height);
        QFont f = cmdProduct[static_cast<size_t>(index)]->font();
        f.setBold(true);
        cmdProduct[static_cast<size_t>(index)]->setFont(f);
    }

    const float textLeft = picture.left + picture.width + 250;
    const TwipRect url = twips(lblURL);
    place(lblURL, textLeft, url.top, -1, -1);
    const TwipRect features = twips(lblFeatures);
    // The features fill the width to 100 twips from the right and reach 350 twips below the
    // picture's height.
    place(lblFeatures, textLeft, features.top, innerWidth() - textLeft - 100, picture.height + 350);
    // The details go 150 twips under the picture, keeping their stored size until Form_Resize
    // stretches them.
    place(lblDetails, 150, picture.top + picture.height + 150, -1, -1);

    const size_t i = static_cast<size_t>(index);
    lblHeading->setText(productName[i]);
    lblDescription->setText(productSummary[i]);
    lblURL->setText(productURL[i]);
    lblCost->setText(productCost[i]);
    lblSize->setText(productSize[i]);
    lblFeatures->setText(RecordTextToWidget(productFeatures[i]));
    lblDetails->setPlainText(RecordTextToWidget(productDetails[i]));
    cmdOptions[0]->setToolTip(productURL[i]);
}

// Only the link label's text colour changes.
void frmZelmoShowCase::setLinkColor(const QColor& color) {
    QPalette p = lblURL->palette();
    p.setColor(QPalette::WindowText, color);
    lblURL->setPalette(p);
}

// Only index 0, the Download button, does anything: it opens the shown link and marks it opened.
void frmZelmoShowCase::cmdOptions_Click(int index) {
    if (index != 0) return;
    RunProgram(lblURL->text(), false, QString());
    setLinkColor(kLinkOpened);
}

// The busy cursor lasts while RunProgram runs; the colour changes before the link is opened.
void frmZelmoShowCase::lblURL_Click() {
    BusyCursor busy;
    setLinkColor(kLinkOpened);
    RunProgram(lblURL->text(), false, QString());
}

// Keeps each control's left and top and stretches it to the window's right edge, 50 twips in (100
// for the features); the details and the left bar also reach 50 twips above the bottom.
void frmZelmoShowCase::Form_Resize() {
    const float w = innerWidth();
    const float h = innerHeight();
    const TwipRect details = twips(lblDetails);
    place(lblDetails, details.left, details.top, w - details.left - 50, h - details.top - 50);
    const TwipRect summary = twips(lblDescription);
    place(lblDescription, summary.left, summary.top, w - summary.left - 50, -1);
    const TwipRect line = twips(Line1);
    place(Line1, line.left, line.top, w - 50 - line.left, -1);
    const TwipRect features = twips(lblFeatures);
    place(lblFeatures, features.left, features.top, w - features.left - 100, -1);
    const TwipRect bar = twips(Label1);
    place(Label1, bar.left, bar.top, -1, h - bar.top - 50);
    const TwipRect heading = twips(lblHeading);
    place(lblHeading, heading.left, heading.top, w - heading.left - 50, -1);
}

void frmZelmoShowCase::mnuFilePrint_Click() {
    QString pdfFile;
    // grab() captures the whole dialog as it is now shown, menu bar included.
    const QString error = printWindowImage(grab(), &pdfFile);
    if (error.isEmpty()) {
        // Without a printer the user is told where the page went.
        if (!pdfFile.isEmpty())
            platform::prompts().message(QStringLiteral("There is no printer: the page was saved as\r\n") +
                                            QDir::toNativeSeparators(pdfFile),
                                        MsgButtons::OK, MsgIcon::Information,
                                        QStringLiteral("Print this page"));
        return;
    }
    // Any text from printWindowImage is shown after a fixed error number.
    platform::prompts().message(
        QStringLiteral("There was a problem printing the page\r\nErr# 482 = ") + error, MsgButtons::OK,
        MsgIcon::Critical, QStringLiteral("An Error occurred while trying to print this page"));
}

void frmZelmoShowCase::mnuFileExit_Click() {
    close();
}

void frmZelmoShowCase::mnuHelpAbout_Click() {
    platform::prompts().message(QStringLiteral("Zelmo Softwares Catalog was last updated on July 14th, 2005"),
                                MsgButtons::OK, MsgIcon::Information, QStringLiteral("About this Catalog"));
}

// A mouse release on the link is consumed after opening it. A press on any picture calls
// imageScreen_MouseDown but still goes on to the base filter.
bool frmZelmoShowCase::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblURL && event->type() == QEvent::MouseButtonRelease) {
        lblURL_Click();
        return true;
    }
    for (QLabel* image : imageScreen)
        if (watched == image && event->type() == QEvent::MouseButtonPress) imageScreen_MouseDown();
    return QDialog::eventFilter(watched, event);
}

// QDialog has no layout for a menu bar, so the bar is placed at the top at its hinted height and
// the client fills the rest before the controls are stretched.
void frmZelmoShowCase::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int menuHeight = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, width(), menuHeight);
    client->setGeometry(0, menuHeight, width(), height() - menuHeight);
    Form_Resize();
}

// Every double click on the dialog itself goes to Form_DblClick, then to the base handler.
void frmZelmoShowCase::mouseDoubleClickEvent(QMouseEvent* event) {
    Form_DblClick();
    QDialog::mouseDoubleClickEvent(event);
}

} // namespace tovik
