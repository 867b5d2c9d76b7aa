// Lays out a help document written in Markdown and prints it to a PDF file, so the help ships as
// text sources and is made at build time. Pictures are taken relative to the source file.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextStream>
#include <QUrl>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() != 4) {
        err << "usage: help_pdf SOURCE.md OUTPUT.pdf TITLE\n";
        return 2;
    }
    QFile source(args.at(1));
    if (!source.open(QIODevice::ReadOnly)) {
        err << "help_pdf: cannot read " << args.at(1) << ": " << source.errorString() << '\n';
        return 1;
    }
    QTextDocument document;
    document.setBaseUrl(QUrl::fromLocalFile(QFileInfo(args.at(1)).absolutePath() + QLatin1Char('/')));
    document.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 11));
    document.setMarkdown(QString::fromUtf8(source.readAll()));
    // The pictures beside the source, handed over by the names the text gives them.
    const QDir folder = QFileInfo(args.at(1)).absoluteDir();
    for (const QString &name : folder.entryList({QStringLiteral("*.png")}, QDir::Files)) {
        const QImage picture(folder.filePath(name));
        if (picture.isNull()) {
            err << "help_pdf: cannot read " << folder.filePath(name) << '\n';
            return 1;
        }
        document.addResource(QTextDocument::ImageResource, QUrl(name), picture);
        document.addResource(QTextDocument::ImageResource, document.baseUrl().resolved(QUrl(name)), picture);
    }

    // A screenshot is made no wider than the text column of the page.
    constexpr int kPictureWidth = 480;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            const QImage picture = document.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
            if (picture.width() <= kPictureWidth)
                continue;
            image.setWidth(kPictureWidth);
            image.setHeight(double(picture.height()) * kPictureWidth / picture.width());
            QTextCursor cursor(&document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(image);
        }
    }

    QPdfWriter pdf(args.at(2));
    pdf.setTitle(args.at(3));
    pdf.setCreator(QStringLiteral("Pramo#"));
    pdf.setResolution(300);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 16, 18, 16),
                                  QPageLayout::Millimeter));
    document.print(&pdf);
    return 0;
}
