#include "qtest_main.h"

#include "helpers/store_fixture.h"

#include "app/tform1.h"
#include "controls/butg.h"
#include "controls/tform11.h"
#include "formats/picture_records.h"
#include "model/collection_model.h"
#include "model/tree_node.h"
#include "store/collection_commands.h"
#include "store/collection_store.h"
#include "store/collection_tree.h"
#include "store/node_data.h"
#include "store/node_viewers.h"
#include "store/store_state.h"
#include "store/tree_editing.h"
#include "store/tscrool.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

const QByteArray kTree = "R|0|Раздел|0|\r\nP|1|Текст|1|\r\nP|1|Другой|1|\r\nP|1|Третий|1|\r\n";

QString dataFileOf(const StoreFixture &f, const QString &rows)
{
    return QDir(collection_state().current_collection_path)
        .filePath(QStringLiteral("Res/") + f.node(rows)->data()->fileName());
}

void setKind(StoreFixture &f, const QString &rows, int kind)
{
    f.select(rows);
    data_kind_box->setCurrentIndex(kind);
    SetNodeData();
}

// Typing at the end of the shown plain text (QTest's key clicks know only ASCII).
void type(const QString &text)
{
    current_plain_viewer->moveCursor(QTextCursor::End);
    current_plain_viewer->insertPlainText(text);
}

QImage picture(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

} // namespace

class NodeDataTest : public QObject {
    Q_OBJECT

    QString m_folder;

    void openFixture(StoreFixture &f)
    {
        m_folder = f.makeCollection(QStringLiteral("Дом"), kTree);
        f.open(m_folder);
    }

private slots:
    void plainTextIsSavedWhenLeavingTheNode()
    {
        StoreFixture f;
        openFixture(f);
        setKind(f, QStringLiteral("0/0"), 0);
        QCOMPARE(f.node(QStringLiteral("0/0"))->data()->data_ref, QStringLiteral("MS@"));
        QVERIFY(f.window->findt->isVisible());
        type(QStringLiteral("Покупки"));
        QVERIFY(collection_state().data_changed);
        f.select(QStringLiteral("0/1"));
        const QString ref = f.node(QStringLiteral("0/0"))->data()->data_ref;
        QVERIFY(ref.startsWith(QLatin1String("MS@MS")));
        QCOMPARE(ref.size(), 9);
        QVERIFY(f.treeFile(m_folder).contains(("P|1|Текст|2|" + ref + "\r\n").toUtf8()));
        const QByteArray data = f.read(dataFileOf(f, QStringLiteral("0/0")));
        QVERIFY(data.startsWith("@&|"));
        QVERIFY(data.endsWith("\r\nПокупки\r\n"));
        QVERIFY(!collection_state().data_changed);

        // Edited again and the window closed: saved without a question, into the same file.
        f.select(QStringLiteral("0/0"));
        type(QStringLiteral(" и ещё"));
        f.window->close();
        QCOMPARE(f.node(QStringLiteral("0/0"))->data()->data_ref, ref);
        QVERIFY(f.read(dataFileOf(f, QStringLiteral("0/0"))).endsWith("\r\nПокупки и ещё\r\n"));
        QVERIFY(std::none_of(f.dialogs.asked().begin(), f.dialogs.asked().end(),
                             [](const auto &a) { return a.kind == QLatin1String("confirm"); }));
    }

