/*
 * Provides the test doubles and UI helpers behind TovikTest. ScriptedPrompts records each prompt
 * and answers it from a queue of scripted answers, and RecordingLauncher records URLs and programs
 * instead of opening them. TovikTest::SetUp installs these, together with a fixed program context,
 * into the platform layer, and TearDown clears it again. The input helpers act like a user: aim
 * finds a widget's visible centre and checks nothing covers it before QTest clicks there, and
 * userChoose opens each menu on the way to an item. whatBlocks and captionOverflow explain why a
 * control cannot be clicked or why its text does not fit, and onNextModal acts on the next modal
 * window from a polling timer.
 */
#include "TestPlatform.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

namespace tovik::test {

namespace {
// Names the prompt kind in failure messages.
QString kindName(PromptRecord::Kind kind) {
    switch (kind) {
    case PromptRecord::Kind::Message:
        return QStringLiteral("message box");
    case PromptRecord::Kind::Input:
        return QStringLiteral("input box");
    case PromptRecord::Kind::OpenFile:
        return QStringLiteral("file-open dialog");
    case PromptRecord::Kind::SaveFile:
        return QStringLiteral("file-save dialog");
    case PromptRecord::Kind::Color:
        return QStringLiteral("colour dialog");
    case PromptRecord::Kind::Font:
        return QStringLiteral("font dialog");
    }
    return QString();
}

// An empty title shows the program title from the installed context.
QString shownTitle(const QString& title) {
    return title.isEmpty() ? platform::context().title : title;
}
} // namespace

// Gives the texts of message boxes only, in the order they were asked.
QStringList ScriptedPrompts::messageTexts() const {
    QStringList out;
    for (const auto& r : records)
        if (r.kind == PromptRecord::Kind::Message) out.append(r.text);
    return out;
}

// The prompt is recorded first, so it appears in records even when no answer fits. When openForMs
// is positive, an event loop runs for that long, so timers and other events run while the prompt
// is "open", as they would under a real dialog.
template <typename T> std::optional<T> ScriptedPrompts::take(const PromptRecord& record) {
    records.push_back(record);
    if (openForMs > 0) {
        QEventLoop loop;
        QTimer::singleShot(openForMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // An empty queue is a test failure. The caller then falls back to an answer of its own.
    if (m_queue.empty()) {
        ADD_FAILURE() << "unexpected " << kindName(record.kind).toStdString() << ": title \""
                      << record.title.toStdString() << "\", text \"" << record.text.toStdString() << "\"";
        return std::nullopt;
    }
    Answer a = m_queue.front();
    m_queue.pop_front();
    // An answer of the wrong type is still used up, so later answers are not shifted onto the
    // wrong prompts.
    if (!std::holds_alternative<T>(a)) {
        ADD_FAILURE() << "queued answer does not fit the " << kindName(record.kind).toStdString() << " \""
                      << record.text.toStdString() << "\"";
        return std::nullopt;
    }
    return std::get<T>(a);
}

MsgAnswer ScriptedPrompts::message(const QString& text, MsgButtons buttons, MsgIcon icon,
                                   const QString& title, int defaultButton) {
    PromptRecord r;
    r.kind = PromptRecord::Kind::Message;
    r.title = shownTitle(title);
    r.text = text;
    r.buttons = buttons;
    r.icon = icon;
    r.defaultButton = defaultButton;
    auto a = take<MsgAnswer>(r);
    if (a) return *a;
    // After take has recorded the failure, the program still gets an answer its buttons allow: OK,
    // No, Abort, or Cancel for other sets.
    switch (buttons) {
    case MsgButtons::OK:
        return MsgAnswer::OK;
    case MsgButtons::YesNo:
        return MsgAnswer::No;
    case MsgButtons::AbortRetryIgnore:
        return MsgAnswer::Abort;
    default:
        return MsgAnswer::Cancel;
    }
}

std::optional<QString> ScriptedPrompts::input(const QString& prompt, const QString& title,
                                              const QString& defaultText) {
    PromptRecord r;
    r.kind = PromptRecord::Kind::Input;
    r.title = shownTitle(title);
    r.text = prompt;
    r.defaultText = defaultText;
    // An inner nullopt scripts a cancelled dialog; a failed take also ends as nullopt.
    auto a = take<std::optional<QString>>(r);
    return a ? *a : std::nullopt;
}

std::optional<QString> ScriptedPrompts::fileDialog(PromptRecord::Kind kind, const QString& title,
                                                   const QString& startPath, const QString& filter) {
    PromptRecord r;
    r.kind = kind;
    r.title = shownTitle(title);
    // The title is copied into text as well, so the failure messages of take, which print text,
    // show which dialog it was.
    r.text = title;
    r.defaultText = startPath;
    r.filter = filter;
    auto a = take<std::optional<QString>>(r);
    return a ? *a : std::nullopt;
}

std::optional<QString> ScriptedPrompts::openFile(const QString& title, const QString& startPath,
                                                 const QString& filter) {
    return fileDialog(PromptRecord::Kind::OpenFile, title, startPath, filter);
}

std::optional<QString> ScriptedPrompts::saveFile(const QString& title, const QString& startPath,
                                                 const QString& filter) {
    return fileDialog(PromptRecord::Kind::SaveFile, title, startPath, filter);
}

std::optional<quint32> ScriptedPrompts::chooseColor(quint32 initial, const QString& title) {
    PromptRecord r;
    r.kind = PromptRecord::Kind::Color;
    r.title = shownTitle(title);
    // The initial colour is kept as a decimal number so it can be checked like any other default.
    r.defaultText = QString::number(initial);
    auto a = take<std::optional<quint32>>(r);
    return a ? *a : std::nullopt;
}

std::optional<FontChoice> ScriptedPrompts::chooseFont(const FontChoice& initial) {
    PromptRecord r;
    r.kind = PromptRecord::Kind::Font;
    r.title = shownTitle(QString());
    r.defaultText = initial.name;
    r.font = initial;
    // A queued FontSizeChange answers only the size, and every other field of the initial font
    // comes back unchanged. Any other answer at the front is taken as a whole FontChoice.
    if (!m_queue.empty() && std::holds_alternative<FontSizeChange>(m_queue.front())) {
        FontChoice chosen = initial;
        chosen.points = take<FontSizeChange>(r)->points;
        return chosen;
    }
    auto a = take<std::optional<FontChoice>>(r);
    return a ? *a : std::nullopt;
}

// The configurable result lets a test simulate a launch that fails.
bool RecordingLauncher::openUrl(const QUrl& url) {
    LaunchRecord r;
    r.isUrl = true;
    r.url = url;
    launches.push_back(r);
    return result;
}

bool RecordingLauncher::startProgram(const QString& program, const QStringList& arguments,
                                     const QString& workingFolder) {
    LaunchRecord r;
    r.program = program;
    r.arguments = arguments;
    r.workingFolder = workingFolder;
    launches.push_back(r);
    return result;
}

// A failed assert here ends the test before any hook is installed. The folder is stored with '/'
// separators so that program paths look the same on every system.
void TovikTest::SetUp() {
    ASSERT_TRUE(programDir.isValid());
    ProgramContext c;
    c.folder = QDir::fromNativeSeparators(programDir.path());
    c.exeName = QStringLiteral("TOVIK");
    c.title = QStringLiteral("TOVIK");
    // The numbers the program is built with, so version texts are tested as the program shows them.
    c.major = kTovikVersion.major;
    c.minor = kTovikVersion.minor;
    c.revision = kTovikVersion.revision;
    platform::setContext(c);
    platform::setClock(&clock);
    platform::setSystemInfo(&sysInfo);
    platform::setPrompts(&prompts);
    platform::setLauncher(&launcher);
    platform::setBusy(&busy);
    // Exit and beep requests are only recorded, so a test can check which exit codes the program
    // asked for without ending the run.
    platform::setExitHandler([this](int code) { exitRequests.push_back(code); });
    platform::setBeepHandler([this]() { ++beeps; });
}

// The checks run before the hooks are cleared. Clearing them leaves no platform pointer to this
// fixture's members once it is gone.
void TovikTest::TearDown() {
    EXPECT_EQ(prompts.pending(), 0u) << "queued answers were never asked for";
    EXPECT_EQ(busy.depth, 0) << "the busy pointer was left on";
    platform::setClock(nullptr);
    platform::setSystemInfo(nullptr);
    platform::setPrompts(nullptr);
    platform::setLauncher(nullptr);
    platform::setBusy(nullptr);
    platform::setExitHandler(nullptr);
    platform::setBeepHandler(nullptr);
    // The cut-record log is cleared even though SetUp never sets it, since a test may have done
    // so.
    platform::setCutRecordLog(nullptr);
    platform::setContext(ProgramContext{});
}

// Goes through programFile so tests and program build the same paths.
QString TovikTest::path(const QString& name) const {
    return platform::programFile(name);
}

void TovikTest::writeFile(const QString& name, const QByteArray& bytes) const {
    QFile f(path(name));
    // A failed assert only returns from writeFile; the calling test carries on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray TovikTest::readFile(const QString& name) const {
    QFile f(path(name));
    // A missing file gives an empty array, so a comparison fails instead of the test aborting.
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

bool TovikTest::fileExists(const QString& name) const {
    return QFile::exists(path(name));
}

QWidget* findControl(QObject* root, const QString& name) {
    if (!root) {
        ADD_FAILURE() << "no window to look for " << name.toStdString();
        return nullptr;
    }
    // root itself may be the named control; otherwise findChild searches all descendants.
    if (root->objectName() == name && root->isWidgetType()) return static_cast<QWidget*>(root);
    auto* w = root->findChild<QWidget*>(name);
    if (!w) ADD_FAILURE() << "no control named " << name.toStdString();
    return w;
}

void click(QObject* root, const QString& name) {
    // An action of that name wins over a widget of the same name. Unlike userClick, this presses
    // the button without checking whether it is visible or covered.
    if (auto* action = root->findChild<QAction*>(name)) {
        action->trigger();
        return;
    }
    auto* button = qobject_cast<QAbstractButton*>(findControl(root, name));
    if (!button) {
        ADD_FAILURE() << name.toStdString() << " is neither a button nor a menu item";
        return;
    }
    QTest::mouseClick(button, Qt::LeftButton);
}

namespace {
// The point a user aims at: the centre of w's rectangle clipped by every ancestor, in w's coordinates.
// An empty optional when nothing of w is visible.
std::optional<QPoint> visibleCentre(QWidget* w, const QRect& area) {
    // Walking up to the window, each parent clips the area, expressed in w's coordinates. For
    // example, w at (10,10) in a 50×50 parent with area 100×100 gives visible (0,0)–(39,39) and
    // centre (19,19). A window is not clipped by its own parent.
    QRect visible = area;
    QPoint offset(0, 0); // w's origin in the coordinates of the ancestor reached
    for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget()) {
        offset += p->pos();
        QWidget* parent = p->parentWidget();
        if (!parent) break;
        visible &= QRect(-offset, parent->size());
    }
    if (visible.isEmpty()) return std::nullopt;
    return visible.center();
}

// Fails the test unless a press at pos (in w's coordinates) reaches w or one of its children.
bool reachable(QWidget* w, const QPoint& pos) {
    // The press is hit-tested at the top-level window, as a real press would be; it reaches w if
    // the widget found is w or lies inside w.
    QWidget* top = w->window();
    QWidget* hit = top->childAt(w->mapTo(top, pos));
    // Nothing under the point, with w being the window itself, means the press lands on w.
    if (!hit && w == top) return true;
    for (QWidget* h = hit; h; h = h->parentWidget())
        if (h == w) return true;
    ADD_FAILURE() << "cannot click " << w->metaObject()->className() << " '" << w->objectName().toStdString()
                  << "': " << (hit ? QString::fromLatin1(hit->metaObject()->className()).toStdString() + " '" +
                                         hit->objectName().toStdString() + "'"
                                   : std::string("nothing"))
                  << " is on top at its centre";
    return false;
}

// Checks, in order, that there is a widget, that it is shown, that some of it is visible, and that
// nothing covers that point; only then is pos set.
bool aim(QWidget* w, const QRect& area, QPoint* pos) {
    if (!w) {
        ADD_FAILURE() << "no widget to click";
        return false;
    }
    if (!w->isVisible()) {
        ADD_FAILURE() << "cannot click '" << w->objectName().toStdString() << "': it is not shown";
        return false;
    }
    auto centre = visibleCentre(w, area);
    if (!centre) {
        ADD_FAILURE() << "cannot click '" << w->objectName().toStdString() << "': none of it is visible";
        return false;
    }
    if (!reachable(w, *centre)) return false;
    *pos = *centre;
    return true;
}
} // namespace

void userClick(QWidget* w, Qt::MouseButton button) {
    QPoint pos;
    if (!aim(w, w ? w->rect() : QRect(), &pos)) return;
    // The click goes to the deepest child under the point, as a real press would, with the point
    // mapped into that child's coordinates.
    QWidget* target = w->childAt(pos) ? w->childAt(pos) : w;
    QTest::mouseClick(target, button, Qt::NoModifier, target->mapFrom(w, pos));
}

void userDoubleClick(QWidget* w) {
    QPoint pos;
    if (!aim(w, w ? w->rect() : QRect(), &pos)) return;
    QWidget* target = w->childAt(pos) ? w->childAt(pos) : w;
    const QPoint at = target->mapFrom(w, pos);
    // The single click before the double click matches the press sequence a user produces.
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, at);
}

void userClickHeader(QHeaderView* header, int logicalIndex, Qt::MouseButton button) {
    if (!header) {
        ADD_FAILURE() << "no header to click";
        return;
    }
    if (header->isSectionHidden(logicalIndex)) {
        ADD_FAILURE() << "header section " << logicalIndex << " is hidden";
        return;
    }
    QWidget* viewport = header->viewport();
    const int at = header->sectionViewportPosition(logicalIndex);
    // The section spans the whole viewport across its direction; clipping to the viewport aims at
    // the visible part of a section scrolled partly away.
    QRect section = header->orientation() == Qt::Horizontal
                        ? QRect(at, 0, header->sectionSize(logicalIndex), viewport->height())
                        : QRect(0, at, viewport->width(), header->sectionSize(logicalIndex));
    QPoint pos;
    if (!aim(viewport, section & viewport->rect(), &pos)) return;
    QTest::mouseClick(viewport, button, Qt::NoModifier, pos);
}

void userClickCheckBox(QAbstractItemView* view, const QModelIndex& index) {
    if (!view || !index.isValid()) {
        ADD_FAILURE() << "no item to tick";
        return;
    }
    // Scrolling first brings the item's rectangle into the viewport before it is measured.
    view->scrollTo(index);
    // Where the style puts the tick box of the item, as the list's delegate draws and hit-tests it.
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.rect = view->visualRect(index);
    option.font = view->font();
    option.fontMetrics = view->fontMetrics();
    option.text = index.data(Qt::DisplayRole).toString();
    option.features = QStyleOptionViewItem::HasCheckIndicator |
                      (option.text.isEmpty() ? QStyleOptionViewItem::None : QStyleOptionViewItem::HasDisplay);
    option.checkState = static_cast<Qt::CheckState>(index.data(Qt::CheckStateRole).toInt());
    const QRect box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
    QPoint pos;
    if (!aim(view->viewport(), box & view->viewport()->rect(), &pos)) return;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
}

void userChoose(QAction* action) {
    if (!action) {
        ADD_FAILURE() << "no menu item to choose";
        return;
    }
    // The chain of menus from the menu bar, or from a pop-up menu that is open, down to the item.
    std::vector<QAction*> chain{action};
    QWidget* start = nullptr;
    QAction* current = action;
    while (!start) {
        QMenu* menu = nullptr;
        // A menu bar holding the action ends the climb. A QMenu holding the action as an item, not
        // as its own menu action, is the menu the item sits in.
        for (QObject* o : current->associatedObjects()) {
            if (auto* b = qobject_cast<QMenuBar*>(o)) {
                start = b;
                break;
            }
            if (auto* m = qobject_cast<QMenu*>(o); m && m->menuAction() != current) menu = m;
        }
        if (start) break;
        if (!menu) {
            ADD_FAILURE() << "menu item '" << action->objectName().toStdString() << "' is in no menu bar";
            return;
        }
        // An open pop-up menu serves as the start, so items of context menus can be chosen too.
        if (menu->isVisible()) {
            start = menu;
            break;
        }
        // The climb goes on from the action that opens this menu, which must itself be reached
        // first.
        current = menu->menuAction();
        chain.push_back(current);
    }
    // Reversed, the chain runs from the start container down to the item.
    std::reverse(chain.begin(), chain.end());
    auto* bar = qobject_cast<QMenuBar*>(start);
    QWidget* container = start;
    for (QAction* step : chain) {
        if (!step->isVisible() || !step->isEnabled()) {
            ADD_FAILURE() << "menu item '" << step->text().toStdString() << "' is hidden or disabled";
            return;
        }
        QRect rect = container == bar ? bar->actionGeometry(step)
                                      : static_cast<QMenu*>(container)->actionGeometry(step);
        QPoint pos;
        if (!aim(container, rect & container->rect(), &pos)) return;
        if (step == action) {
            QTest::mouseClick(container, Qt::LeftButton, Qt::NoModifier, pos);
            return;
        }
        QMenu* sub = step->menu();
        QTest::mouseClick(container, Qt::LeftButton, Qt::NoModifier, pos);
        // The submenu gets up to 2 seconds to appear, with events processed meanwhile, before the
        // next step clicks inside it.
        if (!QTest::qWaitFor([sub]() { return sub->isVisible(); }, 2000)) {
            ADD_FAILURE() << "menu '" << step->text().toStdString() << "' did not open";
            return;
        }
        container = sub;
    }
}

namespace {
QString nameOf(const QWidget* w) {
    if (!w) return QStringLiteral("nothing");
    const QString name = w->objectName().isEmpty() ? QStringLiteral("(unnamed)") : w->objectName();
    return QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" '") + name +
           QLatin1Char('\'');
}

QString pointText(const QPoint& p) {
    return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
}

// Why a press at p (w's coordinates) does not reach w; "" when it does.
QString blockedAt(QWidget* w, const QPoint& p) {
    QWidget* top = w->window();
    // Each ancestor up to the window must contain the point; otherwise its edge clips the press.
    for (QWidget* a = w->parentWidget(); a; a = a->parentWidget()) {
        if (!a->rect().contains(w->mapTo(a, p)))
            return QStringLiteral("the edge of %1 cuts it off at %2").arg(nameOf(a), pointText(p));
        if (a == top) break;
    }
    // The same hit test as reachable, but it returns a reason instead of failing the test.
    QWidget* hit = top->childAt(w->mapTo(top, p));
    for (QWidget* h = hit; h; h = h->parentWidget())
        if (h == w) return QString();
    if (!hit && w == top) return QString();
    return QStringLiteral("%1 is on top at %2").arg(nameOf(hit), pointText(p));
}

// A single '&' marks a shortcut and "&&" a literal one. For "&Fish && Chips", the regex removes
// the '&' before F and the second '&' of the pair, giving "Fish & Chips".
QString withoutMnemonics(QString text) {
    static const QRegularExpression single(QStringLiteral("&(?!&)"));
    text.remove(single);
    return text.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

int widestLine(const QFontMetrics& fm, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// What a label shows as text, and the part of the label that its margin and indent leave for it.
QString shownText(const QLabel* label) {
    // Rich text is reduced to its plain text through QTextDocument. Shortcut marks are removed
    // only when the label has a buddy, since only then does a label treat '&' as a mark.
    QString text = label->text();
    if (label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument doc;
        doc.setHtml(text);
        text = doc.toPlainText();
    }
    return label->buddy() ? withoutMnemonics(text) : text;
}
// The margin applies on every side, and the indent, taken as 0 when negative, on left and right.
QRect textRoom(const QLabel* label) {
    const int inset = label->margin() + std::max(0, label->indent());
    return label->contentsRect().adjusted(inset, label->margin(), -inset, -label->margin());
}

// For example, tooSmall("the caption \"OK\"", 40, 30, "width") gives: the caption "OK" needs 40
// pixels of width and has 30.
QString tooSmall(const QString& what, int needed, int has, const char* dimension) {
    return QStringLiteral("%1 needs %2 pixels of %3 and has %4")
        .arg(what)
        .arg(needed)
        .arg(QLatin1String(dimension))
        .arg(has);
}
} // namespace

// An empty result means every checked point of w can be pressed.
QString whatBlocks(QWidget* w) {
    if (!w) return QStringLiteral("no widget");
    if (!w->isVisible()) return QStringLiteral("it is not shown");
    QRect face = w->rect();
    // Of a label that shows text, what counts is where the text is drawn.
    if (auto* label = qobject_cast<QLabel*>(w); label && label->pixmap().isNull()) {
        const QString text = shownText(label);
        // A label without text has nothing to block, and returns empty.
        if (text.isEmpty()) return QString();
        const int flags = static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        // The face shrinks to the text's bounding rectangle within the label's room.
        face &= label->fontMetrics().boundingRect(textRoom(label), flags, text);
    }
    if (face.isEmpty()) return QStringLiteral("it has no size");
    // Every pixel of the edge: nothing can overlap w without reaching its edge or lying inside it.
    for (int x = face.left(); x <= face.right(); ++x)
        for (int y : {face.top(), face.bottom()})
            if (QString why = blockedAt(w, QPoint(x, y)); !why.isEmpty()) return why;
    for (int y = face.top(); y <= face.bottom(); ++y)
        for (int x : {face.left(), face.right()})
            if (QString why = blockedAt(w, QPoint(x, y)); !why.isEmpty()) return why;
    // The grid samples the inside every 4 pixels, to find a widget lying wholly inside w.
    for (int y = face.top() + 4; y < face.bottom(); y += 4)
        for (int x = face.left() + 4; x < face.right(); x += 4)
            if (QString why = blockedAt(w, QPoint(x, y)); !why.isEmpty()) return why;
    return QString();
}

// Returns empty when the text fits, or when w is not a label, button, group box or tab bar.
QString captionOverflow(QWidget* w) {
    if (!w || !w->isVisible()) return QString();
    const QFontMetrics fm = w->fontMetrics();
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (!label->pixmap().isNull()) return QString();
        const QString text = shownText(label);
        if (text.isEmpty()) return QString();
        const QRect room = textRoom(label);
        const QString what = QStringLiteral("the text \"%1\"").arg(text);
        if (label->wordWrap()) {
            // The very tall rectangle lets wrapping grow freely in height at the room's width, so
            // the result is the wrapped height.
            const QRect needed = fm.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text);
            if (needed.width() > room.width()) return tooSmall(what, needed.width(), room.width(), "width");
            if (needed.height() > room.height())
                return tooSmall(what, needed.height(), room.height(), "height");
            return QString();
        }
        const int needWidth = widestLine(fm, text);
        if (needWidth > room.width()) return tooSmall(what, needWidth, room.width(), "width");
        // Each line takes one font height: a text of 3 lines at a height of 13 needs 39 pixels.
        const int needHeight = fm.height() * static_cast<int>(text.count(QLatin1Char('\n')) + 1);
        if (needHeight > room.height()) return tooSmall(what, needHeight, room.height(), "height");
        return QString();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        const QString text = withoutMnemonics(button->text());
        const bool hasIcon = !button->icon().isNull();
        const QSize icon = hasIcon ? button->iconSize() : QSize(0, 0);
        if (text.isEmpty()) return QString();
        const QString what = QStringLiteral("the caption \"%1\"").arg(text);
        int needWidth = widestLine(fm, text);
        int needHeight = fm.height();
        // A check box or radio button adds its indicator's width and the spacing before the
        // caption.
        if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            const bool check = qobject_cast<QCheckBox*>(w) != nullptr;
            QStyle* style = w->style();
            needWidth +=
                style->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth,
                                   nullptr, w) +
                style->pixelMetric(
                    check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
        } else if (auto* tool = qobject_cast<QToolButton*>(w);
                   tool && hasIcon && tool->toolButtonStyle() == Qt::ToolButtonTextUnderIcon) {
            // With text under the icon, the width is the wider of text and icon, and the heights
            // add up.
            needWidth = std::max(needWidth, icon.width()) + 4;
            needHeight += icon.height() + 4;
        } else {
            // The frame and the least room the style keeps on either side of a caption.
            if (hasIcon && !(qobject_cast<QToolButton*>(w) &&
                             static_cast<QToolButton*>(w)->toolButtonStyle() == Qt::ToolButtonTextOnly)) {
                needWidth += icon.width() + 4;
                needHeight = std::max(needHeight, icon.height());
            }
            needWidth += 6;
            needHeight += 4;
            // A tool button asks for room beside its caption, which the style's frame takes from.
            if (auto* tool = qobject_cast<QToolButton*>(w))
                needWidth = std::max(needWidth, tool->sizeHint().width());
        }
        if (needWidth > w->width()) return tooSmall(what, needWidth, w->width(), "width");
        if (needHeight > w->height()) return tooSmall(what, needHeight, w->height(), "height");
        return QString();
    }
    if (auto* box = qobject_cast<QGroupBox*>(w)) {
        const QString text = withoutMnemonics(box->title());
        if (text.isEmpty()) return QString();
        int needWidth = fm.horizontalAdvance(text) + 12;
        // A checkable group box also needs room for its tick box beside the title.
        if (box->isCheckable())
            needWidth += w->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) + 4;
        if (needWidth > w->width())
            return tooSmall(QStringLiteral("the title \"%1\"").arg(text), needWidth, w->width(), "width");
        return QString();
    }
    if (auto* tabs = qobject_cast<QTabBar*>(w)) {
        for (int i = 0; i < tabs->count(); ++i) {
            const QRect tab = tabs->tabRect(i);
            // A tab that lies partly outside the bar is reported before its width is checked.
            if (!tabs->rect().contains(tab))
                return QStringLiteral("the tab \"%1\" lies outside the tab bar")
                    .arg(withoutMnemonics(tabs->tabText(i)));
            const int needWidth = tabs->fontMetrics().horizontalAdvance(withoutMnemonics(tabs->tabText(i)));
            if (needWidth > tab.width())
                return tooSmall(QStringLiteral("the tab \"%1\"").arg(tabs->tabText(i)), needWidth,
                                tab.width(), "width");
        }
    }
    return QString();
}

