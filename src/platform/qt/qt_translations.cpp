#include "platform/qt/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Qt gives the file dialog's type names ("Folder", "File", "Drive") under a context its Russian
// file still holds them under the dialog's own; asked only for what that file has nothing for.
class MovedContextTranslator : public QTranslator {
public:
    MovedContextTranslator(const QTranslator &qt, QObject *parent) : QTranslator(parent), m_qt(qt) {}

    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") == 0 || qstrcmp(context, "QFileSystemModel") == 0)
            return m_qt.translate("QFileDialog", sourceText, disambiguation, n);
        return {};
    }
    bool isEmpty() const override { return false; }

private:
    const QTranslator &m_qt;
};

} // namespace

bool installQtTranslations()
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    // Installed first, so that it is asked after Qt's own file.
    QCoreApplication::installTranslator(new MovedContextTranslator(*translator, translator));
    return QCoreApplication::installTranslator(translator);
}
