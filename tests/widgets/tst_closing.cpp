#include "qtest_main.h"

#include "app/command_handler.h"
#include "app/program_loop.h"
#include "helpers/store_fixture.h"
#include "helpers/test_window.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/scripted_dialogs.h"
#include "store/tree_undo.h"
#include "views/about_window.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <deque>
#include <memory>
#include <stdexcept>
#include <functional>

namespace {

const QByteArray kTree = "R|0|Раздел|0|\r\nP|1|Первый|1|\r\n";
const QString kAskClose = QStringLiteral("Изменения не удалось сохранить. Закрыть без сохранения?");

int asked(const QStringList &said) { return int(std::count_if(said.begin(), said.end(), [](const QString &text) { return text.startsWith(kAskClose); })); }

} // namespace

// Closing the main window in the program's own event loop, with the real boxes: the loop, and
// with it the process, ends exactly when the close goes through.
class ClosingTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QtDialogs m_dialogs;
    std::unique_ptr<MainWindow> m_window;
    // The answers to the boxes in the order they come, and what each box said.
    std::deque<QMessageBox::StandardButton> m_answers;
    QStringList m_said;
    // Runs once, when the first box comes up, before it is answered.
    std::function<void()> m_onFirstBox;

    // A collection with an edit the program can't write: closing asks whether to drop it.
    void openUnsavable()
    {
        const QString folder = m_dir->filePath(QStringLiteral("Дом"));
        QDir().mkpath(folder + QStringLiteral("/Res"));
        QFile tree(folder + QStringLiteral("/SpisTree.txt"));
        QVERIFY(tree.open(QIODevice::WriteOnly));
        tree.write(kTree);
        tree.close();
        QVERIFY(m_window->collectionCommands().openCollection(folder));
        QVERIFY(mainWindow()->treeUndo().addSection());
        StoreFixture::blockWrites(tree.fileName());
    }

    // The program's event loop with the steps run from it; false when only the hang guard
    // ended it.
    bool runLoop(const std::function<void()> &steps)
    {
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (m_onFirstBox)
                std::exchange(m_onFirstBox, nullptr)();
            m_said << box->text();
            const QMessageBox::StandardButton which = m_answers.empty() ? QMessageBox::Yes : m_answers.front();
            if (!m_answers.empty())
                m_answers.pop_front();
            if (QAbstractButton *button = box->button(which))
                button->click();
            else
                box->close();
        });
        answer.start(10);
        QTimer::singleShot(0, this, steps);
        // A guard against a loop that never ends, not a measure of speed.
        bool guarded = false;
        QTimer::singleShot(20000, this, [&guarded] {
            guarded = true;
            QCoreApplication::exit(1);
        });
        const int rc = runProgramLoop(*m_window);
        return !guarded && rc == 0;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        setDialogs(&m_dialogs);
        settings() = SettingsFile();
        settings().path_data = m_dir->filePath(QStringLiteral("DataA"));
        m_window = makeMainWindow(m_dialogs);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_answers.clear();
        m_said.clear();
        m_onFirstBox = nullptr;
    }

    void cleanup()
    {
        m_window.reset();
        setDialogs(nullptr);
    }

    // Yes to dropping what couldn't be saved ends the program, with other windows open or a
    // window shown at the moment the close goes through (a tooltip coming up, say).
    void dropUnsavedEndsTheProgram_data()
    {
        QTest::addColumn<QString>("also");
        QTest::newRow("alone") << QString();
        QTest::newRow("other windows open") << QStringLiteral("windows");
        QTest::newRow("a window shown as the close ends") << QStringLiteral("tooltip");
    }

    void dropUnsavedEndsTheProgram()
    {
        QFETCH(QString, also);
        openUnsavable();
        if (also == QLatin1String("windows")) {
            m_window->commandHandler().openSearchWindow();
            m_window->openSettingsWindow();
            new AboutWindow(*m_window);
            m_window->notice().showNotice(QStringLiteral("Заметка"), QStringLiteral("Внимание"), true, QString(), false);
        }
        m_answers = {QMessageBox::Yes, QMessageBox::Yes};
        QVERIFY(runLoop([this, also] {
            m_window->close();
            if (also == QLatin1String("tooltip")) {
                QLabel tip(QStringLiteral("подсказка"), nullptr, Qt::ToolTip);
                tip.show();
                tip.hide();
            }
        }));
        QVERIFY(!m_window->isVisible());
        QCOMPARE(asked(m_said), 1);
    }

    // No keeps the window and the program; the next close that goes through ends it.
    void keepingTheWindowKeepsTheProgram()
    {
        openUnsavable();
        m_answers = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Yes, QMessageBox::Yes};
        bool keptOpen = false;
        QVERIFY(runLoop([this, &keptOpen] {
            m_window->close();
            keptOpen = m_window->isVisible();
            m_window->close();
        }));
        QVERIFY(keptOpen);
        QCOMPARE(asked(m_said), 2);
    }

    // The close button clicked again while the closing asks: the window stays, under the
    // question, and the program ends only with the user's answer.
    void secondCloseWaitsForTheAnswer()
    {
        openUnsavable();
        m_answers = {QMessageBox::Yes, QMessageBox::Yes};
        bool secondWentThrough = true;
        bool shownUnderTheBox = false;
        m_onFirstBox = [this, &secondWentThrough, &shownUnderTheBox] {
            QCloseEvent second;
            QApplication::sendEvent(m_window->windowHandle(), &second);
            secondWentThrough = second.isAccepted();
            shownUnderTheBox = m_window->isVisible() && m_window->windowHandle()->handle();
        };
        QVERIFY(runLoop([this] { m_window->close(); }));
        QVERIFY(!secondWentThrough);
        QVERIFY(shownUnderTheBox);
        QCOMPARE(asked(m_said), 1);
    }

    // A closing step that fails with an exception keeps the window with what it couldn't save.
    void aFailingCloseKeepsTheWindow()
    {
        struct FailingDialogs : ScriptedDialogs {
            bool confirm(const QString &) override { throw std::runtime_error("сбой"); }
        } failing;
        m_window = makeMainWindow(failing);
        m_window->show();
        openUnsavable();
        QCloseEvent close;
        try {
            QApplication::sendEvent(m_window.get(), &close);
        } catch (const std::runtime_error &) {
        }
        QVERIFY(!close.isAccepted());
    }
};

PRAMO_QTEST_MAIN(ClosingTest)
#include "tst_closing.moc"
