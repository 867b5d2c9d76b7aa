#include "qtest_main.h"

#include "helpers/store_fixture.h"
#include "helpers/test_window.h"

#include "collection_list/collection_list_panel.h"
#include "controls/image_button.h"
#include "model/font_convert.h"
#include "model/language_files.h"
#include "model/settings_store.h"
#include "platform/program_folder.h"
#include "settings_window/settings_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QTabWidget>

namespace {

using Target = SettingsWindow::FontTarget;

const QByteArray kTree = "R|0|Раздел|0|\r\nP|1|Текст|1|\r\n";

// The click lands at (5, 5) instead of the centre, which QTest takes by default.
void press(ImageButton *button) { QTest::mouseClick(button->visiblePicture(), Qt::LeftButton, {}, QPoint(5, 5)); }

QAction *settingsAction()
{
    return mainWindow()->actions().action(Command::Settings);
}

// The settings window as the menu command opens it.
SettingsWindow *openWindow()
{
    settingsAction()->trigger();
    return mainWindow()->settingsWindow();
}

// The insertion replaces the selection, so the field ends up holding exactly the given text.
void type(QLineEdit *field, const QString &text)
{
    // keyClicks takes Latin letters only.
    field->selectAll();
    field->insert(text);
}

// Opened without text translation, so the \r\r\n line ends reach the file unchanged; existing
// content is replaced.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// Needs an open settings window, as the pointer is used unchecked. The reference belongs to that
// window, so call this again after closing and reopening instead of keeping the old one.
const SettingsWindow::Controls &controls() { return mainWindow()->settingsWindow()->controls(); }

ImageButton *listButton() { return mainWindow()->actions().button(Command::CollectionList); }

} // namespace

class SettingsWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> m_f;

    StoreFixture &start(const SettingsFile &stored)
    {
        m_f = std::make_unique<StoreFixture>();
        // Building the fixture comes first, and the data folder then in settings() is carried over
        // the assignment below. A path_data in the stored argument is therefore ignored; a test
        // that wants another folder sets it after start().
        const QString dataFolder = settings().path_data;
        settings() = stored;
        settings().path_data = dataFolder;
        m_f->restart();
        return *m_f;
    }