    void formattedTextRoundTrip()
    {
        StoreFixture f;
        openFixture(f);
        setKind(f, QStringLiteral("0/1"), 1);
        QTextEdit *editor = current_rich_viewer;
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        bold.setForeground(QColor(200, 0, 0));
        QTextCursor c(editor->document());
        c.insertText(QStringLiteral("Обычный "));
        c.insertText(QStringLiteral("жирный красный"), bold);
        f.select(QStringLiteral("0/0"));
        QVERIFY(f.read(dataFileOf(f, QStringLiteral("0/1"))).startsWith("{\\rtf1"));

        // A fresh window reads the file back.
        f.reopen(m_folder);
        f.select(QStringLiteral("0/1"));
        QTextEdit *back = current_rich_viewer;
        QVERIFY(back && back->isVisible());
        QCOMPARE(back->toPlainText(), QStringLiteral("Обычный жирный красный"));
        QTextCursor probe(back->document());
        probe.setPosition(12);
        QCOMPARE(probe.charFormat().fontWeight(), int(QFont::Bold));
        QCOMPARE(probe.charFormat().foreground().color(), QColor(200, 0, 0));
        probe.setPosition(3);
        QCOMPARE(probe.charFormat().fontWeight(), int(QFont::Normal));
    }

    void picturesKeepSizesAndTexts()
    {
        StoreFixture f;
        openFixture(f);
        setKind(f, QStringLiteral("0/2"), 2);
        QVERIFY(f.window->load_im->isVisible());
        QVERIFY(!f.window->copy_text->isVisible());
        TScrool *pane = current_image_pane;
        QVERIFY(pane->AddPicture(picture(60, 40, Qt::blue)));
        QVERIFY(pane->AddPicture(picture(30, 20, Qt::green)));
        pane->ResizePicture(0, 30, 20, true);
        pane->DrawImageText(FontSpec{QStringLiteral("Arial"), 9, FontSpec::Bold, 0xFFFFFF}, 1, QStringLiteral("Подпись"));
        QTest::mouseClick(f.window->write_dat->visiblePicture(), Qt::LeftButton);
        const PictureRecords saved = ReadPictureRecords(f.read(dataFileOf(f, QStringLiteral("0/2"))));
        QCOMPARE(saved.records.size(), 2);
        QCOMPARE(saved.records[0].picture.size(), QSize(60, 40)); // the source copy is stored
        QCOMPARE(saved.records[0].displaySize, std::optional<QSize>(QSize(30, 20)));
        QCOMPARE(saved.records[1].text, QStringLiteral("Подпись"));

        f.reopen(m_folder);
        f.select(QStringLiteral("0/2"));
        TScrool *back = current_image_pane;
        QVERIFY(back && back->isVisible());
        QCOMPARE(back->count(), 2);
        QCOMPARE(back->displayedImage(0).size(), QSize(30, 20));
        QCOMPARE(back->sourceCopy(0)->size(), QSize(60, 40));
        QCOMPARE(back->imageText(1), QStringLiteral("Подпись"));
        QVERIFY(back->displayedImage(1) != picture(30, 20, Qt::green).convertToFormat(back->displayedImage(1).format()));
    }

    // A text written on a picture is an edit: leaving the node saves it.
    void textOnAPictureIsSavedWhenLeavingTheNode()
    {
        StoreFixture f;
        openFixture(f);
        setKind(f, QStringLiteral("0/2"), 2);
        QVERIFY(current_image_pane->AddPicture(picture(40, 20, Qt::blue)));
        QVERIFY(SaveSelectedNodeData());
        QVERIFY(!collection_state().data_changed);
        current_image_pane->DrawImageText(FontSpec{QStringLiteral("Arial"), 9, 0, 0xFFFFFF}, 0, QStringLiteral("Надпись"));
        QVERIFY(collection_state().data_changed);
        f.select(QStringLiteral("0/0"));
        const PictureRecords saved = ReadPictureRecords(f.read(dataFileOf(f, QStringLiteral("0/2"))));
        QCOMPARE(saved.records.size(), 1);
        QCOMPARE(saved.records[0].text, QStringLiteral("Надпись"));
    }

