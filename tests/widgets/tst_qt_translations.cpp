/*
 * Checks that Qt's own texts turn Russian once installQtTranslations() has run, first on message
 * box buttons and then in a real file dialog. The button test compares the English text before
 * installing, so it has to come ahead of anything that installs the translations; Qt Test runs the
 * slots in declaration order. The dialog test measures from a timer callback while openFile()
 * blocks, and the callback leaves its findings in captured locals that are checked after the call
 * returns.
 */
#include "qtest_main.h"

#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_translations.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <QMessageBox>
#include <QPushButton>

namespace {

QString buttonText(const QMessageBox &box, QMessageBox::StandardButton which)
{
    // Button texts can carry a mnemonic marker, so "&Yes" is compared as "Yes"; text() returns a
    // copy and the button keeps its marker.
    return box.button(which)->text().remove(QLatin1Char('&'));
}

} // namespace

class QtTranslationsTest : public QObject {
    Q_OBJECT
private slots:
    // The standard buttons speak Russian once Qt's own translations are in.
    void standardButtonsAreRussian()
    {
        {
            // The English baseline shows that the Russian texts below come from the install and
            // were not there already.
            QMessageBox box(QMessageBox::Question, QStringLiteral("Pramo#"), QStringLiteral("?"),
                            QMessageBox::Yes | QMessageBox::No);
            QCOMPARE(buttonText(box, QMessageBox::Yes), QStringLiteral("Yes"));
        }
        QVERIFY2(installQtTranslations(), "qtbase_ru.qm is missing: scripts/setup installs qt6-translations-l10n");
        QMessageBox box(QMessageBox::Question, QStringLiteral("Pramo#"), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(buttonText(box, QMessageBox::Yes), QStringLiteral("Да"));
        QCOMPARE(buttonText(box, QMessageBox::No), QStringLiteral("Нет"));
        QCOMPARE(buttonText(box, QMessageBox::Cancel), QStringLiteral("Отмена"));
    }

    // The file dialog names a folder's type in Russian too, and its columns show a type and a
    // date whole, also when the user widens the dialog.
    void fileDialogIsRussianAndShowsItsColumnsWhole()
    {
        QVERIFY(installQtTranslations());
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Письма")));
        QFile file(dir.filePath(QStringLiteral("Заметка с длинным именем.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        QString folderType;
        QStringList cut;
        // Queued before openFile() because that call blocks; the callback fires inside the
        // dialog's own event loop.
        QTimer::singleShot(0, [&] {
            QFileDialog *dialog = nullptr;
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *d = qobject_cast<QFileDialog *>(top); d && d->isVisible())
                    dialog = d;
            }
            QVERIFY(dialog);
            auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
            QVERIFY(view);
            const QAbstractItemModel *m = view->model();
            // The file model fills in asynchronously, so this keeps handling events until both the
            // folder and the file are listed.
            QTRY_COMPARE(m->rowCount(view->rootIndex()), 2);
            for (const int width : {dialog->width(), 900}) {
                dialog->resize(width, dialog->height());
                // Lets the resize and layout events reach the header before its sections are
                // measured.
                QApplication::processEvents();
                const QHeaderView *header = view->header();
                for (int row = 0; row < 2; ++row) {
                    const QModelIndex name = m->index(row, 0, view->rootIndex());
                    if (name.data().toString() == QStringLiteral("Письма"))
                        folderType = m->index(row, 2, view->rootIndex()).data().toString();
                    // Column 0, the name, is left out: the long file name may be cut, the other
                    // columns may not.
                    for (int column = 1; column < header->count(); ++column) {
                        const QString text = m->index(row, column, view->rootIndex()).data().toString();
                        if (view->fontMetrics().horizontalAdvance(text) > header->sectionSize(column))
                            cut << QStringLiteral("%1 wide: %2").arg(width).arg(text);
                    }
                }
                // The right edge of the date column: starting at 700 and 150 wide it ends at 850,
                // which fits a viewport of 860 but not one of 840.
                if (header->sectionViewportPosition(3) + header->sectionSize(3) > view->viewport()->width())
                    cut << QStringLiteral("%1 wide: the date out of view").arg(width);
            }
            // Cancelling ends openFile(), which then returns the empty string compared below.
            dialog->reject();
        });
        QtDialogs dialogs;
        QCOMPARE(dialogs.openFile(QStringLiteral("Открыть"), QStringLiteral("Все файлы|*"), dir.path(), QString()),
                 QString());
        QCOMPARE(folderType, QStringLiteral("Папка"));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }
};

PRAMO_QTEST_MAIN(QtTranslationsTest)
#include "tst_qt_translations.moc"
