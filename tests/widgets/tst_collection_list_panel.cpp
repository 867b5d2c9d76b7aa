/*
 * Drives the collection list panel through its real boxes and buttons and compares the outcome
 * with the bytes of SpisS.txt, the entries shown, the dialog messages and the folders on disk.
 * Tests run between init() and cleanup() in a temporary home of their own; most call start(),
 * which writes the list file and the settings first and then restarts the fixture, because the
 * panel is laid out from both at that moment. User steps go through choose(), type() and press(),
 * with the answers to coming dialogs queued before the press. Many tests run twice, with grouping
 * and without, since a position in the collection box counts different lines of the file in the
 * two modes.
 */
#include "qtest_main.h"

#include "collection_list/collection_list_panel.h"
#include "controls/image_button.h"
#include "helpers/store_fixture.h"
#include "helpers/test_window.h"
#include "model/collection_list_model.h"
#include "platform/program_folder.h"
#include "store/collection_commands.h"
#include "app/example_notebook.h"
#include "app/main_window_bars.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <memory>

namespace {
using Button = CollectionListPanel::Button;

const QString kNoCollection = QStringLiteral("Не указан сборник");
const QString kAskDeleteData = QStringLiteral("Сборник удалён из списка. Удалить данные связанные со сборником?");
const QString kTrashed = QStringLiteral("Данные перемещены в корзину.");
const QString kDeleted = QStringLiteral("Данные удалены.");
const QString kNameNotAllowed = QStringLiteral("Имя не может содержать знак | и переводы строк");
// The node's data reference names MSabcd, the file that collection() puts into Res, so a folder
// made with this tree is a complete collection.
const QByteArray kTree = "R|0|Раздел|0|\r\nP|1|Узел|1|MS@MSabcd\r\n";

// Looked up at each call, so that no test holds a panel pointer across a restart of the fixture.
CollectionListPanel *panel() { return bars().listPanel; }
// Null when the panel was built without grouping, so callers ask for it only in the grouping mode
// or test the result.
QComboBox *groupBox() { return panel()->findChild<QComboBox *>(QStringLiteral("group_box")); }
QComboBox *collectionBox() { return panel()->findChild<QComboBox *>(QStringLiteral("collection_box")); }

// The folders of the collection box's entries, position for position.
QStringList folders()
{
    // Entries may show the same name, and then the folder kept under FolderRole is what tells them
    // apart.
    QStringList out;
    for (int i = 0; i < collectionBox()->count(); ++i)
        out << collectionBox()->itemData(i, CollectionListModel::FolderRole).toString();
    return out;
}

// A choice the user makes in a box: the entry becomes current, then the box reports it.
void choose(QComboBox *box, int index)
{
    // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex, so it
    // is sent by hand. This also makes choosing the already current entry count as a choice.
    box->setCurrentIndex(index);
    emit box->activated(index);
}

void type(QComboBox *box, const QString &text)
{
    // The selection makes the first key replace what the box shows, a prompt or a chosen name.
    // Real key events are sent, so completion in the line edit would have its chance to interfere,
    // which create() relies on.
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), text);
}

void press(Button which)
{
    // A button that the current layout lacks comes back as null, as MoveToGroup does without
    // grouping. The QVERIFY then ends this helper and marks the failure, while the calling test
    // runs on.
    ImageButton *b = panel()->button(which);
    QVERIFY(b);
    // The click goes to the picture shown on the button, the widget that lies under the user's
    // pointer.
    QTest::mouseClick(b->visiblePicture(), Qt::LeftButton, {}, QPoint(5, 5));
}

QStringList items(const QComboBox *box)
{
    // Takes the listed entries only; text typed into the edit line is not among them, so a refused
    // name must not turn up here.
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

QAction *actionNamed(const QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == text)
            return a;
    }
    // qFatal ends the whole test program, which is why no return follows it. A renamed menu item
    // therefore stops the run here and does not hand a null action to trigger().
    qFatal("no menu item %s", qPrintable(text));
}

Button buttonNamed(const QString &name)
{
    // Lets the data rows name a button by a string. A name that is not in the table yields the
    // enum's zero value and no error, so rows must spell the names exactly as here.
    static const QHash<QString, Button> names{{"RENAME_G", Button::RenameGroup}, {"MOVE_G", Button::MoveToGroup},
                                             {"OPEN_B", Button::Open},           {"RENAME_B", Button::Rename},
                                             {"CREATE_B", Button::Create},       {"DEL_B", Button::Delete}};
    return names.value(name);
}
} // namespace

class CollectionListPanelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;
    // Declared after m_home and so destroyed before it: the fixture must be gone while the home
    // folder still exists. cleanup() keeps the same order.
    std::unique_ptr<StoreFixture> m_f;

    QString listPath() const { return programFilePath(QStringLiteral("SpisS.txt")); }
    QByteArray listFile() const { return m_f->read(listPath()); }
    // Read from the settings at each call. init() sets the path without making the folder, so a
    // test that needs it on disk gets it through collection() or mkpath.
    QString dataFolder() const { return settings().path_data; }

    // A collection folder in the data folder, with its tree file, Res and a data file.
    QString collection(const QString &name) const
    {
        // Calling this again for the same name does no harm: mkpath accepts an existing folder and
        // the two files are rewritten with the same bytes. Some tests use it that way just to get
        // the path.
        const QString folder = QDir(dataFolder()).filePath(name);
        QDir().mkpath(folder + QStringLiteral("/Res"));
        // Res must exist before this loop, since QFile does not make folders. Both pairs deduce to
        // a C string and a QByteArray, the single type that the braced list requires.
        for (const auto &[file, bytes] : {std::pair{"/Res/MSabcd", QByteArray("text")}, std::pair{"/SpisTree.txt", kTree}}) {
            QFile f(folder + QLatin1String(file));
            if (f.open(QIODevice::WriteOnly))
                f.write(bytes);
        }
        return folder;
    }

    // The window of a start with yes_spis on and the given list file (none for a null one).
    void start(bool grouping, const QByteArray &list)
    {
        // Null and empty differ here: QByteArray() leaves the list file missing, while
        // QByteArray("") writes one of zero length.
        if (!list.isNull()) {
            QFile f(listPath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(list);
        }
        // The settings have to be in place before restart(), because the panel takes its layout
        // from them when it is built and does not follow them later.
        settings().yes_spis = true;
        settings().yes_group = grouping;
        m_f->restart();
        // Forgets what was said during the start, such as the message about a missing list file,
        // so that tests count only the messages of their own actions.
        m_f->dialogs.clear();
        QVERIFY(panel()->isBuilt());
    }

    // Three listed collections x, y, z of group A (or of no group), with folders on disk.
    QByteArray threeEntries(bool grouping) const
    {
        // With grouping a line reads "A|x|folder", without it "|x|folder": the bar after the empty
        // group stays, so the name is the second field in both cases.
        const QByteArray group = grouping ? "A" : "";
        QByteArray out;
        // The folders are made on disk as the lines are built, so each returned line points at a
        // collection that can be opened or deleted.
        for (const char *name : {"x", "y", "z"})
            out += group + "|" + name + "|" + collection(QLatin1String(name)).toUtf8() + "\r\n";
        return out;
    }

    // With grouping the collection box is empty until a group is chosen, so the group comes first.
    // The index then counts within the first group: for lines of A, B, A, index 1 is the third
    // line. Without grouping it counts all lines.
    void chooseEntry(bool grouping, int index)
    {
        if (grouping)
            choose(groupBox(), 0);
        choose(collectionBox(), index);
    }

private slots:
    void init()
    {
        // The order matters: the home folder is made first, the environment points into it next,
        // and only then is the fixture created, so that it starts with these paths.
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("PRAMO_HOME", QFile::encodeName(m_home->path()));
        // Deleted data goes to a trash of the test's own.
        QDir().mkpath(m_home->filePath(QStringLiteral("xdg")));
        // Set anew for each test, which also undoes the change that deleteTellsWhereTheDataWent()
        // makes to this variable.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home->filePath(QStringLiteral("xdg"))));
        m_f = std::make_unique<StoreFixture>();
        // Names the data folder without making it; refusals() depends on its absence to show that
        // a refused command put nothing on disk.
        settings().path_data = m_home->filePath(QStringLiteral("DataA"));
    }

    void cleanup()
    {
        // The fixture goes first, while its settings and folders still stand. The settings are
        // shared by the whole program, so they return to their defaults lest yes_group or
        // path_data reach the next test. The home is last, and its destructor removes the folder.
        m_f.reset();
        settings() = SettingsFile();
        m_home.reset();
    }

    // Six buttons with grouping, four without, 50 apart: 10 + 5 * 50 = 260 and 32 + 3 * 50 = 182
    // are the tops of the last ones. An empty QRect stands for a group box that must not exist.
    void geometry_data()
    {
        QTest::addColumn<bool>("grouping");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QRect>("firstButton");
        QTest::addColumn<QRect>("lastButton");
        QTest::addColumn<QRect>("bevel");
        QTest::addColumn<QRect>("groupBox");
        QTest::addColumn<QRect>("collectionBox");
        QTest::addColumn<QPoint>("pathLabel");
        // The pane is 280 wide, the panel 275.
        QTest::newRow("grouping") << true << "RENAME_G" << QRect(5, 10, 40, 40) << QRect(5, 260, 40, 40)
                                  << QRect(5, 305, 265, 4) << QRect(7, 311, 264, 20) << QRect(7, 337, 264, 20)
                                  << QPoint(7, 367);
        // Everything below hangs on the last button: the bevel lies 5 under it (182 + 40 + 5 =
        // 227), the box 2 under the 4 high bevel (233), the path label 10 under the 20 high box
        // (263). With grouping the second box follows the first after 6, at 311 + 20 + 6 = 337.
        QTest::newRow("no grouping") << false << "OPEN_B" << QRect(5, 32, 40, 40) << QRect(5, 182, 40, 40)
                                     << QRect(5, 227, 265, 4) << QRect() << QRect(7, 233, 264, 20) << QPoint(7, 263);
    }

    void geometry()
    {
        QFETCH(bool, grouping);
        QFETCH(QString, first);
        start(grouping, QByteArray());
        ImageButton *firstButton = panel()->button(buttonNamed(first));
        QVERIFY(firstButton);
        // Picture names are the button names in lower case, so "RENAME_G" must show "rename_g".
        QCOMPARE(firstButton->pictureName(), first.toLower());
        QTEST(firstButton->geometry(), "firstButton");
        QTEST(panel()->button(Button::Delete)->geometry(), "lastButton");
        QCOMPARE(panel()->button(Button::Delete)->pictureName(), QStringLiteral("del_b"));
        QTEST(panel()->bevel()->geometry(), "bevel");
        // A missing group box gives the same empty rectangle as the data row, so its absence is
        // checked as well as its place.
        QTEST(groupBox() ? groupBox()->geometry() : QRect(), "groupBox");
        QTEST(collectionBox()->geometry(), "collectionBox");
        QTEST(panel()->pathLabel()->pos(), "pathLabel");
        QCOMPARE(panel()->button(Button::MoveToGroup) != nullptr, grouping);

        // The label beside each button, 4 to its right and 10 lower.
        QLabel *label = nullptr;
        // The labels are reached by their text, there being no accessor for them used here. Left
        // null, the pointer fails the check below before it is used.
        for (QLabel *l : panel()->findChildren<QLabel *>()) {
            if (l->text() == QStringLiteral("Удалить сборник"))
                label = l;
        }
        QVERIFY(label);
        // 44 is the button's width of 40 and the gap of 4.
        QCOMPARE(label->pos(), panel()->button(Button::Delete)->pos() + QPoint(44, 10));

        // With nothing chosen the boxes show their prompts as edit text; the commands must not
        // take these for names, as the refusals check.
        QCOMPARE(collectionBox()->currentText(), QStringLiteral("Имя сборника"));
        if (grouping)
            QCOMPARE(groupBox()->currentText(), QStringLiteral("Имя группы"));
        QVERIFY(bars().collectionListButton->isVisible());
        QVERIFY(m_f->dialogs.messages().isEmpty()); // every picture was found
    }

    void withoutListSettingThePanelStaysBare()
    {
        // start() is not used, because it demands a built panel and would fail here.
        settings().yes_spis = false;
        m_f->restart();
        QVERIFY(!panel()->isBuilt());
        QVERIFY(panel()->findChildren<ImageButton *>().isEmpty());
        QVERIFY(bars().collectionListButton->isHidden());
        QVERIFY(!QFileInfo::exists(listPath()));
    }

    void missingListFileIsToldAndWritten()
    {
        // Restarted by hand, because start() would clear the very message that is checked here.
        settings().yes_spis = true;
        m_f->restart();
        QCOMPARE(m_f->dialogs.messages(), QStringList{QStringLiteral("Не найден файл SpisS.txt")});
        // Checked apart from the contents, since a null QByteArray and an empty one compare as
        // equal and a missing file could pass for an empty list.
        QVERIFY(QFileInfo::exists(listPath()));
        QCOMPARE(listFile(), QByteArray());
    }

    void unreadableListIsReportedAndNeverWrittenOver()
    {
        QVERIFY(QDir().mkpath(listPath())); // a folder where the list file should be
        settings().yes_spis = true;
        m_f->restart();
        const QStringList told = m_f->dialogs.messages();
        // The text is kept whole for the comparison further down: a failed write must tell exactly
        // what the failed read told.
        QCOMPARE(told.size(), 1);
        QVERIFY(told.front().endsWith(QDir::toNativeSeparators(listPath())));
        QVERIFY(told.front() != QStringLiteral("Не найден файл SpisS.txt"));

        // The failed write is told again, and the panel shows nothing the file does not hold.
        m_f->dialogs.clear();
        type(collectionBox(), QStringLiteral("x"));
        press(Button::Create);
        QCOMPARE(m_f->dialogs.messages(), told);
        QVERIFY(QFileInfo(listPath()).isDir());
        // The name typed and refused must not stay in the box as an entry, as the list file never
        // took it.
        QCOMPARE(items(collectionBox()), QStringList());
        QVERIFY(!QFileInfo::exists(QDir(dataFolder()).filePath(QStringLiteral("x")))); // the folder made for it goes
    }

    void fill()
    {
        // The empty line between the groups must yield neither a group nor a collection, and A,
        // carried by two lines, must be listed once.
        start(true, "A|x|/d/x\r\nA|y|/d/y\r\n\r\nB|z|/d/z\r\n");
        QCOMPARE(items(groupBox()), (QStringList{"A", "B"}));
        QCOMPARE(collectionBox()->count(), 0);
        choose(groupBox(), 0);
        QCOMPARE(items(collectionBox()), (QStringList{"x", "y"}));
        // Filling the box chooses nothing: the names are listed, but the edit line stays empty
        // until the user picks one.
        QCOMPARE(collectionBox()->currentText(), QString());
        choose(collectionBox(), 1);
        QCOMPARE(panel()->pathLabel()->text(), QStringLiteral("/d/y"));
        // Another group refills the collection box, so position 0 now means z, which was the
        // fourth line of the file.
        choose(groupBox(), 1);
        QCOMPARE(items(collectionBox()), QStringList{"z"});
        choose(collectionBox(), 0);
        QCOMPARE(panel()->pathLabel()->text(), QStringLiteral("/d/z"));
    }

    void fillWithoutGrouping()
    {
        // Every line, the empty one as an empty entry, whatever its group.
        start(false, "|x|/d/x\r\n\r\nA|y|/d/y\r\n");
        QCOMPARE(items(collectionBox()), (QStringList{"x", "", "y"}));
        // Position 2 is y only because the empty line holds position 1. Without grouping,
        // positions in the box and lines in the file run together.
        choose(collectionBox(), 2);
        QCOMPARE(panel()->pathLabel()->text(), QStringLiteral("/d/y"));
    }

    // Each row sets up the boxes, presses one button and expects one message, with the list file,
    // the boxes and the disk left as they were.
    void refusals_data()
    {
        QTest::addColumn<bool>("grouping");
        // "" untouched, "#n" chooses entry n, "#n>text" chooses it and types over it, else typed
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("name");   // likewise in the collection box (after the group)
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("answer"); // for the input box; null for none
        QTest::addColumn<QString>("message");
        const QString collectionUnique = QStringLiteral("Имя сборника должно быть уникальным");
        // Untouched boxes hold their prompts, and a prompt counts as no name given. With both
        // untouched one message covers the two.
        QTest::newRow("create, both prompts") << true << "" << "" << "CREATE_B" << QString()
                                              << "Имя группы и сборника должно быть уникальным";
        QTest::newRow("create, group prompt") << true << "" << "new" << "CREATE_B" << QString()
                                              << "Имя группы должно быть уникальным";
        QTest::newRow("create, name prompt") << true << "Q" << "" << "CREATE_B" << QString() << collectionUnique;
        QTest::newRow("create, name prompt, no grouping") << false << "" << "" << "CREATE_B" << QString()
                                                          << collectionUnique;
        QTest::newRow("open, none chosen") << true << "#0" << "" << "OPEN_B" << QString() << kNoCollection;
        QTest::newRow("rename, none chosen") << true << "#0" << "" << "RENAME_B" << QString() << kNoCollection;
        // Once the chosen text is typed over, the entry no longer counts as chosen, so the command
        // refuses instead of acting on the entry that was chosen before.
        QTest::newRow("rename, typed over") << false << "" << "#0>x2" << "RENAME_B" << QString() << kNoCollection;
        QTest::newRow("delete, typed over, grouping") << true << "#0" << "#0>y" << "DEL_B" << QString() << kNoCollection;
        QTest::newRow("delete, none chosen") << false << "" << "" << "DEL_B" << QString() << kNoCollection;
        QTest::newRow("move, none chosen") << true << "#0" << "" << "MOVE_G" << QString() << kNoCollection;
        QTest::newRow("rename group, none chosen") << true << "" << "" << "RENAME_G" << QString()
                                                   << "Не указана группа";
        QTest::newRow("rename group, typed over") << true << "#0>A2" << "" << "RENAME_G" << QString()
                                                        << "Не указана группа";
        // "#1" is y, the second collection of A. "Q" is the answer to the input box, and no line
        // carries it as its group.
        QTest::newRow("move to a group nobody carries") << true << "#0" << "#1" << "MOVE_G" << "Q"
                                                        << "Не найдена группа, введите точное имя";
        // The list has a group B, so only the case of the letter keeps "b" from matching.
        QTest::newRow("move, group differs in case") << true << "#0" << "#1" << "MOVE_G" << "b"
                                                     << "Не найдена группа, введите точное имя";
        // A "|" would shift the fields of the line, a line break split it.
        QTest::newRow("create, a bar in the name") << false << "" << "a|b" << "CREATE_B" << QString() << kNameNotAllowed;
        QTest::newRow("create, a bar in the group") << true << "A|B" << "new" << "CREATE_B" << QString()
                                                    << kNameNotAllowed;
        // An empty name column together with an answer makes refusals() clear the box, so the name
        // comes from the input box. Both ways of giving a name have to pass the same checks.
        QTest::newRow("create, asked, a line break") << false << "" << "" << "CREATE_B" << "a\nb" << kNameNotAllowed;
        // The name is the new folder's: it may not lead out of the data folder or into a subfolder.
        const QString notAFolder = QStringLiteral(
            "Имя сборника станет именем папки: в нём не может быть знаков / и \\, и оно не может быть . или ..");
        QTest::newRow("create, a slash") << false << "" << "a/b" << "CREATE_B" << QString() << notAFolder;
        QTest::newRow("create, asked, up a folder") << false << "" << "" << "CREATE_B" << ".." << notAFolder;
        QTest::newRow("create, a backslash, grouping") << true << "new" << "a\\b" << "CREATE_B" << QString() << notAFolder;
        // Taken as it stands, this answer would turn "A|y|/d/y" into "A|w|/tmp|/d/y" and put /tmp
        // into the field of the folder.
        QTest::newRow("rename, a bar") << false << "" << "#1" << "RENAME_B" << "w|/tmp" << kNameNotAllowed;
        QTest::newRow("rename group, a bar") << true << "#0" << "" << "RENAME_G" << "A|x" << kNameNotAllowed;
    }

    void refusals()
    {
        QFETCH(bool, grouping);
        QFETCH(QString, group);
        QFETCH(QString, name);
        QFETCH(QString, button);
        QFETCH(QString, answer);
        QFETCH(QString, message);
        const QByteArray list = "A|x|/d/x\r\nA|y|/d/y\r\nB|z|/d/z\r\n";
        start(grouping, list);
        // For "#0>x2" the split gives "#0" and "x2": entry 0 is chosen, then x2 is typed over it.
        // "Q" has a single part and is typed once; an empty string touches nothing.
        auto act = [](QComboBox *box, const QString &what) {
            const QStringList parts = what.split(QLatin1Char('>'));
            if (what.startsWith(QLatin1Char('#')))
                choose(box, parts.front().mid(1).toInt());
            else if (!what.isEmpty())
                type(box, what);
            if (parts.size() > 1)
                type(box, parts.back());
        };
        if (grouping)
            act(groupBox(), group);
        // After the group, because choosing a group refills this box and would undo what was done
        // in it.
        act(collectionBox(), name);
        if (button == QLatin1String("CREATE_B") && name.isEmpty() && !answer.isNull())
            collectionBox()->clearEditText(); // the name is asked for
        // Taken after the boxes were worked and before the press, so a difference can come only
        // from the command.
        const QStringList groupsBefore = grouping ? items(groupBox()) : QStringList();
        const QStringList namesBefore = items(collectionBox());
        // An answer is queued just for the rows that expect an input box; null, not empty, marks
        // the others.
        if (!answer.isNull())
            m_f->dialogs.answer(answer);
        press(buttonNamed(button));
        QCOMPARE(m_f->dialogs.messages(), QStringList{message});
        QCOMPARE(listFile(), list);
        QCOMPARE(items(collectionBox()), namesBefore);
        if (grouping)
            QCOMPARE(items(groupBox()), groupsBefore);
        // The folders in the list lie elsewhere, so the data folder would appear only if a refused
        // command had begun to make one.
        QVERIFY(!QFileInfo::exists(dataFolder()));
        QVERIFY(!collectionTree());
    }

    void create_data()
    {
        QTest::addColumn<bool>("grouping");
        // The name can reach the command by two ways, and the resulting line, folder and boxes
        // must be the same for both.
        QTest::addColumn<bool>("typed"); // the name typed into the box, or given in the input box
        QTest::newRow("grouping, typed") << true << true;
        QTest::newRow("grouping, asked") << true << false;
        QTest::newRow("no grouping, typed") << false << true;
        QTest::newRow("no grouping, asked") << false << false;
    }

    void create()
    {
        QFETCH(bool, grouping);
        QFETCH(bool, typed);
        // Names that the typed ones begin with: nothing completes them.
        const QByteArray list = "Ab|xz|/d/xz\r\n";
        // "A" begins the listed "Ab" and "x" begins "xz". Were the box to complete them, the new
        // line would carry the old names.
        start(grouping, list);
        if (grouping)
            type(groupBox(), QStringLiteral("A"));
        if (typed) {
            type(collectionBox(), QStringLiteral("x"));
        } else {
            // The prompt has to go first: left in the box it brings the refusal about a unique
            // name, while an empty box opens the input box.
            collectionBox()->clearEditText();
            m_f->dialogs.answer(QStringLiteral("x"));
        }
        press(Button::Create);

        const QString folder = QDir(dataFolder()).filePath(QStringLiteral("x"));
        QVERIFY(QFileInfo(folder + QStringLiteral("/Res")).isDir());
        // The new line goes to the end of the file, after the old ones: "A|x|folder" with
        // grouping, "|x|folder" without.
        QCOMPARE(listFile(), list + (grouping ? "A" : "") + "|x|" + folder.toUtf8() + "\r\n");
        QCOMPARE(m_f->dialogs.messages(), QStringList());
        if (!typed) {
            QCOMPARE(m_f->dialogs.asked().size(), size_t(1));
            QCOMPARE(m_f->dialogs.asked().front().title, QStringLiteral("Имя папки сборника"));
            QCOMPARE(m_f->dialogs.asked().front().text, QStringLiteral("Ввод имени или оставьте предлагаемый вариант"));
        }
        // The typed group becomes an entry of its own after "Ab", in the order in which the lines
        // of the file first name them.
        if (grouping)
            QCOMPARE(items(groupBox()), (QStringList{"Ab", "A"}));
        QCOMPARE(collectionBox()->currentText(), QStringLiteral("x"));
        QCOMPARE(panel()->pathLabel()->text(), folder);

        // The new entry is chosen now: a second press does nothing.
        m_f->dialogs.clear();
        press(Button::Create);
        // Neither a question nor a second line: a name that is the chosen entry's own is not taken
        // for a new one.
        QVERIFY(m_f->dialogs.asked().empty());
        QCOMPARE(listFile(), list + (grouping ? "A" : "") + "|x|" + folder.toUtf8() + "\r\n");

        // The new collection opens from the list.
        press(Button::Open);
        QCOMPARE(collectionDocument().folder(), folder);
    }

    void createKeepsAnExistingFolder()
    {
        // Non-null but empty, so the list file exists from the start and holds no lines.
        start(false, QByteArray(""));
        const QString folder = collection(QStringLiteral("x"));
        type(collectionBox(), QStringLiteral("x"));
        press(Button::Create);
        // The data file is the proof that the folder was taken over as it was, not emptied or made
        // afresh.
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/Res/MSabcd")));
        QCOMPARE(listFile(), "|x|" + folder.toUtf8() + "\r\n");
    }

    void createFailsToMakeTheFolder()
    {
        start(false, QByteArray(""));
        QFile blocker(dataFolder());
        // Opening for writing creates the file, and no folder can then be made beneath that path.
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the data folder should be
        blocker.close();
        type(collectionBox(), QStringLiteral("x"));
        press(Button::Create);
        QCOMPARE(m_f->dialogs.messages(), QStringList{QStringLiteral("Ошибка создания папки!")});
        // The list gains no line for a collection whose folder could not be made.
        QCOMPARE(listFile(), QByteArray());
        QCOMPARE(items(collectionBox()), QStringList());
    }

    // A name too long for a folder fails; the collections created and deleted after it are the
    // ones the user chose, never a neighbour.
    void failedCreateLeavesTheListAsItWas_data() { grouping_data(); }

    void failedCreateLeavesTheListAsItWas()
    {
        QFETCH(bool, grouping);
        const QByteArray group = grouping ? "A" : "";
        // The two folders are made before start(), since their paths go into the list it writes.
        const QString a = collection(QStringLiteral("a"));
        const QString b = collection(QStringLiteral("b"));
        const QByteArray list = group + "|a|" + a.toUtf8() + "\r\n" + group + "|b|" + b.toUtf8() + "\r\n";
        start(grouping, list);
        if (grouping)
            choose(groupBox(), 0);
        const QStringList groupsBefore = grouping ? items(groupBox()) : QStringList();

        // 300 characters exceed the 255 bytes that common file systems allow for one name, so
        // making the folder fails after the name itself has passed the checks.
        const QString tooLong(300, QLatin1Char('n'));
        type(collectionBox(), tooLong);
        if (grouping)
            groupBox()->setEditText(QStringLiteral("Новая")); // a group only the failed line would carry
        press(Button::Create);
        QCOMPARE(m_f->dialogs.messages(), QStringList{QStringLiteral("Ошибка создания папки!")});
        QCOMPARE(listFile(), list);
        QCOMPARE(items(collectionBox()), (QStringList{"a", "b"}));
        // Checked beside the names, because an entry left over from the failure could shift the
        // folders against the texts.
        QCOMPARE(folders(), (QStringList{a, b}));
        if (grouping) {
            QCOMPARE(items(groupBox()), groupsBefore);
            // The box still holds the typed group, so A is chosen again to bring its collections
            // back for the next steps.
            choose(groupBox(), 0);
        }

        type(collectionBox(), QStringLiteral("d"));
        press(Button::Create);
        const QString d = QDir(dataFolder()).filePath(QStringLiteral("d"));
        // The failed attempt left no trace, so d's line follows b's directly.
        const QByteArray withD = list + group + "|d|" + d.toUtf8() + "\r\n";
        QCOMPARE(listFile(), withD);
        QCOMPARE(items(collectionBox()), (QStringList{"a", "b", "d"}));
        QCOMPARE(folders(), (QStringList{a, b, d}));
        QVERIFY(collectionBox()->findText(tooLong) < 0);

        // Deleting b with its data takes b's line and b's data, nothing of d.
        m_f->dialogs.clear();
        choose(collectionBox(), 1);
        QCOMPARE(panel()->pathLabel()->text(), b);
        m_f->dialogs.answer(true);
        press(Button::Delete);
        // The part up to and including the first line break is the whole line of a. With b's line
        // cut out, d's line comes right after it.
        QCOMPARE(listFile(), list.left(list.indexOf('\n') + 1) + group + "|d|" + d.toUtf8() + "\r\n");
        QVERIFY(!QFileInfo::exists(b));
        QVERIFY(QFileInfo(d + QStringLiteral("/Res")).isDir());
        QVERIFY(QFileInfo::exists(a + QStringLiteral("/Res/MSabcd")));
        QCOMPARE(items(collectionBox()), (QStringList{"a", "d"}));

        // And d, never saved, goes with its folder.
        m_f->dialogs.clear();
        // d has moved from position 2 to 1, the place b held. A command that kept the old
        // positions would miss it.
        choose(collectionBox(), 1);
        m_f->dialogs.answer(true);
        press(Button::Delete);
        QCOMPARE(m_f->dialogs.messages(), QStringList{kTrashed});
        QCOMPARE(listFile(), list.left(list.indexOf('\n') + 1));
        QVERIFY(!QFileInfo::exists(d));
        QVERIFY(QFileInfo::exists(a + QStringLiteral("/Res/MSabcd")));
    }

    // An edit of the list made elsewhere, as the example notebook makes one, shows in the boxes at
    // once, chooses nothing for the user, and the entries still reach only their own lines.
    void editsOfTheListElsewhereShowInTheBoxes_data() { grouping_data(); }

    void editsOfTheListElsewhereShowInTheBoxes()
    {
        QFETCH(bool, grouping);
        const QString group = grouping ? QStringLiteral("A") : QString();
        const QString a = collection(QStringLiteral("a"));
        const QString b = collection(QStringLiteral("b"));
        const QString d = collection(QStringLiteral("d"));
        start(grouping, QByteArray());
        // The model the panel itself shows. Edits made through it stand for those of any other
        // part of the program.
        CollectionListModel &list = mainWindow()->collectionList();
        QCOMPARE(list.add({group, QStringLiteral("a"), a}), CollectionListModel::Edit::Done);
        if (grouping) {
            QCOMPARE(items(groupBox()), QStringList{group});
            QCOMPARE(groupBox()->currentText(), QStringLiteral("Имя группы"));
            // With grouping the collection box needs a group before it lists anything; from here
            // on it must follow the model while that group stays chosen.
            choose(groupBox(), 0);
            QCOMPARE(m_f->dialogs.messages(), QStringList());
        }
        for (const auto &[name, folder] : {std::pair{"b", b}, std::pair{"d", d}})
            QCOMPARE(list.add({group, QLatin1String(name), folder}), CollectionListModel::Edit::Done);
        QCOMPARE(items(collectionBox()), (QStringList{"a", "b", "d"}));
        // Entries that arrive must not become the current one, or a later Rename or Delete would
        // reach a collection the user never picked.
        QCOMPARE(collectionBox()->currentIndex(), -1);
        if (!grouping) // the prompt stays: nothing was chosen
            QCOMPARE(collectionBox()->currentText(), QStringLiteral("Имя сборника"));

        // b goes behind the panel's back.
        QCOMPARE(list.remove(list.ref(1, grouping ? CollectionListing::NonEmptyLines : CollectionListing::AllLines)),
                 CollectionListModel::Edit::Done);
        // Position 1 was b in either listing, as there are no empty lines between. The box drops
        // it at once and d moves up into its place.
        QCOMPARE(items(collectionBox()), (QStringList{"a", "d"}));
        QCOMPARE(folders(), (QStringList{a, d}));
        choose(collectionBox(), 1);
        QCOMPARE(panel()->pathLabel()->text(), d);
        m_f->dialogs.answer(QStringLiteral("w"));
        press(Button::Rename);
        const QByteArray g = group.toUtf8();
        // d's line was the third when it was added. The rename must go by the present state of the
        // list, and it leaves a's line alone.
        QCOMPARE(listFile(), g + "|a|" + a.toUtf8() + "\r\n" + g + "|w|" + d.toUtf8() + "\r\n");
        m_f->dialogs.answer(true);
        press(Button::Delete);
        QCOMPARE(listFile(), g + "|a|" + a.toUtf8() + "\r\n");
        QVERIFY(!QFileInfo::exists(d));
        // Taking an entry out through the model edits just the list; b's folder was never offered
        // for deletion and keeps its data.
        QVERIFY(QFileInfo::exists(b + QStringLiteral("/Res/MSabcd")));
    }

    // A write of the list that fails leaves the list, the boxes and the file as they were.
    void failedWriteChangesNothing_data() { grouping_data(); }

    void failedWriteChangesNothing()
    {
        QFETCH(bool, grouping);
        const QByteArray group = grouping ? "A" : "";
        const QByteArray list = group + "|x|/d/x\r\n" + group + "|y|/d/y\r\n";
        start(grouping, list);
        chooseEntry(grouping, 1);
        // Blocked only after start() and the choice, so the list is read normally and the write is
        // the first thing to fail.
        StoreFixture::blockWrites(listPath());
        m_f->dialogs.answer(QStringLiteral("w"));
        press(Button::Rename);
        QCOMPARE(m_f->dialogs.messages().size(), 1);
        // The message ends with the path of the list file, which tells this failure from those
        // about a collection's folder.
        QVERIFY(m_f->dialogs.messages().front().endsWith(QDir::toNativeSeparators(listPath())));
        QCOMPARE(items(collectionBox()), (QStringList{"x", "y"}));

        m_f->dialogs.clear();
        press(Button::Delete);
        QCOMPARE(m_f->dialogs.messages().size(), 1);
        QCOMPARE(m_f->dialogs.asked().size(), size_t(1)); // no data is offered for deletion
        QCOMPARE(items(collectionBox()), (QStringList{"x", "y"}));

        // Written at last, the file holds only what the list held all along.
        StoreFixture::unblockWrites(listPath());
        // Nothing is chosen again: y is still the chosen entry after both failures, and this
        // rename must reach its line.
        m_f->dialogs.clear();
        m_f->dialogs.answer(QStringLiteral("w"));
        press(Button::Rename);
        QCOMPARE(listFile(), group + "|x|/d/x\r\n" + group + "|w|/d/y\r\n");
        QCOMPARE(items(collectionBox()), (QStringList{"x", "w"}));
    }

    // Shared rows for the tests that run in both modes. Qt Test pairs a test with the slot named
    // after it plus "_data", hence the small forwarding slots; a slot with that ending is not run
    // as a test itself.
    void grouping_data()
    {
        QTest::addColumn<bool>("grouping");
        QTest::newRow("grouping") << true;
        QTest::newRow("no grouping") << false;
    }

    void deleteSecondOfThree_data() { grouping_data(); }

    void deleteSecondOfThree()
    {
        QFETCH(bool, grouping);
        const QByteArray list = threeEntries(grouping);
        // Splitting at '\n' leaves the '\r' at the end of each piece, so lines[0] + "\n" is the
        // first line again byte for byte.
        const QList<QByteArray> lines = list.split('\n');
        start(grouping, list);
        const QString y = QDir(dataFolder()).filePath(QStringLiteral("y"));
        const QString z = QDir(dataFolder()).filePath(QStringLiteral("z"));
        chooseEntry(grouping, 1);
        QCOMPARE(panel()->pathLabel()->text(), y);
        // Refusing the question keeps the folder, yet the entry leaves the list all the same: the
        // question concerns the data alone.
        m_f->dialogs.answer(false); // keep the data
        press(Button::Delete);
        QCOMPARE(m_f->dialogs.asked().size(), size_t(1));
        QCOMPARE(m_f->dialogs.asked().front().text, kAskDeleteData);
        QCOMPARE(listFile(), lines[0] + "\n" + lines[2] + "\n");
        QVERIFY(QFileInfo::exists(y + QStringLiteral("/Res/MSabcd")));
        QCOMPARE(items(collectionBox()), (QStringList{"x", "z"}));
        // z moves into the place of the deleted y but must not become chosen by that.
        QCOMPARE(collectionBox()->currentIndex(), -1);

        choose(collectionBox(), 1);
        QCOMPARE(panel()->pathLabel()->text(), z);

        // The former third goes too, its data into the trash.
        m_f->dialogs.clear();
        m_f->dialogs.answer(true);
        press(Button::Delete);
        QCOMPARE(m_f->dialogs.messages(), QStringList{kTrashed});
        QVERIFY(!QFileInfo::exists(z));
        // The trash of the freedesktop layout keeps files under Trash/files, here inside the
        // test's own XDG_DATA_HOME. The folder arrives whole under its own name.
        QVERIFY(QFileInfo::exists(m_home->filePath(QStringLiteral("xdg/Trash/files/z/Res/MSabcd"))));
        QCOMPARE(listFile(), lines[0] + "\n");
        if (grouping) // a group box is emptied only with its last collection
            QCOMPARE(items(groupBox()), QStringList{"A"});
    }

    // The group goes with its last collection, and the group box chooses no other in its place;
    // the groups that still have collections stay listed.
    void deleteLastOfAGroupTakesTheGroupFromTheGroupBox()
    {
        start(true, "A|x|/nowhere/x\r\nB|z|/nowhere/z\r\n");
        // B is the second group and z its one collection, so this deletion empties the group.
        choose(groupBox(), 1);
        choose(collectionBox(), 0);
        press(Button::Delete);
        QCOMPARE(items(groupBox()), QStringList{"A"});
        // Position 1 was current when B left. The box must stand at no entry, with no text, and
        // not slide over to A.
        QCOMPARE(groupBox()->currentIndex(), -1);
        QCOMPARE(groupBox()->currentText(), QString());
        QCOMPARE(collectionBox()->count(), 0);
        QCOMPARE(listFile(), QByteArray("A|x|/nowhere/x\r\n"));

        // The group left is there to choose.
        choose(groupBox(), 0);
        QCOMPARE(items(collectionBox()), QStringList{"x"});
    }

    // The rows differ in the folder that the list entry points to; the test makes all of these
    // folders in each run.
    void deleteRefusesWhatIsNoCollection_data()
    {
        QTest::addColumn<bool>("grouping");
        QTest::addColumn<QString>("kind");
        QTest::newRow("no Res, grouping") << true << "plain";
        QTest::newRow("no Res") << false << "plain";
        QTest::newRow("link, grouping") << true << "link";
        QTest::newRow("link") << false << "link";
        QTest::newRow("no tree file") << false << "notree";
        QTest::newRow("tree file unreadable, grouping") << true << "badtree";
    }

    void deleteRefusesWhatIsNoCollection()
    {
        QFETCH(bool, grouping);
        QFETCH(QString, kind);
        // Each row makes every target and checks them all at the end, so a deletion that strays to
        // a neighbour is noticed too.
        const QString real = collection(QStringLiteral("real"));
        const QString plain = QDir(dataFolder()).filePath(QStringLiteral("plain"));
        QDir().mkpath(plain + QStringLiteral("/inside"));
        const QString link = QDir(dataFolder()).filePath(QStringLiteral("link"));
        QVERIFY(QFile::link(real, link));
        // Res beside the user's own files, with no tree file or with one that does not read.
        const QString notree = QDir(dataFolder()).filePath(QStringLiteral("notree"));
        QDir().mkpath(notree + QStringLiteral("/Res"));
        QDir().mkpath(notree + QStringLiteral("/docs"));
        QFile important(notree + QStringLiteral("/important.txt"));
        QVERIFY(important.open(QIODevice::WriteOnly));
        important.close();
        const QString badtree = collection(QStringLiteral("badtree"));
        {
            // The block closes the file before the program starts. The text replaces the valid
            // tree that collection() wrote, so Res is there and just the tree fails to read.
            QFile f(badtree + QStringLiteral("/SpisTree.txt"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("my notes\r\n");
        }
        const QHash<QString, QString> targets{{"link", link}, {"plain", plain}, {"notree", notree}, {"badtree", badtree}};
        const QString target = targets.value(kind);
        const QByteArray group = grouping ? "A" : "";
        start(grouping, group + "|c|" + target.toUtf8() + "\r\n");
        chooseEntry(grouping, 0);
        // Consent is queued on purpose: if the question were put after all, the deletion would go
        // ahead and the checks below would fail.
        m_f->dialogs.answer(true);
        press(Button::Delete);

        const QHash<QString, QString> whys{
            {"link", QStringLiteral("Путь сборника является символической ссылкой, данные не удалены: ")},
            {"plain", QStringLiteral("Папка не является сборником (в ней нет папки Res), данные не удалены: ")},
            {"notree", QStringLiteral("В папке нет файла дерева сборника, данные не удалены: ")},
            {"badtree", QStringLiteral("Файл дерева сборника не читается, данные не удалены: ")}};
        const QString why = whys.value(kind);
        QCOMPARE(m_f->dialogs.messages(), QStringList{why + QDir::toNativeSeparators(target)});
        QCOMPARE(m_f->dialogs.asked().size(), size_t(1)); // never asked to delete
        QCOMPARE(listFile(), QByteArray()); // the line goes either way
        // Both ends of the link are checked: the link itself must remain, and the collection it
        // leads to must keep its files.
        QVERIFY(QFileInfo(link).isSymLink());
        QVERIFY(QFileInfo::exists(real + QStringLiteral("/Res/MSabcd")));
        QVERIFY(QFileInfo(plain + QStringLiteral("/inside")).isDir());
        QVERIFY(QFileInfo(notree + QStringLiteral("/docs")).isDir());
        QVERIFY(QFileInfo(notree + QStringLiteral("/important.txt")).exists());
        QVERIFY(QFileInfo(notree + QStringLiteral("/Res")).isDir());
        QVERIFY(QFileInfo::exists(badtree + QStringLiteral("/Res/MSabcd")));
        QCOMPARE(m_f->read(badtree + QStringLiteral("/SpisTree.txt")), QByteArray("my notes\r\n"));
    }

    // The data goes where the message says, and what is not the collection's stays.
    void deleteTellsWhereTheDataWent_data()
    {
        QTest::addColumn<bool>("trash");  // a trash that can be made, or none
        QTest::addColumn<bool>("others"); // the user's own files beside the collection
        QTest::addColumn<QString>("message");
        // The %1 is filled with the folder's path in the test. Names of what was kept are listed
        // after it in the order docs, important.txt.
        const QString kept = QStringLiteral("\nВсё, что не относится к сборнику, оставлено в папке: %1\ndocs, important.txt");
        QTest::newRow("trash") << true << false << kTrashed;
        QTest::newRow("no trash") << false << false << kDeleted;
        QTest::newRow("trash, others kept") << true << true << kTrashed + kept;
        QTest::newRow("no trash, others kept") << false << true << kDeleted + kept;
    }

    void deleteTellsWhereTheDataWent()
    {
        QFETCH(bool, trash);
        QFETCH(bool, others);
        QFETCH(QString, message);
        const QString c = collection(QStringLiteral("c"));
        // A file named after the tree file counts as the collection's own: it must go along with
        // it and not be listed among the things kept.
        QFile leftover(c + QStringLiteral("/SpisTree.txt.damaged"));
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.close();
        if (others) {
            QDir().mkpath(c + QStringLiteral("/docs"));
            QFile mine(c + QStringLiteral("/important.txt"));
            QVERIFY(mine.open(QIODevice::WriteOnly));
            mine.write("keep me");
        }
        if (!trash) {
            // A data folder of the desktop where no trash can be made.
            QFile blocker(m_home->filePath(QStringLiteral("blocker")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            // The path leads through a plain file, so no folder can be made there and the data has
            // to be deleted outright. It is changed before start(), and the next init() sets the
            // variable again.
            qputenv("XDG_DATA_HOME", QFile::encodeName(m_home->filePath(QStringLiteral("blocker/xdg"))));
        }
        start(false, "|c|" + c.toUtf8() + "\r\n");
        choose(collectionBox(), 0);
        m_f->dialogs.answer(true);
        // A move or a leftover gone to the wrong place could land in the working folder, so its
        // listing is compared before and after.
        const QStringList currentBefore = QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        press(Button::Delete);
        // Only the rows with files kept have a place for the path; arg() on a text without one
        // would print a warning.
        QCOMPARE(m_f->dialogs.messages(), QStringList{message.contains(QLatin1String("%1"))
                                                          ? message.arg(QDir::toNativeSeparators(c))
                                                          : message});
        QCOMPARE(listFile(), QByteArray());
        QCOMPARE(QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), currentBefore);
        const QString trashed = m_home->filePath(QStringLiteral("xdg/Trash/files"));
        if (others) {
            // Hidden entries are listed too, so nothing of the collection can remain unseen beside
            // the two kept ones.
            QCOMPARE(QDir(c).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     (QStringList{"docs", "important.txt"}));
            QCOMPARE(m_f->read(c + QStringLiteral("/important.txt")), QByteArray("keep me"));
            // When other files keep the folder in place, the collection's parts go to the trash
            // one by one and stand directly in Trash/files. Otherwise the folder goes whole, as
            // Trash/files/c below. Without a trash neither place may hold them.
            QCOMPARE(QFileInfo::exists(trashed + QStringLiteral("/Res/MSabcd")), trash);
            QCOMPARE(QFileInfo::exists(trashed + QStringLiteral("/SpisTree.txt.damaged")), trash);
        } else {
            QVERIFY(!QFileInfo::exists(c));
            QCOMPARE(QFileInfo::exists(trashed + QStringLiteral("/c/SpisTree.txt")), trash);
        }
    }

    void renameCollection_data() { grouping_data(); }

    void renameCollection()
    {
        QFETCH(bool, grouping);
        // The same name twice: the chosen position (without grouping) or the first match.
        const QByteArray list = grouping ? "A|x|/d/1\r\nB|x|/d/2\r\nA|x|/d/3\r\n" : "|x|/d/1\r\n|x|/d/2\r\n";
        start(grouping, list);
        // With grouping, position 0 is the first line of A; without it, position 1 is the second
        // line of the file. A search by name alone would hit the first line in the second case.
        const int position = grouping ? 0 : 1;
        chooseEntry(grouping, position);
        m_f->dialogs.answer(QStringLiteral("w"));
        press(Button::Rename);
        QCOMPARE(m_f->dialogs.asked().front().title, QStringLiteral("Ввод имени"));
        QCOMPARE(m_f->dialogs.asked().front().text, QStringLiteral("Имя сборника->x"));
        QCOMPARE(listFile(), grouping ? QByteArray("A|w|/d/1\r\nB|x|/d/2\r\nA|x|/d/3\r\n")
                                      : QByteArray("|x|/d/1\r\n|w|/d/2\r\n"));
        // The entry changes its text in place and stays chosen, so another command can follow
        // without a new choice.
        QCOMPARE(collectionBox()->itemText(position), QStringLiteral("w"));
        QCOMPARE(collectionBox()->currentText(), QStringLiteral("w"));
    }

    // Entries that read alike are told apart by their folder, and equal ones by their order.
    void editsReachTheChosenOfEqualEntries_data() { grouping_data(); }

    void editsReachTheChosenOfEqualEntries()
    {
        QFETCH(bool, grouping);
        const QByteArray list = grouping ? "A|x|/d/1\r\nB|x|/d/2\r\nA|x|/d/1\r\nA|x|/d/3\r\n"
                                         : "|x|/d/1\r\n|x|/d/2\r\n|x|/d/1\r\n|x|/d/3\r\n";
        start(grouping, list);
        // Group A shows /d/1, /d/1 and /d/3, as B's line is left out, which makes it index 2.
        // Without grouping all four lines are shown and it is index 3.
        const int third = grouping ? 2 : 3; // x in /d/3
        chooseEntry(grouping, third);
        m_f->dialogs.answer(QStringLiteral("w"));
        press(Button::Rename);
        QCOMPARE(listFile(), grouping ? QByteArray("A|x|/d/1\r\nB|x|/d/2\r\nA|x|/d/1\r\nA|w|/d/3\r\n")
                                      : QByteArray("|x|/d/1\r\n|x|/d/2\r\n|x|/d/1\r\n|w|/d/3\r\n"));

        // The second of two equal lines.
        choose(collectionBox(), grouping ? 1 : 2);
        // The first and third lines are equal byte for byte, so neither name nor folder can tell
        // them apart. The choice is the second of the two, and the third line must change while
        // the first stays.
        m_f->dialogs.answer(QStringLiteral("v"));
        press(Button::Rename);
        QCOMPARE(listFile(), grouping ? QByteArray("A|x|/d/1\r\nB|x|/d/2\r\nA|v|/d/1\r\nA|w|/d/3\r\n")
                                      : QByteArray("|x|/d/1\r\n|x|/d/2\r\n|v|/d/1\r\n|w|/d/3\r\n"));

        choose(collectionBox(), grouping ? 2 : 3);
        m_f->dialogs.answer(false);
        press(Button::Delete);
        QCOMPARE(listFile(), grouping ? QByteArray("A|x|/d/1\r\nB|x|/d/2\r\nA|v|/d/1\r\n")
                                      : QByteArray("|x|/d/1\r\n|x|/d/2\r\n|v|/d/1\r\n"));
        // After the deletion the two entries left in A still share the folder /d/1 and differ only
        // by the new name; without grouping the /d/2 entry stands between them.
        QCOMPARE(items(collectionBox()), grouping ? QStringList({"x", "v"}) : QStringList({"x", "x", "v"}));
        QCOMPARE(folders(),
                 grouping ? QStringList({"/d/1", "/d/1"}) : QStringList({"/d/1", "/d/2", "/d/1"}));
    }

    void renameGroupAndMove()
    {
        start(true, "A|x|/d/x\r\nA|y|/d/y\r\nB|z|/d/z\r\n");
        choose(groupBox(), 0);
        m_f->dialogs.answer(QStringLiteral("C"));
        press(Button::RenameGroup);
        QCOMPARE(m_f->dialogs.asked().front().text, QStringLiteral("Имя группы->A"));
        // A group has no line of its own, so renaming it rewrites the first field of both its
        // collections; B's line is untouched.
        QCOMPARE(listFile(), QByteArray("C|x|/d/x\r\nC|y|/d/y\r\nB|z|/d/z\r\n"));
        QCOMPARE(items(groupBox()), (QStringList{"C", "B"}));

        // The renamed group is the chosen one: its collections move.
        choose(groupBox(), 0);
        // Position 0 in the renamed group is x, and its name in the question shows that the choice
        // reached the right entry.
        choose(collectionBox(), 0);
        m_f->dialogs.clear();
        m_f->dialogs.answer(QStringLiteral("B"));
        press(Button::MoveToGroup);
        QCOMPARE(m_f->dialogs.asked().front().text, QStringLiteral("Имя группы|Имя сборника->x"));
        // Moving changes the group field where the line stands: x stays the first line of the file
        // although it now belongs to B.
        QCOMPARE(listFile(), QByteArray("B|x|/d/x\r\nC|y|/d/y\r\nB|z|/d/z\r\n"));
        // The box goes on showing C, the group x has left, so y alone remains in it.
        QCOMPARE(items(collectionBox()), QStringList{"y"});
        choose(collectionBox(), 0);
        QCOMPARE(panel()->pathLabel()->text(), QStringLiteral("/d/y"));
    }

    void openFromTheListAndBack_data() { grouping_data(); }

    void openFromTheListAndBack()
    {
        QFETCH(bool, grouping);
        start(grouping, threeEntries(grouping));
        const QString y = QDir(dataFolder()).filePath(QStringLiteral("y"));
        chooseEntry(grouping, 1);
        press(Button::Open);
        QCOMPARE(collectionDocument().folder(), y);
        // The tree takes the panel's place in the window: one is shown and the other hidden.
        QVERIFY(collectionTree() && collectionTree()->isVisible());
        QVERIFY(panel()->isHidden());
        QCOMPARE(shownTitle(), QStringLiteral("y \u2014 Pramo#"));
        // Opening alone must not rewrite the tree file.
        QCOMPARE(m_f->read(y + QStringLiteral("/SpisTree.txt")), kTree);

        QTest::mouseClick(bars().collectionListButton->visiblePicture(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(panel()->isVisible());
        // On return the names are still listed, but the earlier choice is gone and no prompt
        // replaces it.
        QCOMPARE(collectionBox()->currentIndex(), -1);
        QCOMPARE(collectionBox()->currentText(), QString());
        QCOMPARE(items(collectionBox()), (QStringList{"x", "y", "z"}));
    }

    void openRefusesAFolderThatIsGone()
    {
        // A path inside the data folder that is never made, so the entry is valid and only its
        // folder is absent.
        const QString gone = QDir(dataFolder()).filePath(QStringLiteral("gone"));
        start(false, "|gone|" + gone.toUtf8() + "\r\n");
        choose(collectionBox(), 0);
        press(Button::Open);
        QCOMPARE(m_f->dialogs.messages(),
                 QStringList{QStringLiteral("Папка сборника не найдена: ") + QDir::toNativeSeparators(gone)});
        QVERIFY(!collectionTree());
        QVERIFY(panel()->isVisible());
        // A refused opening must not make the missing folder on its way.
        QVERIFY(!QFileInfo::exists(gone));
    }

    // A click beside the controls says, under the boxes and with no box to close, what to do
    // first; once a collection is chosen the line shows its folder again.
    void surfaceClickAsksForACollectionUntilOneIsChosen()
    {
        start(false, "|x|/d/x\r\n");
        const QString ask = QStringLiteral("Создайте или откройте сборник!");
        // Clicked twice, because a repeated click has to leave the same line standing and still
        // bring up no dialog.
        for (int click = 0; click < 2; ++click)
            QTest::mouseClick(panel(), Qt::LeftButton, {}, QPoint(150, 100));
        QCOMPARE(m_f->dialogs.messages(), QStringList());
        QCOMPARE(panel()->pathLabel()->text(), ask);
        choose(collectionBox(), 0);
        QCOMPARE(panel()->pathLabel()->text(), QStringLiteral("/d/x"));
        // The same click as before, now with a collection chosen: it must not replace the folder
        // with the request.
        QTest::mouseClick(panel(), Qt::LeftButton, {}, QPoint(150, 100));
        QCOMPARE(panel()->pathLabel()->text(), QStringLiteral("/d/x"));
        QCOMPARE(m_f->dialogs.messages(), QStringList());
    }

    // The box's hint names the chosen collection's folder in full, which the path line may cut.
    void collectionBoxHintNamesTheFolder()
    {
        start(false, threeEntries(false));
        const QString hint = QStringLiteral("Имя сборника для загрузки");
        QCOMPARE(collectionBox()->toolTip(), hint);
        choose(collectionBox(), 1);
        // collection() is called here for the path; the folder already exists and gets the same
        // files again. The folder follows the usual hint on a second line.
        QCOMPARE(collectionBox()->toolTip(), hint + QLatin1Char('\n') + QDir::toNativeSeparators(collection(QStringLiteral("y"))));
        // Forgetting the choice must take the folder out of the hint as well, or it would name a
        // collection that is no longer chosen.
        panel()->forgetChosen();
        QCOMPARE(collectionBox()->toolTip(), hint);
    }

    // What "Новый сборник" and "Пример сборника" make stands in the list, and the boxes show it
    // at once: with grouping, a new collection under the name of the folder it was made in and
    // the example among the examples; opened from the list, each is named in the title.
    void madeCollectionsJoinTheList_data()
    {
        QTest::addColumn<bool>("grouping");
        QTest::newRow("grouping") << true;
        QTest::newRow("no grouping") << false;
    }
    void madeCollectionsJoinTheList()
    {
        QFETCH(bool, grouping);
        // One operand has to be a QByteArray before the first plus, since two C strings cannot be
        // joined by it.
        const QByteArray listed = (grouping ? "A" : "") + QByteArray("|x|") + collection(QStringLiteral("x")).toUtf8() + "\r\n";
        start(grouping, listed);
        const QString group = QDir(dataFolder()).filePath(QStringLiteral("Работы"));
        QVERIFY(QDir().mkpath(group));
        // The answers are used in the order queued: first the folder to make the collection in,
        // then its name.
        m_f->dialogs.answer(group);
        m_f->dialogs.answer(QStringLiteral("Отчёт"));
        actionNamed(mainWindow()->actionsMenu(), QStringLiteral("Новый сборник"))->trigger();
        const QString made = QDir(group).filePath(QStringLiteral("Отчёт"));
        QCOMPARE(collectionDocument().folder(), made);
        // With grouping the group field is the last part of the chosen folder's path, so the line
        // begins "Работы|Отчёт|"; without grouping that field stays empty.
        QByteArray expected = listed + (grouping ? "Работы" : "") + "|Отчёт|" + made.toUtf8() + "\r\n";
        QCOMPARE(listFile(), expected);

        // PRAMO_EXAMPLES must be a string literal, as it is joined with the next one at compile
        // time. It names where the example comes from; the program opens its own copy in the data
        // folder.
        mainWindow()->exampleNotebook().setSourceFolder(QStringLiteral(PRAMO_EXAMPLES "/Пример"));
        actionNamed(mainWindow()->helpMenu(), QStringLiteral("Пример сборника"))->trigger();
        const QString example = QDir(dataFolder()).filePath(QStringLiteral("Пример"));
        QCOMPARE(collectionDocument().folder(), example);
        expected += (grouping ? "Примеры" : "") + QByteArray("|Пример|") + example.toUtf8() + "\r\n";
        QCOMPARE(listFile(), expected);
        QVERIFY(m_f->dialogs.messages().isEmpty());

        // The panel gave way to the opened collection, so it is brought back before its boxes are
        // used.
        QTest::mouseClick(bars().collectionListButton->visiblePicture(), Qt::LeftButton, {}, QPoint(5, 5));
        if (grouping) {
            // Groups appear in the order of their lines in the file, which puts the two new ones
            // after A.
            QCOMPARE(items(groupBox()), (QStringList{QStringLiteral("A"), QStringLiteral("Работы"), QStringLiteral("Примеры")}));
            choose(groupBox(), 1);
            QCOMPARE(items(collectionBox()), QStringList{QStringLiteral("Отчёт")});
            choose(collectionBox(), 0);
        } else {
            QCOMPARE(items(collectionBox()), (QStringList{QStringLiteral("x"), QStringLiteral("Отчёт"), QStringLiteral("Пример")}));
            choose(collectionBox(), 1);
        }
        press(Button::Open);
        QCOMPARE(collectionDocument().folder(), made);
        // The example was opened last, so the title also shows that opening from the list has
        // switched back to the first new collection.
        QCOMPARE(shownTitle(), QStringLiteral("Отчёт \u2014 Pramo#"));
    }

    void commandsFollowThePanelAsBuilt()
    {
        start(false, "|x|/d/1\r\n|x|/d/2\r\n");
        // No restart follows, so the panel still has no group box. Commands must go by the way it
        // was built, not by the setting as it is now.
        settings().yes_group = true; // changed in the settings window after the start
        choose(collectionBox(), 1);
        m_f->dialogs.answer(QStringLiteral("w"));
        press(Button::Rename);
        // The second x is renamed, the position chosen among all lines. Counted or searched by
        // group, the first line might have changed instead.
        QCOMPARE(listFile(), QByteArray("|x|/d/1\r\n|w|/d/2\r\n"));
    }
};

// The moc output is included below it because the class with Q_OBJECT is defined in this source
// file and not in a header.
PRAMO_QTEST_MAIN(CollectionListPanelTest)
#include "tst_collection_list_panel.moc"
