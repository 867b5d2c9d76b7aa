#include "qtest_main.h"

#include "helpers/store_fixture.h"
#include "helpers/test_window.h"

#include "help/help_documents.h"
#include "platform/program_folder.h"
#include "texts/texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QPdfView>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTreeView>
#include <QXmlStreamReader>

namespace {

// The build puts the help documents beside the program.
QString builtDocument(const QString &name)
{
    return QFileInfo(QStringLiteral(PRAMO_APP_PATH)).dir().filePath(name);
}

// The page count pdfinfo reads, or -1 when it does not take the file for a PDF.
int pdfPages(const QString &path)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    // A tool that cannot start, runs longer than 30 seconds, crashes or exits with an error gives
    // -1.
    if (!info.waitForFinished(30000) || info.exitStatus() != QProcess::NormalExit || info.exitCode() != 0)
        return -1;
    // The multiline option lets ^ and $ match at line breaks inside the output, so a line "Pages:
    // 2" anywhere in it gives 2.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(info.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

void writeFile(const QString &path, const QByteArray &bytes, bool executable = false)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    if (executable)
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A program that appends its arguments to out, one a line.
QString argumentRecorder(const QString &folder, const QString &out)
{
    const QString script = folder + QStringLiteral("/reader.sh");
    writeFile(script, QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '%1'\n").arg(out).toUtf8(), true);
    return script;
}

// Copies of the built documents in the program folder, where the help looks for them; removed
// at the end of the scope.
class PlacedDocuments {
public:
    explicit PlacedDocuments(const QStringList &names)
    {
        for (const QString &name : names) {
            m_paths << programFilePath(name);
            QFile::remove(m_paths.last());
            if (!QFile::copy(builtDocument(name), m_paths.last()))
                qWarning("%s is not built", qPrintable(name));
        }
    }
    ~PlacedDocuments()
    {
        for (const QString &p : m_paths)
            QFile::remove(p);
    }
    QString path(int i) const { return m_paths.at(i); }

private:
    QStringList m_paths;
};

// The desktop xdg-open sees: its folders in root, no display, no mail-cap entries, no browser;
// with a viewer, a display and a default PDF program that appends its arguments to out. Put back
// as it was at the end of the scope.
class PrivateDesktop {
public:
    PrivateDesktop(const QString &root, const QString &viewerOut = QString())
    {
        const QDir dir(root);
        dir.mkpath(QStringLiteral("config"));
        dir.mkpath(QStringLiteral("data/applications"));
        writeFile(dir.filePath(QStringLiteral("mailcap")), QByteArray());
        set("HOME", root);
        set("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")));
        set("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")));
        set("XDG_DATA_DIRS", dir.filePath(QStringLiteral("none")));
        set("MAILCAPS", dir.filePath(QStringLiteral("mailcap")));
        set("BROWSER", QStringLiteral("false"));
        set("XDG_CURRENT_DESKTOP", QString());
        set("WAYLAND_DISPLAY", QString());
        set("DISPLAY", QString());
        if (viewerOut.isEmpty())
            return;
        set("DISPLAY", QStringLiteral(":97"));
        const QString viewer = argumentRecorder(root, viewerOut);
        writeFile(dir.filePath(QStringLiteral("data/applications/test-viewer.desktop")),
                  QStringLiteral("[Desktop Entry]\nType=Application\nName=Test viewer\nExec=%1 %f\n"
                                 "MimeType=application/pdf;\n")
                      .arg(viewer)
                      .toUtf8());
        writeFile(dir.filePath(QStringLiteral("config/mimeapps.list")),
                  "[Default Applications]\napplication/pdf=test-viewer.desktop\n");
    }
    ~PrivateDesktop()
    {
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
            if (it.value().isNull())
                qunsetenv(it.key().constData());
            else
                qputenv(it.key().constData(), it.value());
        }
    }