private slots:
    // A file left by the test before would otherwise bring its settings into this one.
    void init() { QFile::remove(settingsFilePath()); }
    void cleanup()
    {
        // The texts are shared by the whole program, so a language applied in one test would last
        // into the next. The fixture goes first, before its texts are replaced.
        m_f.reset();
        texts::loadDefaultTexts();
    }

    // One window at a time, at the main window's left edge and 40 pixels lower; closing it
    // lets the command build a new one.
    void commandOpensOneWindow()
    {
        start({});
        mainWindow()->move(100, 120);
        SettingsWindow *w = openWindow();
        QVERIFY(w);
        QCOMPARE(settingsAction()->text(), QStringLiteral("Настройка"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Настройка"));
        QCOMPARE(w->size(), QSize(400, 280));
        // With the main window at (100, 120) this is (100, 160).
        QCOMPARE(w->pos(), QPoint(mainWindow()->x(), mainWindow()->y() + 40));
        QCOMPARE(w->controls().tabs->tabText(0), QStringLiteral("Общее"));
        QCOMPARE(w->controls().tabs->tabText(1), QStringLiteral("Оформление"));
        QVERIFY(w->isVisible());
        // A second command while the window is open has to return the same one.
        QCOMPARE(openWindow(), w);
        w->close();
        QVERIFY(!mainWindow()->settingsWindow());
        SettingsWindow *next = openWindow();
        // Only the address of w is compared; the closed window itself is not touched.
        QVERIFY(next && next != w);
    }

    // Unticking the list disables the grouping box and keeps its tick and yes_group; scaling
    // governs the scale field the same way.
    void boxesGovernTheirDependents()
    {
        SettingsFile stored;
        stored.yes_spis = true;
        stored.yes_group = true;
        start(stored);
        openWindow();
        const auto &c = controls();
        QVERIFY(c.grouping->isEnabled() && c.grouping->isChecked());
        c.keepList->click();
        QVERIFY(!settings().yes_spis);
        QVERIFY(!c.grouping->isEnabled());
        // The box is disabled but not unticked, so ticking the list again brings the earlier
        // choice back.
        QVERIFY(c.grouping->isChecked());
        QVERIFY(settings().yes_group);
        c.keepList->click();
        QVERIFY(c.grouping->isEnabled());
        c.grouping->click();
        QVERIFY(!settings().yes_group);

        // The stored settings leave yes_mash at its default, so scaling starts off and its field
        // disabled.
        QVERIFY(!c.scale->isEnabled());
        c.scaling->click();
        QVERIFY(settings().yes_mash);
        QVERIFY(c.scale->isEnabled());
        QCOMPARE(c.scale->minimum(), 0);
        QCOMPARE(c.scale->maximum(), 100);
        c.saveWin->click();
        QVERIFY(settings().save_win);
    }

    // Closing forgets what was typed and leaves the file alone; ticks and fonts stay for the
    // next save.
    void closingForgetsTypedFields()
    {
        // These bytes serve twice: closing must leave them as they are, and reopening must show
        // their values in the fields.
        const QByteArray old = "path_data|/old/DataA|\r\r\nname_pdf|Описание.pdf|\r\r\n";
        writeFile(settingsFilePath(), old);
        start({});
        openWindow();
        type(controls().dataFolder, QStringLiteral("/new/data"));
        type(controls().pdfProgram, QStringLiteral("/usr/bin/okular"));
        type(controls().descriptionFile, QStringLiteral("Другое.pdf"));
        // From here on come the changes that outlast closing: a tick and a font, neither of them a
        // typed field.
        controls().saveWin->click();
        controls().fontTarget->setCurrentIndex(int(Target::PlainText));
        m_f->dialogs.answer(QVariant::fromValue(FontChoice{QFont(QStringLiteral("Liberation Serif"), 12)}));
        press(controls().chooseFont);
        mainWindow()->settingsWindow()->close();
        QCOMPARE(m_f->read(settingsFilePath()), old);

        openWindow();
        QCOMPARE(controls().dataFolder->text(), QStringLiteral("/old/DataA"));
        // The old file has no record for the PDF program, so the field comes back empty.
        QCOMPARE(controls().pdfProgram->text(), QString());
        QCOMPARE(controls().descriptionFile->text(), QStringLiteral("Описание.pdf"));
        QVERIFY(controls().saveWin->isChecked());
        press(controls().saveLook);
        const QByteArray saved = m_f->read(settingsFilePath());
        QVERIFY2(saved.startsWith("save_win|"), saved.constData());
        // The record joins face, size, style and colour name with backquotes. The choice was made
        // without a colour and is written as clBlack.
        QVERIFY2(saved.contains("yes_font_simple|Liberation Serif`12`0`clBlack|\r\r\n"), saved.constData());
        QVERIFY2(saved.contains("path_data|/old/DataA|\r\r\n"), saved.constData());
    }

    // The main window's closing save takes the fields of a settings window still open.
    void mainWindowClosingTakesTheOpenFields()
    {
        SettingsFile stored;
        stored.save_win = true;
        start(stored);
        openWindow();
        type(controls().dataFolder, QStringLiteral("/typed/DataA"));
        mainWindow()->resize(900, 600);
        // Lets events run until the resize has been noticed, so that the close below finds a
        // changed layout to save.
        QTRY_VERIFY(mainWindow()->layoutChanged());
        QVERIFY(mainWindow()->close());
        const QByteArray saved = m_f->read(settingsFilePath());
        QVERIFY2(saved.contains("path_data|/typed/DataA|\r\r\n"), saved.constData());
    }

    // What a save took from the fields is what the program goes by once the window is closed:
    // the main window's closing save keeps it instead of putting the old values back.
    void savedFieldsOutliveTheWindow()
    {
        SettingsFile stored;
        stored.save_win = true;
        stored.yes_mash = true;
        stored.edit_up = 10;
        start(stored);
        openWindow();
        type(controls().dataFolder, QStringLiteral("/saved/DataA"));
        type(controls().pdfProgram, QStringLiteral("/usr/bin/okular"));
        controls().scale->selectAll();
        QTest::keyClicks(controls().scale, QStringLiteral("20"));
        press(controls().saveGeneral);
        mainWindow()->settingsWindow()->close();
        QCOMPARE(settings().path_data, QStringLiteral("/saved/DataA"));
        mainWindow()->resize(900, 600);
        QTRY_VERIFY(mainWindow()->layoutChanged());
        QVERIFY(mainWindow()->close());
        const QByteArray saved = m_f->read(settingsFilePath());
        QVERIFY2(saved.contains("edit_up|20|\r\r\npath_data|/saved/DataA|\r\r\npath_pdf|/usr/bin/okular|\r\r\n"),
                 saved.constData());
        // Only the scale waits for the next start; the folders are used from now on.
        QCOMPARE(m_f->dialogs.messages(),
                 QStringList({QStringLiteral("Вступит в силу при следующем запуске программы: Масштаб формы(в процентах)")}));
    }

    // The collection list comes and goes with the save, without a restart; its grouping, once
    // the list is built, waits for the next start.
    void listTakesEffectOnSaving()
    {
        start({});
        QVERIFY(!bars().listPanel->isBuilt());
        QVERIFY(!listButton()->isVisibleTo(mainWindow()));
        openWindow();
        controls().keepList->click();
        controls().grouping->click();
        press(controls().saveGeneral);
        QVERIFY(m_f->read(settingsFilePath()).startsWith("yes_spis|true|\r\r\nyes_group|true|\r\r\n"));
        CollectionListPanel *panel = bars().listPanel;
        QVERIFY(panel->isBuilt());
        QVERIFY(panel->grouping());
        QVERIFY(panel->isVisible());
        QVERIFY(listButton()->isVisibleTo(mainWindow()));
        QCOMPARE(m_f->dialogs.messages(), QStringList());

        controls().grouping->click();
        controls().keepList->click();
        press(controls().saveGeneral);
        QVERIFY(!panel->isVisible());
        QVERIFY(!listButton()->isVisibleTo(mainWindow()));
        controls().keepList->click();
        press(controls().saveGeneral);
        QVERIFY(panel->isVisible());
        QCOMPARE(m_f->dialogs.messages(),
                 QStringList({QStringLiteral("Вступит в силу при следующем запуске программы: Использовать группировку")}));
    }

    // An empty folder leaves the field untouched, and the expected path is then the one the test
    // puts in settings(). The name_pdf record appears in both rows although the test never sets
    // it.
    void savesTheFileByteForByte_data()
    {
        QTest::addColumn<bool>("scaling");
        QTest::addColumn<bool>("fromLookTab");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QByteArray>("expected");
        // The scale of 35 is typed here too, but with scaling turned off again neither yes_mash
        // nor edit_up may be written.
        QTest::newRow("scaling off writes no scale")
            << false << false << QString()
            << QByteArray("path_data|/stored/DataA|\r\r\nname_pdf|Описание.pdf|\r\r\n");
        QTest::newRow("scaling on, typed folder")
            << true << true << QStringLiteral("/typed/Данные")
            << QByteArray("yes_mash|true|\r\r\nedit_up|35|\r\r\npath_data|/typed/Данные|\r\r\n"
                          "name_pdf|Описание.pdf|\r\r\n");
    }

    void savesTheFileByteForByte()
    {
        QFETCH(bool, scaling);
        QFETCH(bool, fromLookTab);
        QFETCH(QString, folder);
        QFETCH(QByteArray, expected);
        start({});
        settings().path_data = QStringLiteral("/stored/DataA");
        openWindow();
        const auto &c = controls();
        // A scale typed with scaling on, which is then left on or turned off again.
        c.scaling->click();
        c.scale->selectAll();
        QTest::keyClicks(c.scale, QStringLiteral("35"));
        if (!scaling)
            c.scaling->click();
        if (!folder.isEmpty())
            type(c.dataFolder, folder);
        press(fromLookTab ? c.saveLook : c.saveGeneral);
        QCOMPARE(m_f->read(settingsFilePath()), expected);
        // What was saved is what the program goes by, and what waits for the next start is said.
        QCOMPARE(settings().edit_up, quint8(scaling ? 35 : 0));
        if (!folder.isEmpty())
            QCOMPARE(settings().path_data, folder);
        QCOMPARE(m_f->dialogs.messages(),
                 scaling ? QStringList({QStringLiteral("Вступит в силу при следующем запуске программы: "
                                                       "Вкл. масштабирование")})
                         : QStringList());
    }

    void untouchedValuesAreSavedAsRead_data()
    {
        QTest::addColumn<QByteArray>("file");
        // Every setting the window shows, each beyond what the window would offer or show of it
        // where it can be: a scale above the field's top, sizes the scaling replaces on screen,
        // colours by name and by number.
        QTest::newRow("every setting")
            << QByteArray("save_win|600`1000`300`|\r\r\nyes_spis|true|\r\r\nyes_group|true|\r\r\n"
                          "yes_font_tree|DejaVu Sans`9`5`$00123456|\r\r\nyes_font_simple|Arial`10`0`clNavy|\r\r\n"
                          "yes_font_format|Liberation Serif`14`2`clWindowText|\r\r\n"
                          "yes_mash|true|\r\r\nedit_up|150|\r\r\npath_data|/data/Сборники|\r\r\n"
                          "path_pdf|/usr/bin/evince|\r\r\nname_pdf|Описание.pdf|\r\r\nname_lang|Other.lang|\r\r\n");
        QTest::newRow("the highest scale") << QByteArray("yes_mash|true|\r\r\nedit_up|255|\r\r\npath_data|/d|\r\r\n"
                                                          "name_pdf|Описание.pdf|\r\r\n");
        QTest::newRow("a text longer than a line edit takes")
            << QByteArray("path_data|/d|\r\r\nname_pdf|" + QByteArray(40000, 'x') + ".pdf|\r\r\n");
    }

    // Opened and saved at once, the window writes back the file it was started with.
    void untouchedValuesAreSavedAsRead()
    {
        QFETCH(QByteArray, file);
        writeFile(settingsFilePath(), file);
        start({});
        settings() = SettingsFile();
        m_f->restart();
        openWindow();
        press(controls().saveGeneral);
        QCOMPARE(m_f->read(settingsFilePath()), file);
    }

    // BUTT puts the chosen program's full path in the field; a cancel leaves it.
    void choosesThePdfProgram()
    {
        start({});
        openWindow();
        m_f->dialogs.answer(QStringLiteral("/usr/bin/evince"));
        press(controls().choosePdf);
        QCOMPARE(controls().pdfProgram->text(), QStringLiteral("/usr/bin/evince"));
        // Just one answer was queued, so this second request finds none and counts as a cancel.
        press(controls().choosePdf);
        QCOMPARE(controls().pdfProgram->text(), QStringLiteral("/usr/bin/evince"));
        const auto &asked = m_f->dialogs.asked();
        QCOMPARE(int(asked.size()), 2);
        QCOMPARE(asked[0].kind, QStringLiteral("open"));
        QCOMPARE(asked[0].title, QStringLiteral("Программа чтения pdf файла"));
        // The chosen path is only in the field so far; settings() does not have it.
        QVERIFY(settings().path_pdf.isEmpty());
    }

    void fontWithoutTargetDoesNothing()
    {
        start({});
        openWindow();
        // An answer is queued although none should be needed: if the dialog did open, the font
        // would be taken and the checks below would notice.
        m_f->dialogs.answer(QVariant::fromValue(FontChoice{QFont(QStringLiteral("Liberation Serif"), 12)}));
        press(controls().chooseFont);
        QVERIFY(m_f->dialogs.asked().empty());
        QVERIFY(!settings().yes_font_tree && !settings().yes_font_simple && !settings().yes_font_format);
        QCOMPARE(controls().fontDescription->text(), QString());
    }

    void resetFont_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("fontSet");
        QTest::newRow("no target") << int(Target::None) << false;
        QTest::newRow("target without a font") << int(Target::FormattedText) << false;
        QTest::newRow("target with a font") << int(Target::FormattedText) << true;
    }

    // RESET shows "По умолчанию" and discards the target's font only; the other fonts stay.
    void resetFont()
    {
        QFETCH(int, target);
        QFETCH(bool, fontSet);
        // This font always goes to yes_font_simple, which is never the target, to show that RESET
        // leaves other fonts alone.
        const FontSpec serif{QStringLiteral("Liberation Serif"), 12, 0, Colors::Black};
        SettingsFile stored;
        stored.yes_font_simple = serif;
        if (fontSet)
            stored.yes_font_format = serif;
        start(stored);
        openWindow();
        const auto &c = controls();
        c.fontTarget->setCurrentIndex(target);
        // No target shows nothing, a target with a font shows face and size, and one without shows
        // the default wording.
        QCOMPARE(c.fontDescription->text(), target == int(Target::None) ? QString() : (fontSet ? QStringLiteral("Liberation Serif 12") : QStringLiteral("По умолчанию")));
        press(c.resetFont);
        // Holds for all three rows, so RESET changes the description even when no target is
        // chosen.
        QCOMPARE(c.fontDescription->text(), QStringLiteral("По умолчанию"));
        QCOMPARE(c.fontColor->text(), QString());
        QCOMPARE(settings().yes_font_simple, std::optional<FontSpec>(serif));
        QVERIFY(!settings().yes_font_format);
        QVERIFY(m_f->dialogs.asked().empty());
    }

    // A font chosen for "Список" is on the open tree at once, with its colour; RESET gives the
    // tree its container's font back.
    void treeFontReachesTheOpenTree()
    {
        StoreFixture &f = start({});
        f.open(f.makeCollection(QStringLiteral("Дом"), kTree));
        QVERIFY(collectionTree());
        // Taken before any font is chosen, as the reference for what RESET has to restore.
        const QFont container = collectionTree()->font();
        openWindow();
        const auto &c = controls();
        c.fontTarget->setCurrentIndex(int(Target::Tree));
        QCOMPARE(c.fontDescription->text(), QStringLiteral("По умолчанию"));
        QFont chosen(QStringLiteral("Liberation Serif"), 15);
        chosen.setItalic(true);
        f.dialogs.answer(QVariant::fromValue(FontChoice{chosen, QColor(Qt::red)}));
        press(c.chooseFont);

        QCOMPARE(collectionTree()->font().family(), QStringLiteral("Liberation Serif"));
        QCOMPARE(collectionTree()->font().pointSize(), 15);
        QVERIFY(collectionTree()->font().italic());
        QCOMPARE(collectionTree()->palette().color(QPalette::Text), QColor(Qt::red));
        QCOMPARE(settings().yes_font_tree->face, QStringLiteral("Liberation Serif"));
        QCOMPARE(c.fontDescription->text(), QStringLiteral("Liberation Serif 15"));
        QCOMPARE(c.fontColor->text(), QStringLiteral("цвет"));
        QCOMPARE(c.fontColor->palette().color(QPalette::WindowText), QColor(Qt::red));
        // The colour sample follows the description's actual width, which changes with the font's
        // name. A description at x 10 and 120 wide puts it at 133.
        QCOMPARE(c.fontColor->x(), c.fontDescription->x() + c.fontDescription->width() + 3);

        press(c.resetFont);
        QVERIFY(!settings().yes_font_tree);
        QCOMPARE(collectionTree()->font(), container);
        QVERIFY(collectionTree()->palette().color(QPalette::Text) != QColor(Qt::red));
    }

    // The box offers the built-in Russian and the language files found; the choice is saved and
    // gives the next start its texts.
    void languageChoiceAppliesAtTheNextStart()
    {
        const QString english = QFileInfo(QStringLiteral(PRAMO_APP_PATH)).dir().filePath(QStringLiteral("English.lang"));
        const QString own = programFilePath(QStringLiteral("English.lang"));
        QFile::remove(own);
        QVERIFY2(QFile::copy(english, own), qPrintable(english));
        StoreFixture &f = start({});
        openWindow();
        QComboBox *box = controls().language;
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->itemText(0), QStringLiteral("Русский"));
        QCOMPARE(box->itemText(1), QStringLiteral("English"));
        QCOMPARE(box->currentIndex(), 0);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down);
        press(controls().saveGeneral);
        QVERIFY(f.read(settingsFilePath()).endsWith("name_lang|English.lang|\r\r\n"));
        QCOMPARE(f.dialogs.messages(),
                 QStringList({QStringLiteral("Вступит в силу при следующем запуске программы: Имя языкового файла")}));
        mainWindow()->settingsWindow()->close();

        // The next start, as the program's start does it.
        SettingsFile next;
        QCOMPARE(readSettingsFile(next, settingsFilePath()), 0);
        QVERIFY(applyLanguage(next.name_lang));
        f.restart();
        QCOMPARE(mainWindow()->actionsMenu()->title(), QStringLiteral("Actions"));
        QCOMPARE(settingsAction()->text(), QStringLiteral("Settings"));
        openWindow();
        QCOMPARE(controls().language->currentIndex(), 1);
        QCOMPARE(controls().tabs->tabText(0), QStringLiteral("General"));
        // The built-in description shows as the language's own, and is stored as it was read.
        QCOMPARE(controls().descriptionFile->text(), QStringLiteral("Description.pdf"));

        // Back to the built-in texts: the key goes from the file.
        controls().language->setFocus();
        QTest::keyClick(controls().language, Qt::Key_Up);
        press(controls().saveGeneral);
        QVERIFY(!f.read(settingsFilePath()).contains("name_lang"));
        QVERIFY(f.read(settingsFilePath()).contains("name_pdf|Описание.pdf|"));
        QFile::remove(own);
    }
};

PRAMO_QTEST_MAIN(SettingsWindowTest)
#include "tst_settings_window.moc"