void userChoose(QObject* root, const QString& name) {
    // The action is found by object name anywhere under root, then chosen through its menus as a
    // user would.
    auto* action = root ? root->findChild<QAction*>(name) : nullptr;
    if (!action) {
        ADD_FAILURE() << "no menu item named " << name.toStdString();
        return;
    }
    userChoose(action);
}

void onNextModal(const std::function<void(QWidget*)>& act, int timeoutMs) {
    // Polling every 10 ms runs while the modal window's own event loop blocks its caller, so
    // onNextModal must be called before the code that opens the window.
    auto* poll = new QTimer;
    // The shared timer measures the wait from this call for every run of the lambda.
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(poll, &QTimer::timeout, [poll, act, started, timeoutMs]() {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Polling stops before act runs, so the same modal window is never acted on twice.
            poll->stop();
            poll->deleteLater();
            act(modal);
            if (QApplication::activeModalWidget() == modal) {
                // Not closed by act: close it after a grace period so the test never hangs.
                QTimer::singleShot(timeoutMs, modal, [modal]() {
                    if (!modal->isVisible()) return;
                    ADD_FAILURE() << "modal window " << modal->objectName().toStdString() << " stayed open";
                    modal->close();
                });
            }
            return;
        }
        // No modal window within timeoutMs is a test failure, and the polling ends.
        if (started->elapsed() > timeoutMs) {
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << "no modal window opened";
        }
    });
    poll->start(10);
}

} // namespace tovik::test
