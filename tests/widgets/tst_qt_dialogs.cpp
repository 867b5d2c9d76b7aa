/*
 * Checks that a start folder which isn't on disk gives way to one that is, and that its name
 * doesn't turn up in Qt's file dialogs. One test compares existingStartFolder with a table of
 * paths. The other runs real modal dialogs through QtDialogs, while a timer in inspect reads and
 * cancels them from inside their own event loop. Both work under one temporary folder that lives
 * as long as the test object.
 */
#include "qtest_main.h"

#include "platform/dialog_start_folder.h"
#include "platform/qt/qt_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

class QtDialogsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // What a file dialog shows when it comes up: its folder and the name in its name box.
    struct Shown {
        QString folder;
        QString name;
    };

    // Runs a dialog, reads what it shows and cancels it.
    template <typename Run>
    static Shown inspect(Run run)
    {
        Shown shown;
        // The call to run blocks until the dialog closes, so the reading has to come from a timer
        // started beforehand. The early ticks find no QFileDialog yet and just wait for the next
        // one.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Stopped first, so no later tick reads a dialog that is already closing.
            poll.stop();
            shown.folder = dialog->directory().absolutePath();
            if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                shown.name = edit->text();
            dialog->reject();
        });
        poll.start();
        run();
        return shown;
    }

private slots:
    void startFolder_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("used");
        const QString root = m_dir.path();
        QDir().mkpath(root + QStringLiteral("/Группа"));
        QTest::newRow("existing") << root + QStringLiteral("/Группа") << root + QStringLiteral("/Группа");
        // DataA isn't made, so its parent is the nearest folder that exists.
        QTest::newRow("missing") << root + QStringLiteral("/DataA") << root;
        // Two levels are missing here, so the walk up has to go past DataA and stop at Группа.
        QTest::newRow("missing two deep") << root + QStringLiteral("/Группа/DataA/Сборник")
                                          << root + QStringLiteral("/Группа");
        QTest::newRow("empty, left to the dialog") << QString() << QString();
    }

    void startFolder()
    {
        QFETCH(QString, asked);
        QFETCH(QString, used);
        QCOMPARE(existingStartFolder(asked), used);
    }

    // A start folder that doesn't exist must not come up as a name to choose.
    void missingStartFolderProposesNoName_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << QStringLiteral("folder");
        QTest::newRow("save") << QStringLiteral("save");
        QTest::newRow("open") << QStringLiteral("open");
    }

    void missingStartFolderProposesNoName()
    {
        QFETCH(QString, kind);
        QtDialogs dialogs;
        // Not created by any test, so the dialog should come up in m_dir with an empty name box.
        const QString missing = m_dir.filePath(QStringLiteral("DataA"));
        const Shown shown = inspect([&] {
            if (kind == QLatin1String("folder"))
                dialogs.folder(QStringLiteral("Выбор"), missing);
            else if (kind == QLatin1String("save"))
                dialogs.saveFile(QStringLiteral("Запись"), QStringLiteral("Все файлы|*.*"), missing, QStringLiteral("*.txt"));
            else
                dialogs.openFile(QStringLiteral("Чтение"), QStringLiteral("Все файлы|*.*"), missing, QStringLiteral("*.txt"));
        });
        QCOMPARE(shown.folder, QDir(m_dir.path()).absolutePath());
        QCOMPARE(shown.name, QString());
    }
};

PRAMO_QTEST_MAIN(QtDialogsTest)
#include "tst_qt_dialogs.moc"
