#include "qtest_main.h"

#include "platform/dialog_start_folder.h"
#include "platform/qt/qt_dialogs.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <map>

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

    // Every kind of box, asked while its owner goes away: a window closed just before (deleted
    // later, still the active one) or deleted while the box waits. The box must neither take
    // its owner down with it nor be freed by it.
    void ownerGoesAway_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("whileWaiting");
        for (const char *kind : {"message", "information", "confirm", "input", "open", "save", "folder", "font"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, closed before").arg(QLatin1String(kind))))
                << QString::fromLatin1(kind) << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, deleted while it waits").arg(QLatin1String(kind))))
                << QString::fromLatin1(kind) << true;
        }
    }

    void ownerGoesAway()
    {
        QFETCH(QString, kind);
        QFETCH(bool, whileWaiting);
        QWidget main;
        main.show();
        QPointer<QWidget> owner = new QWidget(&main, Qt::Window);
        owner->setAttribute(Qt::WA_DeleteOnClose);
        owner->show();
        owner->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(owner));

        // The user answers yes, or OK, where the box is still there to answer.
        QPointer<QWidget> asked;
        QWidget *boxOwner = nullptr;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            asked = modal;
            if (whileWaiting && owner) {
                delete owner.data();
                return;
            }
            poll.stop();
            boxOwner = modal->parentWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                box->buttons().first()->click();
            else if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
        });
        poll.start();
        if (!whileWaiting) {
            owner->close();
            // A window system tells of the new active window later; until then the closed one is.
            QApplication::setActiveWindow(owner);
        }

        QtDialogs dialogs;
        const QString folder = m_dir.path();
        bool answered = false;
        const std::map<QString, std::function<void()>> ask{
            {QStringLiteral("message"), [&] { dialogs.message(QStringLiteral("Сообщение")); }},
            {QStringLiteral("information"), [&] { dialogs.information(QStringLiteral("Сведения")); }},
            {QStringLiteral("confirm"), [&] { answered = dialogs.confirm(QStringLiteral("Вопрос?")); }},
            {QStringLiteral("input"), [&] { answered = dialogs.inputQuery(QStringLiteral("Имя"), QStringLiteral("Имя:"), QString()).has_value(); }},
            {QStringLiteral("open"), [&] { answered = !dialogs.openFile(QStringLiteral("Чтение"), QStringLiteral("Все файлы|*.*"), folder, QString()).isEmpty(); }},
            {QStringLiteral("save"), [&] { answered = !dialogs.saveFile(QStringLiteral("Запись"), QStringLiteral("Все файлы|*.*"), folder, QString()).isEmpty(); }},
            {QStringLiteral("folder"), [&] { answered = !dialogs.folder(QStringLiteral("Выбор"), folder).isEmpty(); }},
            {QStringLiteral("font"), [&] { answered = dialogs.font(FontChoice{}).has_value(); }},
        };
        ask.at(kind)();
        poll.stop();

        QVERIFY(!asked); // no box is left behind
        // A window closed before the question hands it to the open window that owns it, and the
        // answer counts; a box whose owner went while it waited reads as cancelled.
        if (!whileWaiting)
            QCOMPARE(boxOwner, &main);
        QCOMPARE(answered, kind == QLatin1String("confirm") && !whileWaiting);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!owner);
        QVERIFY(main.isVisible());
    }
};

PRAMO_QTEST_MAIN(QtDialogsTest)
#include "tst_qt_dialogs.moc"