private:
    void set(const char *name, const QString &value)
    {
        if (!m_saved.contains(name))
            m_saved.insert(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, QFile::encodeName(value));
    }
    QMap<QByteArray, QByteArray> m_saved;
};

// What poppler reads of a PDF: the text of each page with the links on it, and the bookmarks.
struct PdfSeen {
    struct Text {
        int top;
        QString text;
    };
    struct Link {
        int page;
        QString text;
        int target;
    };
    struct Bookmark {
        int level;
        QString title;
        int page;
    };
    QList<QList<Text>> pages;
    QList<Link> links;
    QList<Bookmark> bookmarks;
    // A link placed beside its words makes poppler's XML cross its text's tags.
    bool wellFormed = false;

    // The first page that shows text as one line, or 0.
    int pageShowing(const QString &text) const
    {
        for (int p = 0; p < pages.size(); ++p) {
            for (const Text &t : pages[p])
                if (t.text == text)
                    return p + 1;
        }
        return 0;
    }
};

PdfSeen readPdf(const QString &path)
{
    PdfSeen seen;
    QProcess tool;
    tool.start(QStringLiteral("pdftohtml"), {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-stdout"),
                                             QStringLiteral("-q"), path});
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
        return seen;
    QXmlStreamReader xml(tool.readAllStandardOutput());
    int outlineDepth = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::EndElement && xml.name() == QLatin1String("outline"))
            --outlineDepth;
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("page")) {
            seen.pages.append(QList<PdfSeen::Text>());
        } else if (xml.name() == QLatin1String("outline")) {
            ++outlineDepth;
        } else if (xml.name() == QLatin1String("item")) {
            const int page = xml.attributes().value(QLatin1String("page")).toInt();
            seen.bookmarks.append({outlineDepth, xml.readElementText(), page});
        } else if (xml.name() == QLatin1String("text")) {
            const int top = xml.attributes().value(QLatin1String("top")).toInt();
            QString text;
            while (!(xml.readNext() == QXmlStreamReader::EndElement && xml.name() == QLatin1String("text")) && !xml.atEnd()) {
                if (xml.isCharacters())
                    text += xml.text();
                if (xml.isStartElement() && xml.name() == QLatin1String("a")) {
                    const QString href = xml.attributes().value(QLatin1String("href")).toString();
                    const QString words = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                    text += words;
                    seen.links.append({int(seen.pages.size()), words, href.section(QLatin1Char('#'), -1).toInt()});
                }
            }
            seen.pages.last().append({top, text.trimmed()});
        }
    }
    seen.wellFormed = !xml.hasError();
    return seen;
}

// The headings of a Markdown source below its title, with their levels (## is 1), and the text
// with its lines joined as the layout joins them.
struct Source {
    QList<QPair<int, QString>> headings;
    QString text;
};

Source readSource(const QString &name)
{
    Source source;
    QFile f(QStringLiteral(PRAMO_HELP_SOURCES "/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return source;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^(##+) (.*)$")).match(line);
        if (m.hasMatch())
            source.headings.append({int(m.capturedLength(1)) - 1, m.captured(2)});
        source.text += line.trimmed() + QLatin1Char(' ');
    }
    return source;
}

HelpDocuments &help() { return mainWindow()->helpDocuments(); }

QAction *helpItem(int i) { return mainWindow()->helpMenu()->actions().at(i); }

} // namespace

class HelpDocumentsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        for (const char *tool : {"pdfinfo", "xdg-open"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QFAIL(qPrintable(QStringLiteral("%1 is missing: scripts/setup installs it").arg(QLatin1String(tool))));
        }
    }

    void init() { texts::loadDefaultTexts(); }

    void builtAndValid_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("maxPages");
        QTest::newRow("short guide") << QStringLiteral("Краткое.pdf") << 2;
        QTest::newRow("description") << QStringLiteral("Описание.pdf") << 20;
        QTest::newRow("English guide") << QStringLiteral("Guide.pdf") << 2;
        QTest::newRow("English description") << QStringLiteral("Description.pdf") << 20;
    }

    void builtAndValid()
    {
        QFETCH(QString, name);
        QFETCH(int, maxPages);
        const int pages = pdfPages(builtDocument(name));
        // Catches both -1 for an unreadable file and a document without pages, before the upper
        // limit is looked at.
        QVERIFY2(pages >= 1, qPrintable(builtDocument(name)));
        QVERIFY2(pages <= maxPages, qPrintable(QString::number(pages)));
    }

    // Every document has a bookmark for each section, nested as the sections are, leading to the
    // page that shows the heading; each "(раздел N)" leads to section N's page; no page ends
    // with a heading; a picture's caption is shown.
    void documentsNavigate_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("short guide") << QStringLiteral("Краткое");
        QTest::newRow("description") << QStringLiteral("Описание");
        QTest::newRow("English guide") << QStringLiteral("Guide");
        QTest::newRow("English description") << QStringLiteral("Description");
    }
    void documentsNavigate()
    {
        QFETCH(QString, name);
        const Source source = readSource(name + QStringLiteral(".md"));
        QVERIFY(!source.headings.isEmpty());
        const PdfSeen pdf = readPdf(builtDocument(name + QStringLiteral(".pdf")));
        QVERIFY(!pdf.pages.isEmpty());
        QVERIFY(pdf.wellFormed);

        QCOMPARE(pdf.bookmarks.size(), source.headings.size());
        for (int i = 0; i < pdf.bookmarks.size(); ++i) {
            const PdfSeen::Bookmark &b = pdf.bookmarks[i];
            QCOMPARE(b.title, source.headings[i].second);
            QCOMPARE(b.level, source.headings[i].first);
            QCOMPARE(b.page, pdf.pageShowing(b.title));
        }

        static const QRegularExpression reference(QStringLiteral("\\((?:раздел|section) (\\d+(?:\\.\\d+)*)\\)"));
        QStringList referred;
        for (const QRegularExpressionMatch &m : reference.globalMatch(source.text))
            referred << m.captured(1);
        QStringList linked;
        for (const PdfSeen::Link &l : pdf.links) {
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^(?:раздел|section) (\\S+)$")).match(l.text);
            if (!m.hasMatch())
                continue;
            linked << m.captured(1);
            const auto head = std::find_if(source.headings.begin(), source.headings.end(), [&](const auto &h) {
                return h.second.startsWith(m.captured(1) + QLatin1Char('.'));
            });
            QVERIFY2(head != source.headings.end(), qPrintable(l.text));
            QCOMPARE(l.target, pdf.pageShowing(head->second));
        }
        QCOMPARE(linked, referred);

        for (int p = 0; p < pdf.pages.size(); ++p) {
            QList<PdfSeen::Text> lines = pdf.pages[p];
            // The page's number at its foot aside.
            lines.removeIf([](const PdfSeen::Text &t) { return QRegularExpression(QStringLiteral("^\\d+$")).match(t.text).hasMatch(); });
            if (lines.isEmpty())
                continue;
            const auto last = std::max_element(lines.begin(), lines.end(), [](const auto &a, const auto &b) { return a.top < b.top; });
            for (const auto &h : source.headings)
                QVERIFY2(last->text != h.second, qPrintable(QStringLiteral("page %1 ends with %2").arg(p + 1).arg(h.second)));
        }

        for (const QRegularExpressionMatch &m : QRegularExpression(QStringLiteral("!\\[([^\\]]+)\\]")).globalMatch(source.text))
            QVERIFY2(pdf.pageShowing(m.captured(1)) > 0, qPrintable(m.captured(1)));
    }

    // Both menu items hand the reader the document found in the program folder, as one absolute
    // path.
    void openedFromTheMenu()
    {
        StoreFixture f;
        const PlacedDocuments placed({QStringLiteral("Краткое.pdf"), QStringLiteral("Описание.pdf")});
        const QString out = f.root() + QStringLiteral("/args");
        settings().path_pdf = argumentRecorder(f.root(), out);

        helpItem(0)->trigger(); // "Краткая справка"
        helpItem(1)->trigger(); // "Описание"
        const QStringList opened = QString::fromUtf8(f.read(out)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(opened, QStringList({placed.path(0), placed.path(1)}));
        for (const QString &path : opened)
            QVERIFY(pdfPages(path) >= 1);
        QVERIFY(f.dialogs.messages().isEmpty());
    }

    // In English the menu opens the English documents, the Russian ones where those are not
    // there; a description the user named is opened as named.
    void documentsOfTheLanguage_data()
    {
        QTest::addColumn<QStringList>("placed");
        QTest::addColumn<QString>("namePdf");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("opened");
        const QStringList all{QStringLiteral("Краткое.pdf"), QStringLiteral("Описание.pdf"), QStringLiteral("Guide.pdf"),
                              QStringLiteral("Description.pdf")};
        const QString builtIn = SettingsFile().name_pdf;
        QTest::newRow("guide") << all << builtIn << 0 << QStringLiteral("Guide.pdf");
        QTest::newRow("description") << all << builtIn << 1 << QStringLiteral("Description.pdf");
        QTest::newRow("no English guide") << QStringList{QStringLiteral("Краткое.pdf")} << builtIn << 0
                                          << QStringLiteral("Краткое.pdf");
        QTest::newRow("no English description") << QStringList{QStringLiteral("Описание.pdf")} << builtIn << 1
                                                << QStringLiteral("Описание.pdf");
        QTest::newRow("the user's description") << all << QStringLiteral("Описание.pdf ") << 1 << QString();
        QTest::newRow("named by the user") << all << QStringLiteral("Guide.pdf") << 1 << QStringLiteral("Guide.pdf");
    }
    void documentsOfTheLanguage()
    {
        QFETCH(QStringList, placed);
        QFETCH(QString, namePdf);
        QFETCH(int, item);
        QFETCH(QString, opened);
        QFile english(builtDocument(QStringLiteral("English.lang")));
        QVERIFY(english.open(QIODevice::ReadOnly));
        texts::applyLanguageFile(english.readAll());
        StoreFixture f;
        const PlacedDocuments documents(placed);
        const QString out = f.root() + QStringLiteral("/args");
        settings().path_pdf = argumentRecorder(f.root(), out);
        settings().name_pdf = namePdf;
        helpItem(item)->trigger();
        // A name that no folder holds is handed over as the program folder's.
        const QString expected = programFilePath(opened.isEmpty() ? namePdf : opened);
        QCOMPARE(QString::fromUtf8(f.read(out)), expected + QLatin1Char('\n'));
    }

    // Without a reader of its own the desktop's default PDF program gets the document, through
    // the desktop's own opener, and the program shows nothing of its own.
    void desktopViewerGetsTheDocument()
    {
        StoreFixture f;
        const PlacedDocuments placed({QStringLiteral("Краткое.pdf")});
        const QString out = f.root() + QStringLiteral("/viewer");
        const PrivateDesktop desktop(f.root() + QStringLiteral("/desktop"), out);
        help().setModulePaths({QStringLiteral(PRAMO_HELP_MODULE)});
        helpItem(0)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromUtf8(f.read(out)), placed.path(0) + QLatin1Char('\n'), 20000);
        // The opener has ended by now, and its answer has been seen.
        QTest::qWait(200);
        QVERIFY(!help().helpWindow(placed.path(0)));
        QVERIFY(f.dialogs.messages().isEmpty());
    }

    // Where the desktop has no viewer, or the reader of the settings does not start, the
    // document opens in the program's own window: the title of the document, every page, its
    // bookmarks, which lead to their pages. A second call brings the same window back.
    void noViewerShowsTheHelpWindow_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("desktop without a viewer") << QString() << QStringList();
        QTest::newRow("reader that does not start")
            << QStringLiteral("/no/reader") << QStringList{QStringLiteral("Ошибка запуска программы чтения pdf2")};
    }
    void noViewerShowsTheHelpWindow()
    {
        QFETCH(QString, reader);
        QFETCH(QStringList, messages);
        StoreFixture f;
        const PlacedDocuments placed({QStringLiteral("Описание.pdf")});
        const PrivateDesktop desktop(f.root() + QStringLiteral("/desktop"));
        settings().path_pdf = reader;
        help().setModulePaths({f.root() + QStringLiteral("/none/pramo-help.so"), QStringLiteral(PRAMO_HELP_MODULE)});
        helpItem(1)->trigger(); // "Описание"
        QTRY_VERIFY_WITH_TIMEOUT(help().helpWindow(placed.path(0)), 20000);
        // The module's own classes are not the test's: the window is looked at through Qt's.
        QWidget *window = help().helpWindow(placed.path(0));
        auto *view = window->findChild<QPdfView *>();
        auto *bookmarks = window->findChild<QTreeView *>();
        QVERIFY(view && bookmarks);
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Pramo# — описание программы"));
        QCOMPARE(view->document()->pageCount(), pdfPages(placed.path(0)));
        QVERIFY(bookmarks->isVisible());
        QAbstractItemModel *marks = bookmarks->model();
        QVERIFY(marks->rowCount() >= 10);
        QCOMPARE(marks->index(0, 0).data().toString(), QStringLiteral("1. Сборник на диске"));
        QCOMPARE(f.dialogs.messages(), messages);

        QScrollBar *scroll = view->verticalScrollBar();
        QCOMPARE(scroll->value(), 0);
        const QModelIndex last = marks->index(marks->rowCount() - 1, 0);
        QVERIFY(last.data(int(QPdfBookmarkModel::Role::Page)).toInt() > 0);
        bookmarks->setCurrentIndex(last);
        emit bookmarks->activated(last);
        QTRY_VERIFY(scroll->value() > 0);

        window->hide();
        helpItem(1)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(window->isVisible(), 20000);
        QCOMPARE(mainWindow()->findChildren<QPdfView *>().size(), 1);
    }

    // What keeps the help from showing is said: a missing document, one that is no PDF, a
    // help window that can't be loaded.
    void failuresAreSaid_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<bool>("module");
        QTest::addColumn<int>("message");
        QTest::newRow("missing document") << QByteArray() << true << int(Txt::help_missing);
        QTest::newRow("not a PDF") << QByteArray("%PDF-1.4 but nothing more") << true << int(Txt::help_unreadable);
        QTest::newRow("no help window") << QByteArray("-") << false << int(Txt::help_no_viewer);
    }
    void failuresAreSaid()
    {
        QFETCH(QByteArray, document);
        QFETCH(bool, module);
        QFETCH(int, message);
        StoreFixture f;
        const PrivateDesktop desktop(f.root() + QStringLiteral("/desktop"));
        const QString path = programFilePath(QStringLiteral("Краткое.pdf"));
        QFile::remove(path);
        const auto drop = qScopeGuard([&] { QFile::remove(path); });
        if (document == "-")
            QVERIFY(QFile::copy(builtDocument(QStringLiteral("Краткое.pdf")), path));
        else if (!document.isEmpty())
            writeFile(path, document);
        help().setModulePaths({module ? QStringLiteral(PRAMO_HELP_MODULE) : f.root() + QStringLiteral("/pramo-help.so")});
        helpItem(0)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(f.dialogs.messages(), QStringList{tx(Txt(message)) + path}, 20000);
        QVERIFY(!help().helpWindow(path));
    }
};

PRAMO_QTEST_MAIN(HelpDocumentsTest)
#include "tst_help_documents.moc"