    // The kind chosen for one node is not offered for the next: the chooser starts empty on every
    // node, and SET_DATA waits for a choice.
    void kindChooserStartsEmptyOnEveryNode()
    {
        StoreFixture f;
        openFixture(f);
        f.select(QStringLiteral("0/0"));
        QVERIFY(data_kind_box->isEnabled());
        QVERIFY(!f.window->set_data->isEnabled());
        data_kind_box->setCurrentIndex(2);
        QVERIFY(f.window->set_data->isEnabled());
        f.select(QStringLiteral("0/1"));
        QCOMPARE(data_kind_box->currentIndex(), -1);
        QVERIFY(data_kind_box->isEnabled());
        QVERIFY(!f.window->set_data->isEnabled());
        QCOMPARE(f.window->set_data->shownState(), ButG::State::Disabled);
        data_kind_box->setCurrentIndex(1);
        QCOMPARE(f.window->set_data->shownState(), ButG::State::Normal);
        f.select(QStringLiteral("0"));
        QCOMPARE(data_kind_box->currentIndex(), -1);
        QVERIFY(!data_kind_box->isEnabled() && !f.window->set_data->isEnabled());
    }

    void deletingTheMiddlePictureSavesTwoInOrder()
    {
        StoreFixture f;
        openFixture(f);
        setKind(f, QStringLiteral("0/2"), 2);
        TScrool *pane = current_image_pane;
        for (QColor c : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)})
            pane->AddPicture(picture(10, 10, c));
        pane->SelectPicture(pane->pictureControl(1));
        pane->EditPictures(TScrool::Delete);
        QVERIFY(SaveSelectedNodeData());
        const PictureRecords saved = ReadPictureRecords(f.read(dataFileOf(f, QStringLiteral("0/2"))));
        QCOMPARE(saved.records.size(), 2);
        QCOMPARE(QColor(saved.records[0].picture.pixel(5, 5)), QColor(Qt::red));
        QCOMPARE(QColor(saved.records[1].picture.pixel(5, 5)), QColor(Qt::blue));
    }

    void loadPictureAndExport()
    {
        StoreFixture f;
        openFixture(f);
        setKind(f, QStringLiteral("0/2"), 2);
        const QString png = f.root() + QStringLiteral("/photo.jpg"); // a PNG under another name
        QVERIFY(picture(12, 8, Qt::red).save(png, "PNG"));
        f.dialogs.answer(png);
        QTest::mouseClick(f.window->load_im->visiblePicture(), Qt::LeftButton);
        QCOMPARE(current_image_pane->count(), 1);
        QCOMPARE(f.dialogs.asked().back().kind, QStringLiteral("picture"));
        QCOMPARE(f.dialogs.asked().back().title, QStringLiteral("Выбор файла изображения для открытия"));

        current_image_pane->SelectPicture(current_image_pane->pictureControl(0));
        const QString exported = f.root() + QStringLiteral("/out.png");
        f.dialogs.answer(exported);
        QTest::mouseClick(f.window->write_dat_out->visiblePicture(), Qt::LeftButton);
        QCOMPARE(QImage(exported).size(), QSize(12, 8));

        while (current_image_pane->count() < TScrool::kCapacity)
            current_image_pane->AddPicture(picture(2, 2, Qt::gray));
        const size_t asked = f.dialogs.asked().size();
        QTest::mouseClick(f.window->load_im->visiblePicture(), Qt::LeftButton);
        QCOMPARE(f.dialogs.asked().size(), asked); // a full pane asks nothing

        setKind(f, QStringLiteral("0/0"), 0);
        type(QStringLiteral("строка 1\nстрока 2"));
        f.dialogs.answer(f.root() + QStringLiteral("/out.txt"));
        ExportNodeData();
        QCOMPARE(f.read(f.root() + QStringLiteral("/out.txt")), QByteArray("строка 1\r\nстрока 2\r\n"));
    }

    void missingDataFileIsReported()
    {
        StoreFixture f;
        m_folder = f.makeCollection(QStringLiteral("Дом"), "R|0|Р|0|\r\nP|1|Нет файла|2|MS@MSzzzz\r\n");
        f.open(m_folder);
        f.select(QStringLiteral("0/0"));
        QVERIFY(f.dialogs.messages().last().startsWith(QStringLiteral("На диске отсутствуют данные-")));
        QVERIFY(!current_plain_viewer->isVisible());
    }

    void dataReferenceOutsideResIsNeverFollowed()
    {
        StoreFixture f;
        m_folder = f.makeCollection(QStringLiteral("Дом"), "R|0|Р|0|\r\nP|1|Чужой|2|MS@../../secret\r\n");
        QFile secret(f.root() + QStringLiteral("/secret"));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("@&|Arial|10|0|clBlack\r\nтайна\r\n");
        secret.close();
        f.open(m_folder);
        f.select(QStringLiteral("0/0"));
        QVERIFY(current_plain_viewer->toPlainText().isEmpty());
        type(QStringLiteral("своё"));
        QVERIFY(SaveSelectedNodeData());
        const QString ref = f.node(QStringLiteral("0/0"))->data()->data_ref;
        QVERIFY(ref.startsWith(QLatin1String("MS@MS")) && !ref.contains(QLatin1Char('/')));
        QVERIFY(f.read(secret.fileName()).contains("тайна"));
        f.dialogs.answer(true);
        EditTree(6);
        QVERIFY(QFileInfo::exists(secret.fileName()));
    }

    void treeEditRefusals()
    {
        StoreFixture f;
        openFixture(f);
        CollectionModel &m = collection_model();
        const QByteArray before = m.treeFileBytes();
        f.select(QStringLiteral("0/0"));
        EditTree(2); // first child: no move up
        f.select(QStringLiteral("0/2"));
        EditTree(3); // last child: no move down
        f.select(QStringLiteral("0"));
        EditTree(4); // a section is not cut
        QCOMPARE(m.treeFileBytes(), before);
        QVERIFY(!m.cutNode());

        setKind(f, QStringLiteral("0/0"), 0);
        data_kind_box->setCurrentIndex(1);
        SetNodeData(); // already carries data
        QCOMPARE(f.node(QStringLiteral("0/0"))->data()->data_ref, QStringLiteral("MS@"));
        EditTree(1); // no subsection under a node with data
        QCOMPARE(f.node(QStringLiteral("0/0"))->childCount(), 0);

        f.select(QStringLiteral("0"));
        data_kind_box->setEnabled(true);
        data_kind_box->setCurrentIndex(0);
        SetNodeData(); // a section never carries data
        QVERIFY(!f.node(QStringLiteral("0"))->hasData());

        // Paste into the cut node's own subtree is refused with a notice.
        f.select(QStringLiteral("0/1"));
        EditTree(1);
        f.select(QStringLiteral("0/1"));
        EditTree(4);
        f.select(QStringLiteral("0/1/0"));
        EditTree(5);
        QVERIFY(notice_window->isVisible());
        QVERIFY(m.cutNode());
        f.select(QStringLiteral("0/1"));
        EditTree(5); // onto itself: the cut is cancelled
        QVERIFY(!m.cutNode());
        QCOMPARE(f.node(QStringLiteral("0/1"))->caption(), QStringLiteral("Другой"));
    }

    void deleteAsksItsQuestions()
    {
        StoreFixture f;
        openFixture(f);
        setKind(f, QStringLiteral("0/0"), 0);
        type(QStringLiteral("текст"));
        f.select(QStringLiteral("0/1"));
        const QString file = dataFileOf(f, QStringLiteral("0/0"));
        QVERIFY(QFileInfo::exists(file));

        f.select(QStringLiteral("0/0"));
        f.dialogs.clear();
        f.dialogs.answer(false);
        EditTree(6);
        QCOMPARE(f.dialogs.asked().back().text, QStringLiteral("Узел имеет данные. Всё равно удалить?"));
        QVERIFY(QFileInfo::exists(file));
        f.dialogs.answer(true);
        EditTree(6);
        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(f.node(QStringLiteral("0"))->childCount(), 2);
        QCOMPARE(NodeViewers::instance().count(), 0);

        // Data never saved: no question.
        setKind(f, QStringLiteral("0/0"), 1);
        f.dialogs.clear();
        EditTree(6);
        QVERIFY(f.dialogs.asked().empty());
        QCOMPARE(f.node(QStringLiteral("0"))->childCount(), 1);

        // No data: the plain question.
        f.select(QStringLiteral("0/0"));
        f.dialogs.answer(false);
        EditTree(6);
        QCOMPARE(f.dialogs.asked().back().text, QStringLiteral("Удалить узел?"));
        QCOMPARE(f.node(QStringLiteral("0"))->childCount(), 1);
    }

    void failedSaveKeepsTheChangeForTheNextTry()
    {
        StoreFixture f;
        openFixture(f);
        setKind(f, QStringLiteral("0/0"), 0);
        type(QStringLiteral("важное"));
        // A folder in the file's place makes every write fail.
        const QString res = m_folder + QStringLiteral("/Res");
        QDir(res).removeRecursively();
        QFile blocker(res);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(!SaveSelectedNodeData());
        QVERIFY(collection_state().data_changed);
        QVERIFY(!f.dialogs.messages().isEmpty());

        // Leaving the node fails too; once the disk is right again the closing save writes it.
        f.select(QStringLiteral("0/1"));
        QVERIFY(collection_state().data_changed);
        QVERIFY(QFile::remove(res));
        QVERIFY(QDir().mkpath(res));
        f.window->close();
        QVERIFY(f.read(dataFileOf(f, QStringLiteral("0/0"))).endsWith("\r\nважное\r\n"));
        QVERIFY(!collection_state().data_changed);
    }

    // PRAMO_SHOTS=DIR saves what a user sees on the way through a small notebook.
    void screenshots()
    {
        const QString dir = qEnvironmentVariable("PRAMO_SHOTS");
        if (dir.isEmpty())
            QSKIP("PRAMO_SHOTS is not set");
        StoreFixture f;
        openFixture(f);
        collectionTree()->expandAll();
        setKind(f, QStringLiteral("0/0"), 0);
        type(QStringLiteral("Купить хлеб, молоко и яблоки.\nПозвонить маме в субботу.\n\tС отступом."));
        f.window->grab().save(dir + QStringLiteral("/plain.png"));
        setKind(f, QStringLiteral("0/1"), 1);
        QTextCursor c(current_rich_viewer->document());
        QTextCharFormat big;
        big.setFontPointSize(16);
        big.setFontWeight(QFont::Bold);
        c.insertText(QStringLiteral("Заголовок\n"), big);
        QTextCharFormat red;
        red.setForeground(Qt::red);
        red.setFontItalic(true);
        c.insertText(QStringLiteral("Обычный текст и "), QTextCharFormat());
        c.insertText(QStringLiteral("красный курсив"), red);
        f.window->grab().save(dir + QStringLiteral("/rich.png"));
        setKind(f, QStringLiteral("0/2"), 2);
        QImage a(200, 120, QImage::Format_RGB32);
        a.fill(QColor(90, 140, 200));
        QImage b(160, 100, QImage::Format_RGB32);
        b.fill(QColor(120, 190, 90));
        current_image_pane->AddPicture(a);
        current_image_pane->AddPicture(b);
        current_image_pane->DrawImageText(FontSpec{QStringLiteral("Arial"), 12, FontSpec::Bold, 0xFFFFFF}, 0,
                                          QStringLiteral("Подпись"));
        current_image_pane->SelectPicture(current_image_pane->pictureControl(1));
        f.window->grab().save(dir + QStringLiteral("/pictures.png"));
        f.open(f.root());
        notice_window->grab().save(dir + QStringLiteral("/notice.png"));
    }
};

PRAMO_QTEST_MAIN(NodeDataTest)
#include "tst_node_data.moc"
